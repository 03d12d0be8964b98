// An up-down control beside a numeric edit: its arrows step the edit's number within a range,
// the way a spin button attached to an edit does; typing into the edit stays free, so values
// out of range reach the dialog's own check and its message.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace qv::ui {

class UpDownControl : public QWidget {
  Q_OBJECT

 public:
  // The object name is the control id; the accessible name is the edit's.
  UpDownControl(int id, QLineEdit* buddy, int low, int high, QWidget* parent = nullptr);

  int position() const;
  void step(int delta);

 private:
  QLineEdit* buddy_;
  int low_;
  int high_;
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace qv::ui
