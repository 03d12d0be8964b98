// Page placement and unit conversions of the label image, in single precision.
#include "label/page_geometry.h"

#include <algorithm>
#include <cmath>

namespace qv::image {
namespace {

// Turns paper sizes and object positions into view pixels and printer dots, and view pixels back
// into positions. For the screen the order matters: ExtentsOf turns the paper, PlacePage fits it
// into the window, ComputeZoom derives the zoom from the placed page, and only then do the view
// conversions and screen sizes have valid metrics. The printer conversions need no zoom, just
// fixed factors and the print offsets. Every float becomes an integer through Truncate, so the
// points where rounding happens decide the last pixel.
constexpr float kOneSeventySecond = 1.0f / 72.0f;
constexpr float kPrinterDotsPerPoint = 8.333333f;

float InchFactor(int dpi) { return static_cast<float>(dpi) * kInchesPerMillimetre; }

// a + b held to 32 bits: edges far off the page stay far off instead of wrapping round.
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
  // The sum is formed in 64 bits before clamping. b is 64 bits wide because PositionToDots passes
  // a negated offset, and the negative of INT32_MIN does not fit in 32.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{a} + b, INT32_MIN, INT32_MAX));
}

}  // namespace

std::int32_t Truncate(float x) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(x)) return 0;
  // Floats just below 2^31 are 128 apart, so the upper limit is 2^31 - 128 and not INT32_MAX.
  if (x >= 2147483520.0f) return 2147483520;  // the largest float below 2^31
  if (x <= -2147483648.0f) return INT32_MIN;
  return static_cast<std::int32_t>(x);
}

// Truncation goes toward zero, so 2.5 gives 3 but -2.7 gives -2.
std::int32_t RoundHalfUp(float x) { return Truncate(x + 0.5f); }

PageExtents ExtentsOf(const PaperRecord& paper, int orientation) {
  // Any orientation other than landscape counts as portrait.
  if (orientation == kLandscape) return {paper.length, paper.width};
  return {paper.width, paper.length};
}

PagePlacement PlacePage(const Rect& client, const PageExtents& extents) {
  PagePlacement placement;
  placement.client = client;
  // A window smaller than the border gives 0 rather than a negative size; the scale and the page
  // size then become 0 too.
  const auto availableWidth = static_cast<std::int32_t>(std::clamp<std::int64_t>(client.width() - kPlacementBorder, 0, INT32_MAX));
  const auto availableHeight = static_cast<std::int32_t>(std::clamp<std::int64_t>(client.height() - kPlacementBorder, 0, INT32_MAX));
  const float horizontalDots = static_cast<float>(extents.horizontal) * kDotsPerMicrometre;
  const float verticalDots = static_cast<float>(extents.vertical) * kDotsPerMicrometre;
  // Paper without a size would divide by zero; the page becomes an empty rectangle at the offset
  // and the scale stays 0.
  if (horizontalDots <= 0 || verticalDots <= 0) {
    placement.page = {kPlacementOffset, kPlacementOffset, kPlacementOffset, kPlacementOffset};
    return placement;
  }
  // The smaller ratio lets both directions fit. A client of 835 × 635 leaves 800 × 600; square
  // paper of 2363 dots then takes the scale 600 / 2363, and about 200 spare pixels of width are
  // split between left and right.
  placement.scale = std::min(static_cast<float>(availableWidth) / horizontalDots,
                             static_cast<float>(availableHeight) / verticalDots);
  const float pageWidth = horizontalDots * placement.scale;
  const float pageHeight = verticalDots * placement.scale;
  const std::int32_t left = Truncate(static_cast<float>(availableWidth) - pageWidth) / 2 + kPlacementOffset;
  const std::int32_t top = Truncate(static_cast<float>(availableHeight) - pageHeight) / 2 + kPlacementOffset;
  placement.page = {left, top, left + Truncate(pageWidth), top + Truncate(pageHeight)};
  return placement;
}

void ComputeZoom(ScreenMetrics& metrics, const Rect& page, const PageExtents& extents) {
  const auto zoom = [](std::int64_t pixels, int dpi, std::int32_t micrometres) {
    // Page size in pixels at real size: 210000 µm at 96 dpi is 793.7, so 794; a page drawn 397
    // pixels wide has zoom 0.5.
    const std::int32_t real = RoundHalfUp(static_cast<float>(dpi) / 25.4f * (static_cast<float>(micrometres) / 1000.0f));
    return real > 0 ? static_cast<float>(pixels) / static_cast<float>(real) : 1.0f;
  };
  metrics.zoomX = zoom(page.width(), metrics.dpiX, extents.horizontal);
  metrics.zoomY = zoom(page.height(), metrics.dpiY, extents.vertical);
}

std::int32_t PositionToViewEdge(std::int32_t tenths, int dpi, float zoom, std::int32_t origin) {
  // Cuts to whole pixels at real size before zooming. 100 tenths at 96 dpi are 37.8, so 37; zoom 2
  // and origin 15 give 74 + 15 = 89, where zooming the uncut value would give 91.
  const std::int32_t pixels = Truncate(static_cast<float>(tenths) * 0.1f * InchFactor(dpi));
  return SaturatingAdd(Truncate(static_cast<float>(pixels) * zoom + 0.5f), origin);
}

