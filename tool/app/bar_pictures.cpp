// Painted pictures of the tool's bars. Each is drawn on a 24-unit grid scaled to its cell, on
// its cell's transparent colour, which is then masked out as a bitmap resource's would be.
#include "tool/app/bar_pictures.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <functional>

#include "papers/frame_commands.h"

namespace bar_pictures {

namespace {

using Draw = std::function<void(QPainter&)>;
using namespace qv::papers::command;

const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);
const QColor kBlue(0, 0, 160);
const QColor kTeal(0, 128, 128);
const QColor kYellow(255, 224, 64);
const QColor kRed(200, 0, 0);
const QColor kGreen(0, 150, 0);
const QColor kShade(168, 168, 168);  // not the tool bars' transparent grey

// Paints in grid units from 0 to 24 whatever the cell. A 16 × 15 cell scales by 0.667 across and
// 0.625 down, so shapes there are slightly flattened. The background is the key colour, and pixels
// still holding it at the end become transparent.
QPixmap Paint(QSize cell, QColor transparent, const Draw& draw) {
  QPixmap pixmap(cell);
  pixmap.fill(transparent);
  {
    // The inner block ends the painter before the mask is set, as a pixmap must not be masked
    // while it is being painted on.
    QPainter painter(&pixmap);
    // Cells narrower than 24 pixels keep hard edges. Smoothing blends edge pixels with the key
    // colour; they then no longer equal it and stay visible with a tint of it.
    painter.setRenderHint(QPainter::Antialiasing, cell.width() >= 24);
    painter.scale(cell.width() / 24.0, cell.height() / 24.0);
    draw(painter);
  }
  // The match is exact and covers the whole picture, so a shape filled with the key colour would
  // become a hole. A new colour must differ from the key of every cell it is drawn in.
  pixmap.setMask(pixmap.createMaskFromColor(transparent, Qt::MaskInColor));
  return pixmap;
}

// The width is in grid units and scales with the cell: 1.5 is 1 pixel in a 16-pixel cell and 3
// pixels in a 48-pixel one.
QPen Pen(QColor color, qreal width = 1.5) { return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A page with its top right corner cut off by 5 units, and two lines for the fold. It leaves its
// own pen and brush on the painter, so a caller that draws on afterwards has to set them again.
void Sheet(QPainter& p, QRectF r, QColor fill = kPaper) {
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - 5, r.top());
  path.lineTo(r.right(), r.top() + 5);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(Pen(kInk));
  p.setBrush(fill);
  p.drawPath(path);
  p.drawLine(QPointF(r.right() - 5, r.top()), QPointF(r.right() - 5, r.top() + 5));
  p.drawLine(QPointF(r.right() - 5, r.top() + 5), QPointF(r.right(), r.top() + 5));
}

void Folder(QPainter& p) {
  p.setPen(Pen(kInk));
  p.setBrush(kYellow);
  p.drawPolygon(QPolygonF({{2, 7}, {9, 7}, {11, 9}, {21, 9}, {21, 20}, {2, 20}}));
  p.setBrush(QColor(240, 200, 40));
  // The front flap is painted last and covers the lower part of the back.
  p.drawPolygon(QPolygonF({{4, 12}, {23, 12}, {21, 20}, {2, 20}}));
}

void Disk(QPainter& p) {
  p.setPen(Pen(kInk));
  p.setBrush(kBlue);
  p.drawRect(QRectF(3, 3, 18, 18));
  p.setBrush(kPaper);
  p.drawRect(QRectF(6, 3, 12, 7));
  p.setBrush(kShade);
  p.drawRect(QRectF(7, 14, 10, 7));
}

void Scissors(QPainter& p) {
  p.setPen(Pen(kInk, 2));
  p.drawLine(QPointF(7, 3), QPointF(15, 15));
  p.drawLine(QPointF(17, 3), QPointF(9, 15));
  p.setBrush(Qt::NoBrush);
  p.setPen(Pen(kBlue, 2));
  p.drawEllipse(QPointF(7, 18), 3.5, 3.5);
  p.drawEllipse(QPointF(17, 18), 3.5, 3.5);
}

void Copies(QPainter& p) {
  Sheet(p, QRectF(3, 2, 12, 15));
  Sheet(p, QRectF(9, 7, 12, 15));
}

void Clipboard(QPainter& p) {
  p.setPen(Pen(kInk));
  p.setBrush(QColor(160, 110, 40));
  p.drawRect(QRectF(3, 4, 14, 18));
  p.setBrush(kShade);
  p.drawRect(QRectF(7, 2, 6, 4));
  // Painted after the board and its clip, so the sheet lies over the board's lower right.
  Sheet(p, QRectF(10, 9, 11, 13));
}

void Question(QPainter& p) {
  p.setPen(Pen(kInk));
  p.setBrush(QColor(255, 255, 200));
  p.drawEllipse(QRectF(2, 2, 20, 20));
  QFont font = p.font();
  // The size is in grid units too, since the painter's scale also applies to text.
  font.setPixelSize(16);
  font.setBold(true);
  p.setFont(font);
  p.setPen(kBlue);
  p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
}

void CornerMarks(QPainter& p) {
  p.setPen(Pen(kInk, 1.5));
  // Each entry is a corner and the direction inwards from it: {21, 3, -1, 1} draws from (21,3) to
  // (15,3) and to (21,9). The first entry names the tuple type and the others take it from there.
  for (auto [x, y, dx, dy] : {std::tuple{3, 3, 1, 1}, {21, 3, -1, 1}, {3, 21, 1, -1}, {21, 21, -1, -1}}) {
    p.drawLine(QPointF(x, y), QPointF(x + 6 * dx, y));
    p.drawLine(QPointF(x, y), QPointF(x, y + 6 * dy));
  }
  p.setPen(Pen(kRed, 1));
  p.drawLine(QPointF(12, 8), QPointF(12, 16));
  p.drawLine(QPointF(8, 12), QPointF(16, 12));
}

void Picture(QPainter& p) {
  p.setPen(Pen(kInk));
  p.setBrush(QColor(150, 200, 255));
  p.drawRect(QRectF(2, 4, 20, 16));
  p.setBrush(kGreen);
  p.drawPolygon(QPolygonF({{2, 20}, {9, 11}, {14, 16}, {17, 13}, {22, 20}}));
  p.setBrush(kYellow);
  p.drawEllipse(QPointF(17, 8), 2, 2);
}

void Letter(QPainter& p) {
  // Where this font is not installed, Qt substitutes another.
  QFont font(QStringLiteral("IPAGothic"));
  font.setPixelSize(20);
  font.setBold(true);
  p.setFont(font);
  p.setPen(kInk);
  p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("A"));
}

