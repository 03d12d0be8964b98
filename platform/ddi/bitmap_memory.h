// Memory for the bits of large bitmaps: placed on huge pages where the system offers them.
#pragma once

#include <cstddef>

namespace qv::ddi {

// Uninitialised memory for a bitmap of bytes, freed with std::free; null when there is none.
// A band of a page is megabytes that are all written at once (erased to white): on huge pages
// that costs a few page faults instead of thousands.
void* AllocateBitmapBits(std::size_t bytes);

}  // namespace qv::ddi