// Undoes the steps in reverse order but not exactly, as each one rounds: view edge 89 from the
// example above comes back as 97 tenths, not 100. Repeated conversion can therefore move an edge.
std::int32_t ViewToPositionEdge(std::int32_t view, int dpi, float zoom, std::int32_t origin) {
  const float k = InchFactor(dpi);
  if (zoom == 0 || k == 0) return 0;
  const std::int32_t pixels = Truncate(static_cast<float>(std::int64_t{view} - origin) / zoom + 0.5f);
  return Truncate(static_cast<float>(pixels) / k * 10.0f);
}

Rect PositionToView(const Rect& position, const ScreenMetrics& m, const Rect& page) {
  return {PositionToViewEdge(position.left, m.dpiX, m.zoomX, page.left),
          PositionToViewEdge(position.top, m.dpiY, m.zoomY, page.top),
          PositionToViewEdge(position.right, m.dpiX, m.zoomX, page.left),
          PositionToViewEdge(position.bottom, m.dpiY, m.zoomY, page.top)};
}

Rect ViewToPosition(const Rect& view, const ScreenMetrics& m, const Rect& page) {
  return {ViewToPositionEdge(view.left, m.dpiX, m.zoomX, page.left),
          ViewToPositionEdge(view.top, m.dpiY, m.zoomY, page.top),
          ViewToPositionEdge(view.right, m.dpiX, m.zoomX, page.left),
          ViewToPositionEdge(view.bottom, m.dpiY, m.zoomY, page.top)};
}

PrintOffsets PrintOffsetsOf(const PaperRecord& paper, int orientation) {
  const auto dots = [](std::int32_t millimetres) { return RoundHalfUp(static_cast<float>(millimetres) * kDotsPerMillimetre); };
  // In landscape the paper's top margin lies on the left and its right margin at the top.
  if (orientation == kLandscape) return {dots(paper.topMargin), dots(paper.rightMargin)};
  return {dots(paper.leftMargin), dots(paper.topMargin)};
}

// Rounds before subtracting, so the offset shifts edges by whole dots: 100 tenths are 236 dots,
// less 71 gives 165. Edges inside the margin come out negative.
std::int32_t PositionToDots(std::int32_t tenths, std::int32_t offset) {
  return SaturatingAdd(Truncate(static_cast<float>(tenths) * kDotsPerTenth + 0.5f), -std::int64_t{offset});
}

Rect PositionToPrinter(const Rect& position, const PrintOffsets& offsets) {
  return {PositionToDots(position.left, offsets.x), PositionToDots(position.top, offsets.y),
          PositionToDots(position.right, offsets.x), PositionToDots(position.bottom, offsets.y)};
}

std::int32_t PrinterPenWidth(float millimetres) { return RoundHalfUp(millimetres * kDotsPerMillimetre); }

std::int32_t ScreenPenWidth(float millimetres, const ScreenMetrics& m) {
  return std::max(1, Truncate(static_cast<float>(m.dpiX) * m.zoomX * millimetres * kInchesPerMillimetre));
}

std::int32_t HalfPenWidth(float millimetres, const ScreenMetrics& m) {
  // Rounds the full stroke first and then halves it: 1 mm at 96 dpi and zoom 1 is 3.78, so 4, so
  // 2.
  return Truncate(static_cast<float>(m.dpiX) * m.zoomX * kInchesPerMillimetre * millimetres + 0.5f) / 2;
}

std::int32_t PrinterCornerSize(std::int32_t millimetres) {
  return RoundHalfUp(static_cast<float>(millimetres) * kDotsPerMillimetre);
}

std::int32_t ScreenCornerSize(std::int32_t millimetres, const ScreenMetrics& m) {
  return Truncate(static_cast<float>(m.dpiX) * m.zoomX * static_cast<float>(millimetres) * kInchesPerMillimetre);
}

std::int32_t PrinterFontHeight(std::int32_t points) {
  // Cuts where ScreenFontHeight rounds: 11 points are 91.67 dots, giving 91, but 14.67 pixels at
  // 96 dpi and zoom 1, giving 15.
  return Truncate(static_cast<float>(points) * kPrinterDotsPerPoint);
}

std::int32_t ScreenFontHeight(std::int32_t points, const ScreenMetrics& m) {
  return Truncate(static_cast<float>(m.dpiY) * kOneSeventySecond * static_cast<float>(points) * m.zoomY + 0.5f);
}

std::int32_t PaperDots(std::int32_t micrometres) {
  return RoundHalfUp(static_cast<float>(micrometres) * 0.001f * kDotsPerMillimetre);
}

Rect InsertedImagePosition(std::int32_t width, std::int32_t height, const PageExtents& extents) {
  const std::int32_t horizontal = PaperDots(extents.horizontal);
  const std::int32_t vertical = PaperDots(extents.vertical);
  // Smaller bitmaps are not enlarged, and the positive sizes guard the divisions below. On paper
  // of 4960 × 7015 dots, a 9920 × 7015 bitmap is halved to 4960 × 3507.
  if ((width > horizontal || height > vertical) && width > 0 && height > 0) {
    const float s = std::min(static_cast<float>(horizontal) / static_cast<float>(width),
                             static_cast<float>(vertical) / static_cast<float>(height));
    width = Truncate(static_cast<float>(width) * s);
    height = Truncate(static_cast<float>(height) * s);
  }
  const std::int32_t x0 = (horizontal - width) / 2;
  const std::int32_t y0 = (vertical - height) / 2;
  const auto tenths = [](std::int32_t dots) { return RoundHalfUp(static_cast<float>(dots) * kTenthsPerDot); };
  // The far edges are converted from their own dot positions, so the rounding of the near edge is
  // not added to them.
  return {tenths(x0), tenths(y0), tenths(x0 + width), tenths(y0 + height)};
}

}  // namespace qv::image