void Line(QPainter& p) {
  p.setPen(Pen(kInk, 2));
  p.drawLine(QPointF(3, 20), QPointF(21, 4));
}

void Rectangle(QPainter& p) {
  p.setPen(Pen(kInk, 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(3, 5, 18, 14));
}

void RoundRectangle(QPainter& p) {
  p.setPen(Pen(kInk, 2));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(3, 5, 18, 14), 5, 5);
}

void Ellipse(QPainter& p) {
  p.setPen(Pen(kInk, 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(3, 5, 18, 14));
}

void SheetStack(QPainter& p) {
  // Painted from back to front, each sheet 3 units further left and 2 lower than the one before.
  // The blue lines come last and lie on the front sheet.
  Sheet(p, QRectF(8, 2, 13, 16));
  Sheet(p, QRectF(5, 4, 13, 16));
  Sheet(p, QRectF(2, 6, 13, 16));
  p.setPen(Pen(kBlue, 1));
  for (qreal y : {11.0, 14.0, 17.0}) p.drawLine(QPointF(4, y), QPointF(12, y));
}

void NotebookWithPencils(QPainter& p) {
  p.setPen(Pen(kInk));
  p.setBrush(QColor(90, 150, 220));
  p.drawRect(QRectF(3, 3, 13, 18));
  p.setBrush(kPaper);
  p.drawRect(QRectF(5, 5, 9, 14));
  p.setPen(Pen(kInk, 1));
  for (qreal y : {8.0, 11.0, 14.0}) p.drawLine(QPointF(6, y), QPointF(13, y));
  // The number is the pencil's left edge. From 17 the body runs to 19.5 and its tip is at (18.25,
  // 22).
  for (auto [x, color] : {std::pair{17.0, kRed}, {20.0, kGreen}}) {
    p.setPen(Pen(kInk, 1));
    p.setBrush(color);
    p.drawPolygon(QPolygonF({{x, 3}, {x + 2.5, 3}, {x + 2.5, 18}, {x + 1.25, 22}, {x, 18}}));
  }
}

void DrawingWithPalette(QPainter& p) {
  Sheet(p, QRectF(2, 2, 15, 19));
  p.setPen(Pen(kBlue, 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(4, 5, 8, 6));
  p.drawRect(QRectF(7, 12, 7, 6));
  p.setPen(Pen(kInk, 1));
  p.setBrush(QColor(220, 180, 120));
  p.drawEllipse(QRectF(11, 12, 12, 10));
  // The comma joins both calls into one statement, so without braces the brush still changes for
  // every dab of paint.
  for (auto [x, y, color] : {std::tuple{14.0, 15.0, kRed}, {17.5, 14.0, kYellow}, {20.0, 16.5, kGreen}})
    p.setBrush(color), p.drawEllipse(QPointF(x, y), 1.3, 1.3);
}

void Printer(QPainter& p) {
  p.setPen(Pen(kInk));
  p.setBrush(kPaper);
  p.drawRect(QRectF(6, 2, 12, 8));
  p.setBrush(kShade);
  // The body covers the lower edge of the sheet going in; the sheet coming out is painted after it
  // and lies in front.
  p.drawRect(QRectF(2, 9, 20, 9));
  p.setBrush(kPaper);
  p.drawRect(QRectF(6, 15, 12, 7));
  p.setBrush(kGreen);
  p.drawEllipse(QPointF(18.5, 12), 1.2, 1.2);
}

void Application(QPainter& p) {
  p.setPen(Pen(kInk));
  p.setBrush(kTeal);
  p.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4);
  Sheet(p, QRectF(5, 4, 12, 16));
  // The marks keep to the corners of the full grid, not to those of the sheet.
  CornerMarks(p);
}

}  // namespace

