// Drawing the colour-layout illustrations: the card runs under the heads from left to right,
// each head with its own ribbon; below, the printed card shows each head's colour and, for two
// heads, where both print.
#include "ui/widgets/colour_layout_picture.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include "ui/colour_page.h"

namespace qv::ui {
namespace {

const QColor kInk(40, 40, 48);
const QColor kCard(252, 252, 246);
const QColor kUnused(200, 200, 204);  // a head without ribbon

// How a swatch (box) of one head's part is filled: its colour, spread dots for greyscale, a band
// of hues for every other colour, the bare card when the head does not print.
QBrush PartBrush(HeadPrint print, const QColor& colour, const QRectF& box) {
  switch (print) {
    case HeadPrint::Nothing: return kCard;
    case HeadPrint::Greyscale: return QBrush(colour, Qt::Dense5Pattern);
    case HeadPrint::OtherColours: {
      QLinearGradient hues(box.topLeft(), box.topRight());
      for (int step = 0; step <= 6; ++step) hues.setColorAt(step / 6.0, QColor::fromHsv(step * 60 % 360, 200, 230));
      return hues;
    }
    case HeadPrint::Colour: break;
  }
  return colour;
}

// The ribbon a head carries: the head's colour, none (pale grey) when it does not print.
QColor Ribbon(HeadPrint print, const QColor& colour) { return print == HeadPrint::Nothing ? kUnused : colour; }

void Label(QPainter& p, const QRectF& box, const QString& text, int pixelSize = 11,
           Qt::Alignment alignment = Qt::AlignCenter) {
  QFont font("IPAPGothic");
  font.setPixelSize(pixelSize);
  p.setFont(font);
  p.setPen(kInk);
  p.drawText(box, alignment, text);
}

// One head at x over the feed path at y, with its ribbon running from a supply roll to a
// take-up roll above it.
void Head(QPainter& p, qreal x, qreal y, const QColor& ribbon, const QString& name) {
  p.setPen(QPen(ribbon, 3));
  p.setBrush(Qt::NoBrush);
  QPainterPath band;
  band.moveTo(x - 26, y - 40);
  band.lineTo(x - 6, y - 2);
  band.lineTo(x + 6, y - 2);
  band.lineTo(x + 26, y - 40);
  p.drawPath(band);
  p.setPen(QPen(kInk, 1));
  p.setBrush(ribbon);
  p.drawEllipse(QPointF(x - 26, y - 44), 11, 11);
  p.drawEllipse(QPointF(x + 26, y - 44), 9, 9);
  p.setBrush(kInk);
  QPolygonF block;
  block << QPointF(x - 12, y - 22) << QPointF(x + 12, y - 22) << QPointF(x + 6, y - 3) << QPointF(x - 6, y - 3);
  p.drawPolygon(block);
  Label(p, QRectF(x - 40, y - 72, 80, 14), name);
}

void FeedPath(QPainter& p, qreal y, qreal from, qreal to) {
  p.setPen(QPen(QColor(120, 120, 130), 2));
  p.drawLine(QPointF(from, y), QPointF(to, y));
  QPolygonF arrow;
  arrow << QPointF(to, y - 5) << QPointF(to + 9, y) << QPointF(to, y + 5);
  p.setBrush(QColor(120, 120, 130));
  p.setPen(Qt::NoPen);
  p.drawPolygon(arrow);
  p.setPen(QPen(kInk, 1));
  p.setBrush(kCard);
  p.drawRect(QRectF(from + 4, y - 2, 36, 4));  // the card entering
}

void Swatch(QPainter& p, const QRectF& box, const QBrush& brush, const QString& text) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kCard);
  p.drawRect(box);
  p.setBrush(brush);
  p.drawRect(box);
  Label(p, QRectF(box.right() + 8, box.top() - 2, 120, box.height() + 4), text, 11, Qt::AlignLeft | Qt::AlignVCenter);
}

