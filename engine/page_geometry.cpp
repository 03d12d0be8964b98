// Form description, landscape rotation, GDIINFO and DEVINFO values.
#include "engine/page_geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/position.h"

namespace qv::engine {
namespace {

// A hand-set paper can put its edges anywhere a LONG reaches: the turned edges are taken in
// 64 bits and held to a LONG, so that such a page is refused for its size instead of wrapping.
LONG Difference(LONG from, LONG less) {
  return static_cast<LONG>(std::clamp<std::int64_t>(std::int64_t{from} - less, std::numeric_limits<LONG>::min(),
                                                    std::numeric_limits<LONG>::max()));
}

}  // namespace

FormDescription MakeForm(const PaperRecord& paper, int paperIndex, bool rotated) {
  FormDescription form{};
  std::memcpy(form.formName, paper.name, sizeof form.formName);
  // Ends the name even when the record's name fills the whole field; the display name is copied
  // afterwards and so ends the same way.
  form.formName[31] = 0;
  std::memcpy(form.displayName, form.formName, sizeof form.displayName);
  const ImageableArea area = ImageableAreaOf(paper);
  // In landscape the old top edge becomes the left one, and the old right edge, measured from the
  // far side, becomes the top. A page 100 wide and 150 long with left 2, top 5, right 90 and
  // bottom 140 turns into left 5, top 10, right 140 and bottom 98, now 150 wide and 100 long.
  if (rotated) {
    form.left = area.top;
    form.top = Difference(area.width, area.right);
    form.right = area.bottom;
    form.bottom = Difference(area.width, area.left);
    form.width = area.length;
    form.length = area.width;
  } else {
    form.left = area.left;
    form.top = area.top;
    form.right = area.right;
    form.bottom = area.bottom;
    form.width = area.width;
    form.length = area.length;
  }
  form.rotated = rotated ? 1 : 0;
  form.paperIndex = paperIndex;
  // The form keeps only the address, so the paper record must outlive it.
  form.paper = &paper;
  return form;
}

LONG PageWidthPixels(const FormDescription& form, LONG resolution) {
  // Widened before subtracting, since edges near opposite ends of a LONG would overflow in 32
  // bits.
  return MicronsToPixels(static_cast<std::int64_t>(form.right) - form.left, resolution);
}

LONG PageHeightPixels(const FormDescription& form, LONG resolution) {
  return MicronsToPixels(static_cast<std::int64_t>(form.bottom) - form.top, resolution);
}

void FillGdiInfo(GDIINFO& info, const FormDescription& form, LONG resolution, LONG logicalResolution) {
  info = GDIINFO{};
  const auto res = static_cast<ULONG>(resolution);
  const auto width = static_cast<ULONG>(PageWidthPixels(form, resolution));
  const auto height = static_cast<ULONG>(PageHeightPixels(form, resolution));
  info.ulVersion = GDIINFO_VERSION;
  info.ulTechnology = DT_RASPRINTER;
  // Whole millimetres, with the fraction cut off: 99900 micrometres give 99.
  info.ulHorzSize = static_cast<ULONG>((form.right - form.left) / 1000);
  info.ulVertSize = static_cast<ULONG>((form.bottom - form.top) / 1000);
  info.ulHorzRes = width;
  info.ulVertRes = height;
  info.cBitsPixel = 24;
  info.cPlanes = 1;
  info.ulNumColors = 256;
  // The logical resolution may differ from the device resolution, which governs the pixel counts,
  // aspects and physical sizes here.
  info.ulLogPixelsX = static_cast<ULONG>(logicalResolution);
  info.ulLogPixelsY = static_cast<ULONG>(logicalResolution);
  info.ulAspectX = res;
  info.ulAspectY = res;
  // 1414 / 1000 approximates the square root of 2, for the diagonal of a square pixel: 600 gives
  // 848.
  info.ulAspectXY = res * 1414 / 1000;
  info.xStyleStep = 1;
  info.yStyleStep = 1;
  info.denStyleStep = 6;
  // Offset and physical size describe the whole sheet, margins included, whereas the resolution
  // fields above cover only the printable area.
  info.ptlPhysOffset = {MicronsToPixels(form.left, resolution), MicronsToPixels(form.top, resolution)};
  info.szlPhysSize = {MicronsToPixels(form.width, resolution), MicronsToPixels(form.length, resolution)};
  info.ciDevice = COLORINFO{{6380, 3350, 0}, {2345, 6075, 0}, {1410, 932, 0}, {2000, 2450, 0}, {5210, 2100, 0}, {4750, 5100, 0}, {3127, 3290, 0}, 12500, 12500, 12500, 585, 120, 0, 0, 0, 10000};
  info.ulDevicePelsDPI = res;
  info.ulPrimaryOrder = PRIMARY_ORDER_CBA;
  info.ulHTPatternSize = HT_PATSIZE_6x6;
  info.ulHTOutputFormat = HT_FORMAT_24BPP;
  info.flHTFlags = HT_FLAG_HAS_BLACK_DYE;
  info.ulPanningHorzRes = width;
  info.ulPanningVertRes = height;
}

void FillDevInfo(DEVINFO& info, LONG resolution, HPALETTE palette) {
  info = DEVINFO{};
  LOGFONTW font{};
  // A negative height asks for character height instead of cell height, and the 36 rounds to
  // nearest: at 600 dpi, 6036 / 72 gives 83.
  font.lfHeight = -(resolution * 10 + 36) / 72;  // 10 points
  font.lfWeight = 400;
  font.lfPitchAndFamily = 0x31;  // fixed pitch, modern
  const char16_t face[] = u"ＭＳ ゴシック";
  std::memcpy(font.lfFaceName, face, sizeof face);
  info.lfDefaultFont = font;
  info.lfAnsiVarFont = font;
  info.lfAnsiFixFont = font;
  info.iDitherFormat = BMF_24BPP;
  info.hpalDefault = palette;
}

}  // namespace qv::engine
