// The banding surface: a top-down 24-bit bitmap, retried with halved budgets when memory is short.
#include "engine/banding_surface.h"

#include <algorithm>

#include "engine/device_instance.h"
#include "engine/hooks.h"

namespace qv::engine {

SIZEL BandSizeForBudget(LONG pageWidth, LONG pageHeight, bool rotated, std::uint64_t budget) {
  if (pageWidth <= 0 || pageHeight <= 0) return {0, 0};
  const auto fixedSide = static_cast<std::uint64_t>(rotated ? pageHeight : pageWidth);
  const auto pageSide = static_cast<std::uint64_t>(rotated ? pageWidth : pageHeight);
  // Three bytes a pixel along the fixed side give the number of lines the budget pays for.
  std::uint64_t side = budget / (3 * fixedSide);
  // For a 2836 x 7088 portrait page, the full budget gives 7088 lines, the whole page; half of it
  // gives 3544, rounded down to 3536.
  side = side >= pageSide ? pageSide : side / 16 * 16;
  const auto band = static_cast<LONG>(side);
  return rotated ? SIZEL{band, pageHeight} : SIZEL{pageWidth, band};
}

HSURF EnableSurface(DHPDEV handle) {
  Instance* instance = ValidInstance(handle);
  if (!instance) return nullptr;
  if (instance->surface) {  // a second enable replaces the first surface instead of losing it
    EngDeleteSurface(instance->surface);
    instance->surface = nullptr;
  }
  const bool rotated = instance->form.rotated != 0;
  // Negative sides count as zero, since cast to unsigned they would become huge. A zero budget
  // skips the loop and no surface is made.
  std::uint64_t budget = static_cast<std::uint64_t>(std::max<LONG>(instance->pageWidth, 0)) *
                         static_cast<std::uint64_t>(std::max<LONG>(instance->pageHeight, 0)) * 3;
  HSURF surface = nullptr;
  for (; budget > 0 && !surface; budget /= 2) {
    const SIZEL size = BandSizeForBudget(instance->pageWidth, instance->pageHeight, rotated, budget);
    // Continuing still halves the budget, so the loop ends at zero at the latest.
    if (size.cx <= 0 || size.cy <= 0) continue;
    surface = EngCreateBitmap(size, 3 * size.cx, BMF_24BPP, BMF_TOPDOWN | BMF_NOZEROINIT | BMF_USERMEM, nullptr);
  }
  if (!surface) return nullptr;
  // The instance takes the surface only after both calls succeed, so a failure here leaves no
  // deleted handle in it.
  if (!EngAssociateSurface(surface, instance->device, 0) || !EngMarkBandingSurface(surface)) {
    EngDeleteSurface(surface);
    return nullptr;
  }
  instance->surface = surface;
  return surface;
}

void DisableSurface(DHPDEV handle) {
  Instance* instance = ValidInstance(handle);
  if (!instance || !instance->surface) return;
  EngDeleteSurface(instance->surface);
  // Cleared so that a second disable, or the next enable, does not delete the same surface again.
  instance->surface = nullptr;
}

}  // namespace qv::engine
