// Painting a colour box: the frame, then its inside shrunk by a pixel on every side.
#include "ui/widgets/colour_box.h"

#include <QPainter>

namespace qv::ui {

ColourBox::ColourBox(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setFixedSize(48, 22);
}

void ColourBox::setFillColour(const QColor& colour) {
  if (colour == fill_) return;
  fill_ = colour;
  update();
}

void ColourBox::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.fillRect(contentsRect().adjusted(1, 1, -1, -1), fill_);
}

}  // namespace qv::ui
