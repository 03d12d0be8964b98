// Page placement and unit conversions against values worked out by hand in single precision.
#include <gtest/gtest.h>

#include <limits>

#include "label/page_geometry.h"

namespace qv::image {
namespace {

PaperRecord Paper(std::int32_t width, std::int32_t length, std::int32_t top, std::int32_t bottom, std::int32_t left,
                  std::int32_t right) {
  PaperRecord paper{};
  paper.recordSize = 160;
  paper.width = width;
  paper.length = length;
  paper.topMargin = top;
  paper.bottomMargin = bottom;
  paper.leftMargin = left;
  paper.rightMargin = right;
  return paper;
}

TEST(PageGeometry, PositionToDotsRoundsHalfUpTowardZero) {
  struct Case {
    std::int32_t tenths, offset, dots;
  };
  // 2.363 dots per tenth: 10 mm is 236.3 → 236; 42.3 mm is 999.549 → 1000; a negative
  // value truncates toward zero after adding 0.5 (−11.815 + 0.5 → −11).
  for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 2}, Case{10, 0, 24}, Case{100, 0, 236}, Case{423, 0, 1000},
                        Case{1000, 0, 2363}, Case{1234, 0, 2916}, Case{2999, 0, 7087}, Case{-5, 0, -11},
                        Case{100, 24, 212}}) {
    EXPECT_EQ(PositionToDots(c.tenths, c.offset), c.dots) << c.tenths;
  }
}

