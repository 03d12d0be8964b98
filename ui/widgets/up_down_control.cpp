// The up-down control's arrows.
#include "ui/widgets/up_down_control.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/text_format.h"
#include "ui/widgets/qt_text.h"

namespace qv::ui {

// The edit holds the only copy of the number: each arrow click reads it through position() and
// writes the stepped value back. buddy is used unchecked, so it must be non-null and outlive the
// clicks.
UpDownControl::UpDownControl(int id, QLineEdit* buddy, int low, int high, QWidget* parent)
    : QWidget(parent), buddy_(buddy), low_(low), high_(high) {
  setObjectName(QString::number(id));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  up_ = new QToolButton(this);
  down_ = new QToolButton(this);
  up_->setObjectName("up");
  down_->setObjectName("down");
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  // What a screen reader says of the arrows, which have no text.
  up_->setAccessibleName(QString::fromUtf8("値を増やす"));
  down_->setAccessibleName(QString::fromUtf8("値を減らす"));
  for (QToolButton* button : {up_, down_}) {
    button->setFixedSize(16, 11);
    // Holding an arrow down repeats clicked, so step() runs again each time.
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(button);
  }
  connect(up_, &QToolButton::clicked, this, [this] { step(1); });
  connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

int UpDownControl::position() const {
  // Text that yields no number counts as low_.
  const long typed = ParseDialogNumber(FromQString(buddy_->text()), low_ < 0).value_or(low_);
  return static_cast<int>(std::clamp<long>(typed, low_, high_));
}

void UpDownControl::step(int delta) {
  // The typed value is clamped before the step: with a range of 1 to 99, an edit showing 500
  // counts as 99, so down gives 98 and up gives 99.
  const int next = std::clamp(position() + delta, low_, high_);
  buddy_->setText(QString::number(next));
  buddy_->setFocus();
}

}  // namespace qv::ui
