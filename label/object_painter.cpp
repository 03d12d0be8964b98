// Label image drawing over QPainter with the device-pixel meaning of the label's records:
// shapes cover the pixels [left, right) × [top, bottom), one-pixel outlines lie on the edge
// pixels inside that frame, wider solid pens are centred on them with round ends and joins,
// lines leave out their last pixel, styled pens are one pixel wide with white gaps, and a
// shape without outline fills one pixel less to the right and below.
#include "label/object_painter.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/codepage/codepage.h"
#include "platform/graphics/colour_value.h"
#include "platform/graphics/font_substitution.h"
#include "label/bitmap_file.h"
#include "label/byte_fields.h"

namespace qv::image {
namespace {

constexpr int kPrinterDpi = 600;
constexpr int kScreenDashDpi = 96;
constexpr std::uint32_t kEdgeMarkColour = 0x000000;  // black as the cross marks, seen on white paper

// Dash patterns of the styled pens in pixels of a 96-dpi screen: dash, dot, dash-dot, dash-dot-dot.
QList<qreal> DashPattern(std::uint32_t style, qreal unit) {
  QList<qreal> pattern;
  switch (style) {
    case kPenDash: pattern = {18, 6}; break;
    case kPenDot: pattern = {3, 3}; break;
    case kPenDashDot: pattern = {9, 6, 3, 6}; break;
    default: pattern = {9, 3, 3, 3, 3, 3}; break;
  }
  for (qreal& length : pattern) length *= unit;
  return pattern;
}

// How a shape's outline is stroked on this device.
struct Stroke {
  std::uint32_t style = kPenNone;
  int width = 1;
  QColor colour;
  qreal dashUnit = 1;

