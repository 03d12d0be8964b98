// An edit box with a spin button attached: any text may be typed (the dialog's exchange judges
// it), and the arrows step the number within the spin range.
#pragma once

#include <QAbstractSpinBox>

namespace qv::app {

class SpinEdit : public QAbstractSpinBox {
  Q_OBJECT
 public:
  SpinEdit(int control, int low, int high, int maxChars, QWidget* parent = nullptr);
  QString text() const;
  void setText(const QString& text);
  // The spin position and the box's text.
  void setValue(int value);
  int low() const { return low_; }
  int high() const { return high_; }
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString&) const override {}

 private:
  int low_;
  int high_;
};

}  // namespace qv::app
