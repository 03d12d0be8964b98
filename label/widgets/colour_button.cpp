// The pages' colour button and its pictures.
#include "label/widgets/colour_button.h"

#include <QPainter>

#include <cstring>

#include "platform/graphics/colour_value.h"

namespace qv::image {
namespace {

// Draws a bevelled push button that carries a colour in its middle. On each repaint pictureName()
// picks a picture from the widget's state, ColourButtonPicture() paints it afresh at the current
// size, and the fill goes on top. fill_ is the only state added to the base button, and setting it
// just schedules a repaint.
const QColor kFace(0xd4, 0xd0, 0xc8);
const QColor kLight(0xff, 0xff, 0xff);
const QColor kShade(0x80, 0x80, 0x80);
const QColor kDark(0x40, 0x40, 0x40);

// A button face with a two-pixel bevel, raised or pressed.
void Bevel(QPainter& p, const QRect& r, bool raised) {
  p.fillRect(r, kFace);
  const QColor outerTopLeft = raised ? kLight : kDark;
  const QColor outerBottomRight = raised ? kDark : kLight;
  const QColor innerBottomRight = raised ? kShade : kFace;
  const QColor innerTopLeft = raised ? kFace : kShade;
  const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
  p.setPen(outerTopLeft);
  // The top and left lines stop one pixel short, so the corners they share with the bottom and
  // right lines take the bottom-right colour. At 48 by 24 the top line ends at x = 46 and the
  // right line fills x = 47.
  p.drawLine(l, t, rr - 1, t);
  p.drawLine(l, t, l, b - 1);
  p.setPen(outerBottomRight);
  p.drawLine(l, b, rr, b);
  p.drawLine(rr, t, rr, b);
  p.setPen(innerTopLeft);
  p.drawLine(l + 1, t + 1, rr - 2, t + 1);
  p.drawLine(l + 1, t + 1, l + 1, b - 2);
  p.setPen(innerBottomRight);
  p.drawLine(l + 1, b - 1, rr - 1, b - 1);
  p.drawLine(rr - 1, t + 1, rr - 1, b - 1);
}

}  // namespace

QPixmap ColourButtonPicture(const char* name, QSize size) {
  QPixmap picture(size);
  QPainter p(&picture);
  const QRect r(QPoint(0, 0), size);
  if (std::strcmp(name, "COLBTNU") == 0) {
    Bevel(p, r, true);
  } else if (std::strcmp(name, "COLBTND") == 0) {
    Bevel(p, r, false);
  } else if (std::strcmp(name, "COLBTNF") == 0) {
    // Raised, with a black outline round it and a dotted focus line just inside the colour.
    Bevel(p, r.adjusted(1, 1, -1, -1), true);
    p.setPen(Qt::black);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the -1.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(r.adjusted(3, 3, -4, -4));
  } else if (std::strcmp(name, "COLBTNX") == 0) {
    p.fillRect(r, kFace);
    p.setPen(kShade);
    p.drawRect(r.adjusted(0, 0, -1, -1));
  } else {
    return {};
  }
  return picture;
}

ColourButton::ColourButton(QWidget* parent) : QAbstractButton(parent) {
  setObjectName(QString::number(kColourButtonId));
  setFocusPolicy(Qt::StrongFocus);
  setFixedSize(sizeHint());
}

void ColourButton::setFill(std::optional<std::uint32_t> colour) {
  fill_ = colour;
  update();
}

const char* ColourButton::pictureName() const {
  // The order decides when several states hold: disabled wins over pressed, and pressed over
  // focused.
  if (!isEnabled()) return "COLBTNX";
  if (isDown()) return "COLBTND";
  if (hasFocus()) return "COLBTNF";
  return "COLBTNU";
}

void ColourButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, ColourButtonPicture(pictureName(), size()));
  // At 48 by 24 the fill is 40 by 16. The focused picture uses pixel 0 for the outline, 1 and 2
  // for the bevel and 3 for the dots, so the fill from 4 inwards covers none of them.
  if (fill_) p.fillRect(rect().adjusted(4, 4, -4, -4), graphics::QColorOfValue(*fill_));
}

}  // namespace qv::image