  bool none() const { return style == kPenNone; }
  bool styled() const { return style != kPenSolid && style != kPenNone; }
  QPen pen() const {
    if (none()) return Qt::NoPen;
    if (styled()) {
      QPen styledPen(colour, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
      styledPen.setDashPattern(DashPattern(style, dashUnit));
      return styledPen;
    }
    if (width <= 1) return QPen(colour, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  }
};

Stroke StrokeOf(const ObjectRecord& record, const DrawTarget& target) {
  Stroke stroke;
  const Pen pen = record.pen();
  stroke.style = pen.style > kPenNone ? kPenSolid : pen.style;
  stroke.colour = graphics::QColorOfValue(pen.colour);
  stroke.width = stroke.style == kPenSolid ? std::max(1, target.penWidth(record.penWidth())) : 1;
  const int dpi = target.printer ? kPrinterDpi : target.screen.dpiX;
  stroke.dashUnit = std::max<qreal>(1, std::floor(static_cast<qreal>(dpi) / kScreenDashDpi));
  return stroke;
}

// Strokes an outline path; styled pens first lay a white line under their gaps.
void StrokePath(QPainter& painter, const QPainterPath& path, const Stroke& stroke) {
  if (stroke.none()) return;
  painter.setBrush(Qt::NoBrush);
  if (stroke.styled()) {
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(path);
  }
  painter.setPen(stroke.pen());
  painter.drawPath(path);
}

// A line from pixel a to pixel b. One-pixel lines run between the pixel centres pulled back
// by half a pixel at both ends, so they cover a's pixel and stop before b's.
void DrawLinePixels(QPainter& painter, QPoint a, QPoint b, const Stroke& stroke) {
  QPointF from(a.x() + 0.5, a.y() + 0.5);
  QPointF to(b.x() + 0.5, b.y() + 0.5);
  if (stroke.styled() || stroke.width <= 1) {
    const QPointF direction = to - from;
    const qreal length = std::hypot(direction.x(), direction.y());
    if (length == 0) return;
    const QPointF half = direction / length * 0.5;
    from -= half;
    to -= half;
  }
  QPainterPath path(from);
  path.lineTo(to);
  StrokePath(painter, path, stroke);
}

// The frame's outline path through the centres of its edge pixels.
QRectF OutlineRect(const Rect& r) {
  return QRectF(r.left + 0.5, r.top + 0.5, static_cast<qreal>(r.width() - 1), static_cast<qreal>(r.height() - 1));
}

// The area a shape's fill covers: the frame, or one pixel less right and below without outline.
QRectF FillRect(const Rect& r, const Stroke& stroke) {
  const qreal less = stroke.none() ? 1 : 0;
  return QRectF(r.left, r.top, std::max<qreal>(0, static_cast<qreal>(r.width()) - less),
                std::max<qreal>(0, static_cast<qreal>(r.height()) - less));
}

QPainterPath ShapePath(ObjectKind kind, const QRectF& rect, qreal cornerWidth, qreal cornerHeight) {
  QPainterPath path;
  if (kind == ObjectKind::Ellipse) {
    path.addEllipse(rect);
  } else if (kind == ObjectKind::RoundRectangle) {
    const qreal rx = std::min(cornerWidth / 2, rect.width() / 2);
    const qreal ry = std::min(cornerHeight / 2, rect.height() / 2);
    path.addRoundedRect(rect, rx, ry);
  } else {
    path.addRect(rect);
  }
  return path;
}

void DrawShape(QPainter& painter, const ObjectRecord& record, const Rect& r, const DrawTarget& target) {
  const Rect frame = r.normalized();
  const Stroke stroke = StrokeOf(record, target);
  const ObjectKind kind = record.kind();
  qreal cornerWidth = 0;
  qreal cornerHeight = 0;
  if (kind == ObjectKind::RoundRectangle) {
    cornerWidth = std::max(0, target.cornerSize(record.cornerWidth()));
    cornerHeight = std::max(0, target.cornerSize(record.cornerHeight()));
  }
  if (record.flag() != 0) {
    const Brush brush = record.brush();
    const QRectF area = FillRect(frame, stroke);
    painter.setPen(Qt::NoPen);
    painter.setBrush(graphics::QColorOfValue(brush.colour));
    painter.drawPath(ShapePath(kind, area, cornerWidth, cornerHeight));
  }
  if (frame.width() > 0 && frame.height() > 0) {
    StrokePath(painter, ShapePath(kind, OutlineRect(frame), cornerWidth, cornerHeight), stroke);
  }
}

void DrawLine(QPainter& painter, const ObjectRecord& record, const Rect& r, const DrawTarget& target) {
  const Stroke stroke = StrokeOf(record, target);
  if (record.flag() == 1) {
    DrawLinePixels(painter, QPoint(r.right, r.top), QPoint(r.left, r.bottom), stroke);
  } else {
    DrawLinePixels(painter, QPoint(r.left, r.top), QPoint(r.right, r.bottom), stroke);
  }
}

// Text as the editor keeps it: up to its first zero byte, CR LF, CR and LF each breaking a line.
QString TextOf(const DrawingObject& object) {
  const std::string_view bytes(object.text.data(), std::min(object.text.size(), object.text.find('\0')));
  const std::u16string wide = AnsiToWide(bytes);
  QString text = QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

constexpr std::int32_t kDefaultTextPoints = 12;

// Qt draws glyphs this many pixels high and more from their outlines, which it never emboldens:
// a weight the face lacks is then not made up. Smaller glyphs come from the font engine, which
// makes a missing bold up by emboldening them.
constexpr std::int32_t kOutlineGlyphPixels = 64;

// The font with the weight of the face it finds when that face is lighter than asked: a text as
// the printer draws it from outlines, with no bold made up.
QFont WithFoundFaceWeight(QFont font) {
  const QFontInfo found(font);
  const int faceWeight = QFontDatabase::weight(found.family(), found.styleName());
  if (faceWeight > 0 && faceWeight < font.weight()) font.setWeight(static_cast<QFont::Weight>(faceWeight));
  return font;
}

void DrawText(QPainter& painter, const DrawingObject& object, const Rect& r, const DrawTarget& target) {
  const QString text = TextOf(object);
  if (text.isEmpty()) return;
  const ObjectRecord& record = object.record;
  const Rect frame = r.normalized();
  painter.save();
  painter.setClipRect(QRect(frame.left, frame.top, static_cast<int>(frame.width()), static_cast<int>(frame.height())),
                      Qt::IntersectClip);
  // A size of 0 is the default size, as the system's font mapping reads it, not a text too
  // small to see.
  const std::int32_t points = record.font().height != 0 ? record.font().height : kDefaultTextPoints;
  // Both devices take the weight the printer gives the text, whatever size the screen shows it.
  QFont font = FontOf(record.font(), target.fontHeight(points));
  if (PrinterFontHeight(points) >= kOutlineGlyphPixels) font = WithFoundFaceWeight(font);
  painter.setFont(font);
  painter.setPen(graphics::QColorOfValue(record.textColour()));
  painter.setBackgroundMode(Qt::TransparentMode);
  // Left and top aligned, no word wrapping, '&' marking the next character as the text drawing
  // of the label image has always done.
  painter.drawText(QRectF(frame.left, frame.top, static_cast<qreal>(frame.width()), static_cast<qreal>(frame.height())),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, text);
  painter.restore();
}

void DrawBitmap(QPainter& painter, const DrawingObject& object, const Rect& r) {
  const QImage image = BitmapImage(object);
  if (image.isNull()) return;
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QRectF target(r.left, r.top, static_cast<qreal>(r.width()), static_cast<qreal>(r.height()));
  painter.drawImage(target, image);
  painter.restore();
}

int MaskShift(std::uint32_t mask) { return mask == 0 ? 0 : std::countr_zero(mask); }

int MaskChannel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  const std::uint32_t value = (pixel & mask) >> MaskShift(mask);
  const std::uint32_t most = mask >> MaskShift(mask);
  return static_cast<int>((static_cast<std::uint64_t>(value) * 255 + most / 2) / most);
}

}  // namespace

std::int32_t DrawTarget::penWidth(float millimetres) const {
  return printer ? PrinterPenWidth(millimetres) : ScreenPenWidth(millimetres, screen);
}

std::int32_t DrawTarget::cornerSize(std::int32_t millimetres) const {
  return printer ? PrinterCornerSize(millimetres) : ScreenCornerSize(millimetres, screen);
}

std::int32_t DrawTarget::fontHeight(std::int32_t points) const {
  return printer ? PrinterFontHeight(points) : ScreenFontHeight(points, screen);
}

QFont FontOf(const Font& font, std::int32_t characterHeight) {
  graphics::InstallFontSubstitutions();
  const std::u16string face = AnsiToWide(font.face());
  QFont qfont(QString::fromUtf16(face.data(), static_cast<qsizetype>(face.size())));
  qfont.setPixelSize(std::max(1, characterHeight));
  qfont.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight == 0 ? 400 : font.weight, 1, 1000)));
  qfont.setItalic(font.italic != 0);
  qfont.setUnderline(font.underline != 0);
  qfont.setStrikeOut(font.strikeOut != 0);
  qfont.setKerning(false);
  return qfont;
}

