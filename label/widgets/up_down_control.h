// An up-down control beside an edit: two arrow buttons that report a step of +1 or −1.
#pragma once

#include <QWidget>

class QToolButton;

namespace qv::image {

class UpDownControl : public QWidget {
  Q_OBJECT
 public:
  explicit UpDownControl(QWidget* parent = nullptr);
  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }

 signals:
  void stepped(int step);

 private:
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace qv::image
