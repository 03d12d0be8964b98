// Size of the banding surface: the whole page when memory allows, else bands of 16-pixel steps.
#pragma once

#include <cstdint>

#include "platform/base/wintypes.h"

namespace qv::engine {

// The band for a memory budget in bytes: full width (portrait) or full height (rotated); the
// other side the whole page when the budget covers it, else what fits, in multiples of 16
// (0 when not even 16 fit).
SIZEL BandSizeForBudget(LONG pageWidth, LONG pageHeight, bool rotated, std::uint64_t budget);

}  // namespace qv::engine
