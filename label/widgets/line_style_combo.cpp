// The pen page's line-style combo.
#include "label/widgets/line_style_combo.h"

#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "label/object_painter.h"
#include "label/properties/pen_page_logic.h"

namespace qv::image {
namespace {

// Draws the pen page's line styles, both in the open list and in the closed combo box, through one
// shared painting function. Each item carries its style index as user data. The delegate reads
// that index for a list row and the combo's paint event reads it for the current item, so the two
// views look alike.
class LineStyleDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool focused = (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) != 0;
    PaintLineStyleItem(*painter, option.rect, index.data(Qt::UserRole).toInt(), focused, option.font);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), kLineStyleItemHeight};
  }
};

}  // namespace

void PaintLineStyleItem(QPainter& painter, const QRect& r, int index, bool focused, const QFont& font) {
  // An index outside the style table paints nothing at all; the combo passes -1 when no item is
  // current.
  if (index < 0 || index >= static_cast<int>(kLineStyles.size())) return;
  painter.save();
  painter.fillRect(r, Qt::white);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QFontMetrics metrics(font);
  // drawText takes the baseline, so the font's ascent is added to keep the label's top 2 pixels
  // below the item's.
  painter.drawText(QPoint(r.left(), r.top() + 2 + metrics.ascent()), QString::fromUtf8(kLineStyles[static_cast<std::size_t>(index)].label));
  if (index != 0) {
    // The line as the label image draws it: one pixel wide, white gaps.
    DrawingObject line;
    line.record.setKind(ObjectKind::Line);
    line.record.setPen({kLineStyles[static_cast<std::size_t>(index)].penStyle, 1, 0, 0});
    line.record.setPenWidth(0.1f);
    const int middle = r.top() + r.height() / 2;
    // QRect::right() is the last pixel inside, hence the + 1: an item at left 0 and 160 wide gets
    // a line from 65 to 160.
    DrawObject(painter, line, {r.left() + kSampleLineStart, middle, r.right() + 1, middle}, DrawTarget::Screen({}));
  }
  if (focused) {
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than its rectangle each way, so 160 by 20 is drawn
    // as 159 by 19 to stay inside the item.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
  }
  painter.restore();
}

CLineStyleCombo::CLineStyleCombo(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new LineStyleDelegate(this));
  // The labels are kept as item texts for readers of the screen; the items draw themselves.
  for (std::size_t i = 0; i < kLineStyles.size(); ++i) addItem(QString::fromUtf8(kLineStyles[i].label), static_cast<int>(i));
  setMinimumWidth(160);
}

void CLineStyleCombo::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  // The style draws only the frame and arrow; the edit field is painted like a list item.
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  PaintLineStyleItem(painter, field, currentIndex() < 0 ? -1 : currentData().toInt(), hasFocus(), font());
}

}  // namespace qv::image
