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
const QColor kHead1Ribbon(214, 48, 49);  // red ribbon
const QColor kHead2Ribbon(36, 96, 200);  // blue ribbon
const QColor kCard(252, 252, 246);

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

void Swatch(QPainter& p, const QRectF& box, const QColor& colour, const QString& text) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(colour);
  p.drawRect(box);
  Label(p, QRectF(box.right() + 8, box.top() - 2, 120, box.height() + 4), text, 11, Qt::AlignLeft | Qt::AlignVCenter);
}

QPixmap TwoHeads() {
  QPixmap pixmap(300, 195);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  FeedPath(p, 88, 8, 280);
  Head(p, 110, 86, kHead1Ribbon, QString::fromUtf8("ﾍｯﾄﾞ1"));
  Head(p, 205, 86, kHead2Ribbon, QString::fromUtf8("ﾍｯﾄﾞ2"));
  // The printed card: each head's colour and where both print over each other.
  const QRectF card(14, 104, 272, 84);
  p.setPen(QPen(kInk, 1));
  p.setBrush(kCard);
  p.drawRoundedRect(card, 6, 6);
  Swatch(p, QRectF(28, 114, 40, 16), kHead1Ribbon, QString::fromUtf8("ﾍｯﾄﾞ1 の色"));
  Swatch(p, QRectF(28, 138, 40, 16), kHead2Ribbon, QString::fromUtf8("ﾍｯﾄﾞ2 の色"));
  QRectF both(28, 162, 40, 16);
  p.setBrush(kHead1Ribbon);
  p.drawRect(both);
  p.setBrush(QBrush(kHead2Ribbon, Qt::BDiagPattern));
  p.drawRect(both);
  Label(p, QRectF(both.right() + 8, both.top() - 2, 140, both.height() + 4), QString::fromUtf8("ﾍｯﾄﾞ1+ﾍｯﾄﾞ2 の色"), 11,
        Qt::AlignLeft | Qt::AlignVCenter);
  // A sample label: text in head 1's colour, a frame in head 2's.
  p.setPen(QPen(kHead2Ribbon, 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(196, 116, 78, 60));
  QFont font("IPAGothic");
  font.setPixelSize(18);
  font.setBold(true);
  p.setFont(font);
  p.setPen(kHead1Ribbon);
  p.drawText(QRectF(196, 116, 78, 60), Qt::AlignCenter, "ABC");
  return pixmap;
}

QPixmap OneHead() {
  QPixmap pixmap(300, 200);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  FeedPath(p, 90, 8, 280);
  Head(p, 150, 88, kHead2Ribbon, QString::fromUtf8("ﾍｯﾄﾞ"));
  const QRectF card(14, 108, 272, 84);
  p.setPen(QPen(kInk, 1));
  p.setBrush(kCard);
  p.drawRoundedRect(card, 6, 6);
  Swatch(p, QRectF(28, 124, 40, 16), kHead2Ribbon, QString::fromUtf8("指定色"));
  // Greyscale: the head's dots spread out.
  QRectF grey(28, 156, 40, 16);
  p.setBrush(QBrush(kHead2Ribbon, Qt::Dense5Pattern));
  p.drawRect(grey);
  Label(p, QRectF(grey.right() + 8, grey.top() - 2, 120, grey.height() + 4), QString::fromUtf8("ｸﾞﾚｰｽｹｰﾙ"), 11,
        Qt::AlignLeft | Qt::AlignVCenter);
  p.setPen(QPen(kHead2Ribbon, 2));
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

QPixmap ColourLayoutPicture(int id) {
  if (id == kPictureTwoHeadLayout) return TwoHeads();
  if (id == kPictureOneHeadLayout) return OneHead();
  return {};
}

}  // namespace qv::ui