QImage BitmapImage(const DrawingObject& object) {
  const std::optional<BitmapLayout> layout = DescribeBitmap(object.bitmap, object.record.bitsOffset());
  if (!layout) return {};
  const std::uint8_t* data = object.bitmap.data();
  const int w = layout->width;
  const int h = layout->height;
  const std::uint16_t bits = layout->bitCount;
  QImage image;
  if (bits <= 8) {
    image = QImage(w, h, bits == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
    // Every index gets a colour: entries the table lacks are black.
    QList<QRgb> colours(1 << (bits == 1 ? 1 : 8), qRgb(0, 0, 0));
    for (std::uint32_t i = 0; i < layout->colourCount; ++i) {
      const std::uint8_t* entry = data + layout->colourTable + i * layout->colourEntrySize;
      colours[static_cast<qsizetype>(i)] = qRgb(entry[2], entry[1], entry[0]);
    }
    image.setColorTable(colours);
  } else {
    image = QImage(w, h, bits == 24 ? QImage::Format_BGR888 : QImage::Format_RGB32);
  }
  if (image.isNull()) return {};
  for (int y = 0; y < h; ++y) {
    const int sourceRow = layout->topDown ? y : h - 1 - y;
    const std::uint8_t* row = data + layout->bits + layout->stride * static_cast<std::size_t>(sourceRow);
    std::uint8_t* line = image.scanLine(y);
    switch (bits) {
      case 1: std::copy_n(row, (w + 7) / 8, line); break;
      case 4:
        for (int x = 0; x < w; ++x) line[x] = (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0x0f;
        break;
      case 8: std::copy_n(row, w, line); break;
      case 24: std::copy_n(row, static_cast<std::size_t>(w) * 3, line); break;
      default: {
        auto* pixels = reinterpret_cast<QRgb*>(line);
        for (int x = 0; x < w; ++x) {
          const std::uint32_t pixel = LoadU32(row + 4 * static_cast<std::size_t>(x));
          pixels[x] = qRgb(MaskChannel(pixel, layout->masks[0]), MaskChannel(pixel, layout->masks[1]),
                           MaskChannel(pixel, layout->masks[2]));
        }
      }
    }
  }
  return image;
}

void DrawObject(QPainter& painter, const DrawingObject& object, const Rect& rect, const DrawTarget& target) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, !target.printer);
  switch (object.kind()) {
    case ObjectKind::Image: DrawBitmap(painter, object, rect); break;
    case ObjectKind::Line: DrawLine(painter, object.record, rect, target); break;
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse: DrawShape(painter, object.record, rect, target); break;
    case ObjectKind::Text: DrawText(painter, object, rect, target); break;
  }
  painter.restore();
}

