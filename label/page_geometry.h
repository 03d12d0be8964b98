// Page geometry of the label image: fitting the paper into the edit view, and the conversions
// between tenths of a millimetre on the paper, view pixels and printer dots, in single
// precision with the printer's 600 dpi taken as 23.62 dots per millimetre.
#pragma once

#include <cstdint>

#include "common/paper_record.h"
#include "label/object_record.h"

namespace qv::image {

inline constexpr float kDotsPerTenth = 2.363f;                // tenths of a mm → dots
inline constexpr float kTenthsPerDot = 0.42337002540220153f;  // dots → tenths of a mm
inline constexpr float kDotsPerMicrometre = 0.02363f;         // page fitting
inline constexpr float kDotsPerMillimetre = 23.62f;
inline constexpr float kInchesPerMillimetre = 0.03937008f;
inline constexpr std::int32_t kPlacementBorder = 35;  // client size less this is available
inline constexpr std::int32_t kPlacementOffset = 15;  // page moved right and down by this
inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

// x truncated toward zero; NaN gives 0 and values beyond 32 bits are held at its limits.
std::int32_t Truncate(float x);
// round(x) of the label image: x + 0.5 truncated.
std::int32_t RoundHalfUp(float x);

// The paper as the user sees it, in micrometres: width × length in portrait, exchanged in
// landscape (orientation 2).
struct PageExtents {
  std::int32_t horizontal = 0;
  std::int32_t vertical = 0;
};
PageExtents ExtentsOf(const PaperRecord& paper, int orientation);

// Where the paper is drawn in the view window.
struct PagePlacement {
  Rect client;
  float scale = 0;  // view pixels per printer dot
  Rect page;
};
PagePlacement PlacePage(const Rect& client, const PageExtents& extents);

// The screen's pixels per inch and the zoom of the paper against its real size.
struct ScreenMetrics {
  int dpiX = 96;
  int dpiY = 96;
  float zoomX = 1;
  float zoomY = 1;
};
// Zoom = page pixels ÷ (dpi ÷ 25.4 × extent in mm, rounded), each direction.
void ComputeZoom(ScreenMetrics& metrics, const Rect& page, const PageExtents& extents);

// One edge between tenths of a millimetre and view pixels; origin is the page's left (x) or
// top (y), dpi and zoom those of the same direction.
std::int32_t PositionToViewEdge(std::int32_t tenths, int dpi, float zoom, std::int32_t origin);
std::int32_t ViewToPositionEdge(std::int32_t view, int dpi, float zoom, std::int32_t origin);
Rect PositionToView(const Rect& position, const ScreenMetrics& metrics, const Rect& page);
Rect ViewToPosition(const Rect& view, const ScreenMetrics& metrics, const Rect& page);

// The printable area's corner on the paper in dots, from the paper's margins.
struct PrintOffsets {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
PrintOffsets PrintOffsetsOf(const PaperRecord& paper, int orientation);
// Tenths of a millimetre from the paper's corner to dots from the printable area's corner.
std::int32_t PositionToDots(std::int32_t tenths, std::int32_t offset);
Rect PositionToPrinter(const Rect& position, const PrintOffsets& offsets);

// Device sizes of pens, rounded corners and fonts.
std::int32_t PrinterPenWidth(float millimetres);
std::int32_t ScreenPenWidth(float millimetres, const ScreenMetrics& metrics);  // at least 1
// Half the stroke in view pixels, to fit the selection frame around it.
std::int32_t HalfPenWidth(float millimetres, const ScreenMetrics& metrics);
std::int32_t PrinterCornerSize(std::int32_t millimetres);
std::int32_t ScreenCornerSize(std::int32_t millimetres, const ScreenMetrics& metrics);
// Character heights in device pixels from a size in points (fonts take them negated).
std::int32_t PrinterFontHeight(std::int32_t points);
std::int32_t ScreenFontHeight(std::int32_t points, const ScreenMetrics& metrics);

// The paper in dots for placing an inserted bitmap: round(extent × 0.001 × 23.62).
std::int32_t PaperDots(std::int32_t micrometres);
// Position of an inserted bitmap of w × h pixels: one pixel per dot, centred; shrunk keeping
// its proportions when it is larger than the paper.
Rect InsertedImagePosition(std::int32_t width, std::int32_t height, const PageExtents& extents);

}  // namespace qv::image
