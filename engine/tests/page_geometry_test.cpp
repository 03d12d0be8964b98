// Page geometry: imageable area, landscape quarter turn, pixels, capabilities and band sizes.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "engine/banding_surface.h"
#include "engine/page_geometry.h"

namespace qv::engine {
namespace {

PaperRecord Paper(LONG widthMm, LONG lengthMm, LONG top = 0, LONG bottom = 0, LONG left = 0, LONG right = 0) {
  PaperRecord paper{};
  paper.recordSize = 160;
  paper.setName(u"用紙");
  // Width and length are stored in thousandths of a millimetre, but the margins below stay in
  // whole millimetres. MakeForm brings both to thousandths, so a left margin of 3 is expected as
  // 3000.
  paper.width = widthMm * 1000;
  paper.length = lengthMm * 1000;
  paper.topMargin = top;
  paper.bottomMargin = bottom;
  paper.leftMargin = left;
  paper.rightMargin = right;
  return paper;
}

TEST(PageGeometry, PixelsOfThePrintableAreaInBothOrientations) {
  struct Case {
    const char* name;
    PaperRecord paper;
    bool rotated;
    LONG left, top, right, bottom, width, length;
    LONG widthPixels, heightPixels;
  };
  // Pixels come from the imageable area, not the full form, and round to nearest: 109 − 3 − 2 =
  // 104 mm at 600 dpi is 2456.7, so 2457. In the turned case the right and bottom of the formula
  // are portrait edges, not margins: right is 100 − 4 = 96, so top becomes 4000. Its width is 146
  // − 1 = 145 mm, or 3425 pixels.
  const Case cases[] = {
      {"55 × 91 portrait", Paper(55, 91), false, 0, 0, 55000, 91000, 55000, 91000, 1299, 2150},
      {"55 × 91 landscape", Paper(55, 91), true, 0, 0, 91000, 55000, 91000, 55000, 2150, 1299},
      {"109 × 160 with side margins", Paper(109, 160, 0, 0, 3, 2), false, 3000, 0, 107000, 160000, 109000, 160000,
       2457, 3780},
      // Landscape: left = top, top = W − right, right = bottom, bottom = W − left.
      {"margins turned", Paper(100, 148, 1, 2, 3, 4), true, 1000, 4000, 146000, 97000, 148000, 100000, 3425, 2197},
  };
  for (const Case& c : cases) {
    const FormDescription form = MakeForm(c.paper, 0, c.rotated);
    EXPECT_EQ((std::array{form.left, form.top, form.right, form.bottom, form.width, form.length}),
              (std::array{c.left, c.top, c.right, c.bottom, c.width, c.length}))
        << c.name;
    EXPECT_EQ(form.rotated, c.rotated ? 1 : 0) << c.name;
    EXPECT_EQ(PageWidthPixels(form, 600), c.widthPixels) << c.name;
    EXPECT_EQ(PageHeightPixels(form, 600), c.heightPixels) << c.name;
    EXPECT_EQ(std::u16string(form.formName), u"用紙") << c.name;
    EXPECT_EQ(std::u16string(form.displayName), u"用紙") << c.name;
  }
}

TEST(PageGeometry, DeviceCapabilitiesOfAPostcard) {
  const PaperRecord paper = Paper(100, 148);
  const FormDescription form = MakeForm(paper, 3, false);
  GDIINFO info;
  // Fills the structure with a non-zero pattern, so a field that FillGdiInfo leaves unwritten
  // cannot pass as one it set to 0, such as flRaster.
  std::memset(&info, 0xCC, sizeof info);
  FillGdiInfo(info, form, 600, 600);
  EXPECT_EQ(info.ulVersion, 0x400u);
  EXPECT_EQ(info.ulTechnology, DT_RASPRINTER);
  EXPECT_EQ(info.ulHorzSize, 100u);
  EXPECT_EQ(info.ulVertSize, 148u);
  EXPECT_EQ(info.ulHorzRes, 2362u);
  EXPECT_EQ(info.ulVertRes, 3496u);
  EXPECT_EQ(info.cBitsPixel, 24u);
  EXPECT_EQ(info.cPlanes, 1u);
  EXPECT_EQ(info.ulNumColors, 256u);
  EXPECT_EQ(info.flRaster, 0u);
  EXPECT_EQ(info.ulLogPixelsX, 600u);
  EXPECT_EQ(info.ulLogPixelsY, 600u);
  EXPECT_EQ(info.ulAspectX, 600u);
  // The diagonal of the two resolutions, 600 · √2 = 848.5, cut to a whole number.
  EXPECT_EQ(info.ulAspectXY, 848u);
  EXPECT_EQ(info.denStyleStep, 6);
  EXPECT_EQ(info.ptlPhysOffset.x, 0);
  EXPECT_EQ(info.szlPhysSize.cx, 2362);
  EXPECT_EQ(info.szlPhysSize.cy, 3496);
  // The colour values carry four implied decimals: 6380 stands for 0.6380, and the gamma of 12500
  // for 1.25.
  EXPECT_EQ(info.ciDevice.Red.x, 6380);
  EXPECT_EQ(info.ciDevice.Blue.y, 932);
  EXPECT_EQ(info.ciDevice.AlignmentWhite.x, 3127);
  EXPECT_EQ(info.ciDevice.BlueGamma, 12500);
  EXPECT_EQ(info.ciDevice.MagentaInCyanDye, 585);
  EXPECT_EQ(info.ciDevice.YellowInCyanDye, 120);
  EXPECT_EQ(info.ciDevice.MagentaInYellowDye, 10000);
  EXPECT_EQ(info.ulDevicePelsDPI, 600u);
  EXPECT_EQ(info.ulPrimaryOrder, PRIMARY_ORDER_CBA);
  EXPECT_EQ(info.ulHTPatternSize, HT_PATSIZE_6x6);
  EXPECT_EQ(info.ulHTOutputFormat, HT_FORMAT_24BPP);
  EXPECT_EQ(info.flHTFlags, HT_FLAG_HAS_BLACK_DYE);
  EXPECT_EQ(info.ulPanningHorzRes, 2362u);
  EXPECT_EQ(info.ulPanningVertRes, 3496u);
  EXPECT_EQ(info.ulPhysicalPixelGamma, 0u);

  // With margins the physical offset is the unprintable strip in pixels: 3 mm on the left is 70.9,
  // so 71, and 2 mm on top is 47.2, so 47. The reported width shrinks to 109 − 3 − 2 = 104 mm.
  const PaperRecord margins = Paper(109, 160, 2, 0, 3, 2);
  FillGdiInfo(info, MakeForm(margins, 0, false), 600, 600);
  EXPECT_EQ(info.ptlPhysOffset.x, 71);
  EXPECT_EQ(info.ptlPhysOffset.y, 47);
  EXPECT_EQ(info.ulHorzSize, 104u);
}

TEST(PageGeometry, DeviceInformationNamesOneTenPointFont) {
  DEVINFO info;
  std::memset(&info, 0xCC, sizeof info);
  int palette = 0;
  FillDevInfo(info, 600, &palette);
  for (const LOGFONTW* font : {&info.lfDefaultFont, &info.lfAnsiVarFont, &info.lfAnsiFixFont}) {
    // Ten points at 600 dpi are 10 · 600 / 72 = 83.3 pixels. The negative sign makes GDI match the
    // character height instead of the cell height.
    EXPECT_EQ(font->lfHeight, -83);
    EXPECT_EQ(font->lfWidth, 0);
    EXPECT_EQ(font->lfWeight, 400);
    EXPECT_EQ(font->lfItalic, 0);
    EXPECT_EQ(font->lfCharSet, 0);
    // Combines FIXED_PITCH (0x01) with FF_MODERN (0x30).
    EXPECT_EQ(font->lfPitchAndFamily, 0x31);
    EXPECT_EQ(std::u16string(font->lfFaceName), u"ＭＳ ゴシック");
  }
  EXPECT_EQ(info.flGraphicsCaps, 0u);
  EXPECT_EQ(info.cFonts, 0u);
  EXPECT_EQ(info.iDitherFormat, BMF_24BPP);
  EXPECT_EQ(info.cxDither, 0);
  // The address of a local int serves merely as a recognisable handle value, which has to come
  // back unchanged.
  EXPECT_EQ(info.hpalDefault, &palette);
}

TEST(BandingSurface, BandSizeForTheBudget) {
  struct Case {
    const char* name;
    LONG width, height;
    bool rotated;
    std::uint64_t budget;
    LONG bandWidth, bandHeight;
  };
  const std::uint64_t page = 1299ull * 2150 * 3;
  // A pixel takes 3 bytes, and the budget is counted without padding rows to four bytes. Half a
  // page pays for 1075 rows, cut to 67 · 16 = 1072; landscape cuts columns in the same way and
  // keeps the full height. A page that fits whole keeps its 2150 rows, although that is no
  // multiple of 16. A budget for 15 rows yields height 0, not a smaller band.
  const Case cases[] = {
      {"whole page", 1299, 2150, false, page, 1299, 2150},
      {"half: rows in steps of 16", 1299, 2150, false, page / 2, 1299, 1072},
      {"landscape whole page", 2150, 1299, true, page, 2150, 1299},
      {"landscape half: columns in steps of 16", 2150, 1299, true, page / 2, 1072, 1299},
      {"less than 16 rows", 1299, 2150, false, 3ull * 1299 * 15, 1299, 0},
  };
  for (const Case& c : cases) {
    const SIZEL size = BandSizeForBudget(c.width, c.height, c.rotated, c.budget);
    EXPECT_EQ(size.cx, c.bandWidth) << c.name;
    EXPECT_EQ(size.cy, c.bandHeight) << c.name;
  }
}

}  // namespace
}  // namespace qv::engine