void DrawCornerMarks(QPainter& painter, const CornerMarks& marks, const Rect& r, float k, const PrintOffsets& offsets) {
  const auto d = [k](float millimetres) { return Truncate(kDotsPerMillimetre * k * millimetres); };
  const auto widthOf = [k](float millimetres) { return std::max(1, Truncate(k * millimetres * kDotsPerMillimetre + 0.5f)); };
  const auto at = [&offsets](std::int32_t x, std::int32_t y) { return QPoint(x - offsets.x, y - offsets.y); };
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (marks.method == kCrossMarks) {
    const Stroke horizontal{kPenSolid, widthOf(marks.horizontalWidth), Qt::black};
    const std::int32_t start = d(marks.horizontalDistance - marks.horizontalLength / 2);
    const std::int32_t length = d(marks.horizontalLength);
    for (const std::int32_t y : {r.top + d(marks.verticalDistance), r.bottom - d(marks.verticalDistance)}) {
      DrawLinePixels(painter, at(r.left + start, y), at(r.left + start + length, y), horizontal);
      DrawLinePixels(painter, at(r.right - start, y), at(r.right - start - length, y), horizontal);
    }
    const Stroke vertical{kPenSolid, widthOf(marks.verticalWidth), Qt::black};
    const std::int32_t vstart = d(marks.verticalDistance - marks.verticalLength / 2);
    const std::int32_t vlength = d(marks.verticalLength);
    for (const std::int32_t x : {r.left + d(marks.horizontalDistance), r.right - d(marks.horizontalDistance)}) {
      DrawLinePixels(painter, at(x, r.top + vstart), at(x, r.top + vstart + vlength), vertical);
      DrawLinePixels(painter, at(x, r.bottom - vstart), at(x, r.bottom - vstart - vlength), vertical);
    }
  } else {
    const Stroke pen{kPenSolid, widthOf(marks.horizontalWidth), graphics::QColorOfValue(kEdgeMarkColour)};
    const std::int32_t left = r.left + d(marks.horizontalDistance);
    const std::int32_t top = r.top + d(marks.verticalDistance);
    const std::int32_t right = r.right - d(marks.horizontalDistance);
    const std::int32_t bottom = r.bottom - d(marks.verticalDistance);
    DrawLinePixels(painter, at(left, top), at(right, top), pen);
    DrawLinePixels(painter, at(right, top), at(right, bottom), pen);
    DrawLinePixels(painter, at(right, bottom), at(left, bottom), pen);
    DrawLinePixels(painter, at(left, bottom), at(left, top), pen);
    const std::int32_t centreX = r.left + (r.right - r.left) / 2;
    const std::int32_t centreY = r.top + (r.bottom - r.top) / 2;
    DrawLinePixels(painter, at(centreX, top), at(centreX, bottom), pen);
    DrawLinePixels(painter, at(left, centreY), at(right, centreY), pen);
  }
  painter.restore();
}

Rect PrinterPaperRect(const PagePlacement& placement, const PageExtents& extents) {
  if (placement.scale > 0) {
    return {0, 0, Truncate(static_cast<float>(placement.page.width()) / placement.scale),
            Truncate(static_cast<float>(placement.page.height()) / placement.scale)};
  }
  return {0, 0, Truncate(static_cast<float>(extents.horizontal) * kDotsPerMicrometre),
          Truncate(static_cast<float>(extents.vertical) * kDotsPerMicrometre)};
}

void DrawForPrinter(QPainter& painter, const CQV620PAPDoc& document) {
  const PrintOffsets offsets = document.printOffsets();
  if (document.cornerMarks().enabled) {
    DrawCornerMarks(painter, document.cornerMarks(), PrinterPaperRect(document.printPlacement(), document.extents()), 1, offsets);
  }
  const DrawTarget target = DrawTarget::Printer(offsets);
  for (const DrawingObject& object : document.objects()) {
    DrawObject(painter, object, PositionToPrinter(object.record.position(), offsets), target);
  }
}

}  // namespace qv::image