TEST(PageGeometry, EdgesFarOffThePageStayFarOff) {
  // A view edge far outside a tiny page: the conversions hold at the 32-bit limits.
  const std::int32_t far = ViewToPositionEdge(INT32_MAX, 96, 0.0001f, INT32_MIN);
  EXPECT_GT(far, 2000000000);
  EXPECT_EQ(PositionToDots(INT32_MIN, 1000), INT32_MIN);
  EXPECT_EQ(PositionToViewEdge(INT32_MAX, 600, 100.0f, INT32_MAX), INT32_MAX);
  EXPECT_EQ(Truncate(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(PageGeometry, PrintOffsetsFromMarginsPerOrientation) {
  const PaperRecord paper = Paper(54000, 86000, 1, 2, 3, 5);
  // round(mm × 23.62): 1 → 24, 3 → 71, 5 → 118.
  const PrintOffsets portrait = PrintOffsetsOf(paper, kPortrait);
  EXPECT_EQ(portrait.x, 71);  // left margin
  EXPECT_EQ(portrait.y, 24);  // top margin
  const PrintOffsets landscape = PrintOffsetsOf(paper, kLandscape);
  EXPECT_EQ(landscape.x, 24);   // top margin
  EXPECT_EQ(landscape.y, 118);  // right margin
  EXPECT_EQ(PositionToPrinter({100, 100, 1000, 1000}, portrait), (Rect{165, 212, 2292, 2339}));
}

TEST(PageGeometry, PagePlacementFitsAndCentres) {
  // 54 × 86 mm in an 800 × 600 window: 1276.02 × 2032.18 dots, scale 565 / 2032.18 = 0.278027,
  // page 354.767 × 565; left = (765 − 354.767 → 410) / 2 + 15 = 220, top = 0 / 2 + 15.
  const PagePlacement portrait = PlacePage({0, 0, 800, 600}, ExtentsOf(Paper(54000, 86000, 0, 0, 0, 0), kPortrait));
  EXPECT_FLOAT_EQ(portrait.scale, 0.27802655f);
  EXPECT_EQ(portrait.page, (Rect{220, 15, 574, 580}));
  // 100 × 50 mm in 600 × 800: 2363 × 1181.5 dots, width bound: 565 × 282.5.
  const PagePlacement wide = PlacePage({0, 0, 600, 800}, ExtentsOf(Paper(100000, 50000, 0, 0, 0, 0), kPortrait));
  EXPECT_EQ(wide.page, (Rect{15, 256, 580, 538}));
  // Landscape exchanges the extents.
  EXPECT_EQ(ExtentsOf(Paper(54000, 86000, 0, 0, 0, 0), kLandscape).horizontal, 86000);
}

TEST(PageGeometry, ViewConversionsWithZoom) {
  const PageExtents extents{54000, 86000};
  const PagePlacement placement = PlacePage({0, 0, 800, 600}, extents);
  ScreenMetrics metrics;
  ComputeZoom(metrics, placement.page, extents);
  // 354 pixels ÷ round(96 ÷ 25.4 × 54 = 204.09) and 565 ÷ round(325.04).
  EXPECT_FLOAT_EQ(metrics.zoomX, 354.0f / 204.0f);
  EXPECT_FLOAT_EQ(metrics.zoomY, 565.0f / 325.0f);
  // 10 mm: 37.795 screen pixels → 37, × 1.73529 + 0.5 → 64, + 220.
  EXPECT_EQ(PositionToViewEdge(100, 96, metrics.zoomX, 220), 284);
  EXPECT_EQ(PositionToViewEdge(255, 96, metrics.zoomX, 220), 387);
  EXPECT_EQ(PositionToViewEdge(540, 96, metrics.zoomX, 220), 574);
  // Back: 50 pixels ÷ 1.73529 + 0.5 → 29, ÷ 3.77953 × 10 → 76.
  EXPECT_EQ(ViewToPositionEdge(270, 96, metrics.zoomX, 220), 76);
  EXPECT_EQ(ViewToPositionEdge(320, 96, metrics.zoomX, 220), 153);
  EXPECT_EQ(ViewToPositionEdge(574, 96, metrics.zoomX, 220), 539);
  EXPECT_EQ(ViewToPosition({220, 15, 270, 15}, metrics, placement.page), (Rect{0, 0, 76, 0}));
}

TEST(PageGeometry, PenCornerAndFontSizes) {
  ScreenMetrics metrics;
  metrics.zoomX = 354.0f / 204.0f;
  metrics.zoomY = 565.0f / 325.0f;
  struct Case {
    float mm;
    std::int32_t printer, screen, half;
  };
  for (const Case& c : {Case{0.1f, 2, 1, 0}, Case{0.5f, 12, 3, 1}, Case{1.0f, 24, 6, 3}, Case{20.0f, 472, 131, 65}}) {
    EXPECT_EQ(PrinterPenWidth(c.mm), c.printer) << c.mm;
    EXPECT_EQ(ScreenPenWidth(c.mm, metrics), c.screen) << c.mm;
    EXPECT_EQ(HalfPenWidth(c.mm, metrics), c.half) << c.mm;
  }
  EXPECT_EQ(PrinterCornerSize(5), 118);
  EXPECT_EQ(ScreenCornerSize(5, metrics), 32);  // 96 × 1.73529 × 5 × 0.03937008 = 32.79
  // size × 8.333333 truncated: 18 points make 149.999994, which single precision holds as 150.
  EXPECT_EQ(PrinterFontHeight(18), 150);
  EXPECT_EQ(PrinterFontHeight(10), 83);
  EXPECT_EQ(PrinterFontHeight(72), 600);
  EXPECT_EQ(ScreenFontHeight(18, metrics), 42);  // 96 / 72 × 18 × 1.73846 + 0.5
}

TEST(PageGeometry, InsertedImagePlacement) {
  // 54 × 86 mm: round(54 × 23.62) = 1275, round(86 × 23.62) = 2031 dots.
  EXPECT_EQ(PaperDots(54000), 1275);
  EXPECT_EQ(PaperDots(86000), 2031);
  const PageExtents extents{54000, 86000};
  // 275 × 31 pixels fit: x0 = 500, y0 = 1000; 500 dots → 211.685 → 212, 775 → 328.1 → 328,
  // 1000 → 423.37 → 423, 1031 → 436.49 → 436.
  EXPECT_EQ(InsertedImagePosition(275, 31, extents), (Rect{212, 423, 328, 436}));
  // 2550 × 100 is twice as wide as the paper: s = 0.5 both ways → 1275 × 50, x0 = 0, y0 = 990.
  EXPECT_EQ(InsertedImagePosition(2550, 100, extents), (Rect{0, 419, 540, 440}));
}

}  // namespace
}  // namespace qv::image
