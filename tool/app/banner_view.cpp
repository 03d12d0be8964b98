// Painting of the banner.
#include "tool/app/banner_view.h"

#include <QPainter>

CBarView::CBarView(std::function<QString()> text, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
  setObjectName(QStringLiteral("CBarView"));
  setAccessibleName(QStringLiteral("バナー"));
  setMinimumHeight(0);
}

void CBarView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect area = rect();
  painter.fillRect(area, QColor(0xC0, 0xC0, 0xC0));
  area.adjust(3, 3, -3, -3);
  painter.fillRect(area, QColor(0x40, 0x80, 0x80));  // 0x808040 as blue-green-red
  area.adjust(1, 1, -1, -1);
  if (area.height() <= 0) return;
  QFont font = font_;
  font.setPixelSize(area.height());
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.setBackgroundMode(Qt::TransparentMode);
  // Text past the right end is cut at the banner's edge.
  painter.setClipRect(rect());
  QFontMetrics metrics(font);
  painter.drawText(area.topLeft() + QPoint(0, metrics.ascent()), text_());
}