QIcon ApplicationIcon() {
  QIcon icon;
  // Magenta is the key because Application paints with none of it. With four sizes in the icon, Qt
  // can pick a near one instead of scaling a single picture.
  for (int size : {16, 32, 48, 64}) icon.addPixmap(Paint(QSize(size, size), QColor(255, 0, 255), Application));
  return icon;
}

QPixmap StandardBarPicture(int command) {
  // The lambda is called on the spot, and its stated return type turns both the inner lambda and
  // the plain functions into a Draw. A command not listed gets the question mark, which is also
  // the picture for About.
  Draw draw = [&]() -> Draw {
    switch (command) {
      case kNew: return [](QPainter& p) { Sheet(p, QRectF(4, 2, 15, 20)); };
      case kOpen: return Folder;
      case kSave: return Disk;
      case kCut: return Scissors;
      case kCopy: return Copies;
      case kPaste: return Clipboard;
      default: return Question;
    }
  }();
  return Paint(kStandardCell, QColor(192, 192, 192), draw);
}

// Here a command without a case gets the ellipse, so a new object tool needs its own case to look
// different.
QPixmap ObjectBarPicture(int command) {
  Draw draw = [&]() -> Draw {
    switch (command) {
      case kCornerMarks: return CornerMarks;
      case kInsertImage: return Picture;
      case kToolText: return Letter;
      case kToolLine: return Line;
      case kToolRectangle: return Rectangle;
      case kToolRoundRectangle: return RoundRectangle;
      default: return Ellipse;
    }
  }();
  return Paint(kObjectCell, QColor(192, 192, 192), draw);
}

QPixmap NavigationPicture(Item item, bool large) {
  // An item that is none of the first three gets the printer. The two sizes have different key
  // colours, so colours used in these four pictures must avoid both.
  Draw draw = item == kSheets ? Draw(SheetStack) : item == kNotebook ? Draw(NotebookWithPencils)
                                               : item == kDrawing    ? Draw(DrawingWithPalette)
                                                                     : Draw(Printer);
  return large ? Paint(kLargeItemCell, QColor(0x80, 0x80, 0x80), draw)
               : Paint(kSmallItemCell, QColor(0x80, 0x80, 0x00), draw);
}

}  // namespace bar_pictures
