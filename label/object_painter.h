// Drawing the label image over QPainter, one path for the edit view and the printer: pens,
// brushes, shapes, text and bitmaps with the sizes each device gives them, and the corner marks.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>

#include <optional>

#include "label/corner_marks.h"
#include "label/drawing_object.h"
#include "label/image_document.h"
#include "label/page_geometry.h"

namespace qv::image {

// The device drawn on: the edit view (its screen metrics) or the printer (600 dots per inch,
// origin at the printable area's corner).
struct DrawTarget {
  bool printer = false;
  ScreenMetrics screen;  // screen only
  PrintOffsets offsets;  // printer only

  static DrawTarget Screen(const ScreenMetrics& metrics) { return {false, metrics, {}}; }
  static DrawTarget Printer(const PrintOffsets& offsets) { return {true, {}, offsets}; }

  std::int32_t penWidth(float millimetres) const;
  std::int32_t cornerSize(std::int32_t millimetres) const;
  std::int32_t fontHeight(std::int32_t points) const;  // character height, positive pixels
};

// Draws the object into rect (device coordinates: view pixels, or dots already less the print
// offsets). Text objects without text draw nothing.
void DrawObject(QPainter& painter, const DrawingObject& object, const Rect& rect, const DrawTarget& target);

// Draws the corner marks into the paper rectangle r with k device units per printer dot (the
// scale on the screen, 1 on the printer), less the offsets (the print offsets on the printer).
void DrawCornerMarks(QPainter& painter, const CornerMarks& marks, const Rect& r, float k,
                     const PrintOffsets& offsets = {});

// The paper rectangle of the printer's corner marks: (0, 0, page ÷ scale) from the view's
// placement, or the paper in dots when no view has placed the page.
Rect PrinterPaperRect(const PagePlacement& placement, const PageExtents& extents);

// The whole label as the printer prints it: corner marks, then every object in array order.
void DrawForPrinter(QPainter& painter, const CQV620PAPDoc& document);

// The object's font at a character height in device pixels (face names mapped to the installed
// Japanese fonts).
QFont FontOf(const Font& font, std::int32_t characterHeight);

// The object's bitmap as an image (top row first), or a null image when its data does not
// describe a bitmap that can be drawn.
QImage BitmapImage(const DrawingObject& object);

}  // namespace qv::image
