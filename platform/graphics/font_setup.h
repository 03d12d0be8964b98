// The font configuration read once per process, on a thread of its own, so that a job's first
// page need not wait for it.
#pragma once

namespace qv::graphics {

// Starts reading the font configuration in the background, once; later calls do nothing.
// Commands that will render PDF pages or draw text call it as early as they can.
void StartFontSetup();

// Waits until the font configuration is read, starting it here when nothing has.
void WaitForFontSetup();

}  // namespace qv::graphics
