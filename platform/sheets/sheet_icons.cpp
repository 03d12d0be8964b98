// Drawing the sheet icons: a printer, with a printed page in front for the document sheet.
#include "platform/sheets/sheet_icons.h"

#include <QPainter>
#include <QPixmap>

namespace qv::sheets {
namespace {

QPixmap Draw(int size, bool withPage) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal u = size / 32.0;
  painter.scale(u, u);
  painter.setPen(QPen(QColor(60, 60, 70), 1.2));
  painter.setBrush(QColor(245, 245, 245));
  painter.drawRect(QRectF(9, 3, 14, 10));  // paper in the feed
  painter.setBrush(QColor(120, 130, 150));
  painter.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);  // body
  painter.setBrush(QColor(80, 200, 90));
  painter.drawEllipse(QRectF(23, 14, 3, 3));  // power lamp
  if (withPage) {
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(8, 19, 16, 11));
    painter.setPen(QPen(QColor(40, 90, 200), 1.5));
    painter.drawLine(QPointF(11, 23), QPointF(21, 23));
    painter.setPen(QPen(QColor(210, 50, 50), 1.5));
    painter.drawLine(QPointF(11, 26.5), QPointF(18, 26.5));
  } else {
    painter.setBrush(QColor(70, 75, 90));
    painter.drawRect(QRectF(8, 20, 16, 3));  // output slot
  }
  return pixmap;
}

}  // namespace

QIcon SheetIcon(ULONG_PTR id) {
  QIcon icon;
  for (int size : {16, 32, 48}) icon.addPixmap(Draw(size, id == kDocumentSheetIconId));
  return icon;
}

}  // namespace qv::sheets
