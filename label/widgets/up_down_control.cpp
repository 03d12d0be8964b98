// An up-down control beside an edit.
#include "label/widgets/up_down_control.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace qv::image {

// Stacks two small buttons and reports a click on either through the one stepped signal. It keeps
// no value, so the receiver applies the step and its limits.
UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (auto [button, arrow, name, step] : {std::tuple{up_, Qt::UpArrow, "up", +1}, std::tuple{down_, Qt::DownArrow, "down", -1}}) {
    button->setObjectName(name);
    button->setArrowType(arrow);
    // Holding a button down repeats clicked, and with it stepped, until release.
    button->setAutoRepeat(true);
    button->setFixedSize(16, 11);
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(button);
    const int s = step;
    connect(button, &QToolButton::clicked, this, [this, s] { emit stepped(s); });
  }
}

}  // namespace qv::image
