// Edit box with spin button.
#include "tool/app/spin_edit.h"

#include <QLineEdit>
#include <algorithm>

namespace qv::app {

// A number box that leaves typed text unjudged: validate accepts everything, and the low and high
// limits act only when the arrows step the value. setValue and setText write straight to the line
// edit, without clamping.
SpinEdit::SpinEdit(int control, int low, int high, int maxChars, QWidget* parent)
    : QAbstractSpinBox(parent), low_(low), high_(high) {
  setObjectName(QString::number(control));
  lineEdit()->setMaxLength(maxChars);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  setKeyboardTracking(true);
  setAlignment(Qt::AlignRight);
  // Room for the widest text the box accepts, beside its arrows.
  setMinimumWidth(fontMetrics().horizontalAdvance(QString(maxChars + 1, QLatin1Char('0'))) + 34);
}

QString SpinEdit::text() const { return lineEdit()->text(); }
void SpinEdit::setText(const QString& text) { lineEdit()->setText(text); }
void SpinEdit::setValue(int value) { setText(QString::number(value)); }

void SpinEdit::stepBy(int steps) {
  bool ok = false;
  int value = text().trimmed().toInt(&ok);
  // Text that is no number counts as the low limit: with 1 to 10, an empty box stepped up shows 2,
  // and a typed 50 goes to 10.
  if (!ok) value = low_;
  setValue(std::clamp(value + steps, low_, high_));
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const { return StepUpEnabled | StepDownEnabled; }

QValidator::State SpinEdit::validate(QString&, int&) const { return QValidator::Acceptable; }

}  // namespace qv::app