QPixmap TwoHeads(const ColourLayout& layout) {
  const QColor ribbon1 = Ribbon(layout.head1, layout.colour1), ribbon2 = Ribbon(layout.head2, layout.colour2);
  QPixmap pixmap(300, 195);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  FeedPath(p, 88, 8, 280);
  Head(p, 110, 86, ribbon1, QString::fromUtf8("ﾍｯﾄﾞ1"));
  Head(p, 205, 86, ribbon2, QString::fromUtf8("ﾍｯﾄﾞ2"));
  // The printed card: each head's colour and where both print over each other.
  const QRectF card(14, 104, 272, 84);
  p.setPen(QPen(kInk, 1));
  p.setBrush(kCard);
  p.drawRoundedRect(card, 6, 6);
  const QRectF swatch1(28, 114, 40, 16), swatch2(28, 138, 40, 16);
  Swatch(p, swatch1, PartBrush(layout.head1, layout.colour1, swatch1), QString::fromUtf8("ﾍｯﾄﾞ1 の色"));
  Swatch(p, swatch2, PartBrush(layout.head2, layout.colour2, swatch2), QString::fromUtf8("ﾍｯﾄﾞ2 の色"));
  // Where both print: their own Head 1+2 colour, else one over the other.
  QRectF both(28, 162, 40, 16);
  p.setBrush(kCard);
  p.drawRect(both);
  if (layout.head1 != HeadPrint::Nothing && layout.head2 != HeadPrint::Nothing) {
    if (layout.head12) {
      p.setBrush(layout.colour12);
      p.drawRect(both);
    } else {
      p.setBrush(PartBrush(layout.head1, layout.colour1, both));
      p.drawRect(both);
      p.setBrush(QBrush(layout.head2 == HeadPrint::OtherColours ? kInk : layout.colour2, Qt::BDiagPattern));
      p.drawRect(both);
    }
  }
  Label(p, QRectF(both.right() + 8, both.top() - 2, 140, both.height() + 4), QString::fromUtf8("ﾍｯﾄﾞ1+ﾍｯﾄﾞ2 の色"), 11,
        Qt::AlignLeft | Qt::AlignVCenter);
  // A sample label: text in head 1's colour, a frame in head 2's (each head's part in the other's
  // colour when that head does not print).
  const QColor text = layout.head1 != HeadPrint::Nothing ? ribbon1 : ribbon2;
  const QColor frame = layout.head2 != HeadPrint::Nothing ? ribbon2 : ribbon1;
  p.setPen(QPen(frame, 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(196, 116, 78, 60));
  QFont font("IPAGothic");
  font.setPixelSize(18);
  font.setBold(true);
  p.setFont(font);
  p.setPen(text);
  p.drawText(QRectF(196, 116, 78, 60), Qt::AlignCenter, "ABC");
  return pixmap;
}

QPixmap OneHead(const ColourLayout& layout) {
  const QColor ribbon = layout.colour2;
  const bool grey = layout.head2 == HeadPrint::Greyscale;
  QPixmap pixmap(300, 200);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  FeedPath(p, 90, 8, 280);
  Head(p, 150, 88, ribbon, QString::fromUtf8("ﾍｯﾄﾞ"));
  const QRectF card(14, 108, 272, 84);
  p.setPen(QPen(kInk, 1));
  p.setBrush(kCard);
  p.drawRoundedRect(card, 6, 6);
  // The draw type chosen is filled; the other one stays empty.
  Swatch(p, QRectF(28, 124, 40, 16), grey ? QBrush(kCard) : QBrush(ribbon), QString::fromUtf8("指定色"));
  // Greyscale: the head's dots spread out.
  Swatch(p, QRectF(28, 156, 40, 16), grey ? QBrush(ribbon, Qt::Dense5Pattern) : QBrush(kCard),
         QString::fromUtf8("ｸﾞﾚｰｽｹｰﾙ"));
  p.setPen(QPen(ribbon, 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(196, 120, 78, 60));
  QFont font("IPAGothic");
  font.setPixelSize(18);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRectF(196, 120, 78, 60), Qt::AlignCenter, "ABC");
  return pixmap;
}

}  // namespace

QPixmap ColourLayoutPicture(int id, const ColourLayout& layout) {
  if (id == kPictureTwoHeadLayout) return TwoHeads(layout);
  if (id == kPictureOneHeadLayout) return OneHead(layout);
  return {};
}

}  // namespace qv::ui
