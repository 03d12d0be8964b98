// Page-sized memory of a print job: kept by the heap from one page to the next.
#pragma once

#include <cstddef>

namespace qv::graphics {

// From now on blocks up to the largest page buffer come from the process's heap and go back
// to it when freed, instead of being mapped for each page and unmapped after it. The pages of
// a job take buffers of the same sizes one after another (the PDF renderer's page bitmap, its
// copy in the band's format), and a fresh mapping is paid for with a page fault and a zero
// fill every 4 KB. Process-wide; calling it again changes nothing.
void KeepPageSizedBlocks();

// Gives the heap's unused memory back to the system, once a job has ended.
void ReleaseKeptBlocks();

// Asks for huge pages under the memory this thread's heap will hand out next for a picture of
// so many pixels, 4 bytes each, and one copy of it (a rendered page and the picture made of
// it, a decoded picture and its copy in the band's format): where the system gives them on
// request, the picture then takes a few page faults instead of one every 4 KB (thousands, each
// dearer than the drawing of its 4 KB on a virtual machine). Blocks must be kept
// (KeepPageSizedBlocks) for the heap to hand the same memory out again. Advice only: nothing
// changes where huge pages are off.
void PreferHugePagesForPicture(double pixels);

}  // namespace qv::graphics
