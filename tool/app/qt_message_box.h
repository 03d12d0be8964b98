// The tool's questions and messages shown as Qt message boxes over its windows.
#pragma once

#include <QPointer>
#include <QWidget>

#include "papers/message_box.h"

class QtMessageBox : public qv::papers::MessageBox {
 public:
  // Boxes open over owner (the main window once it exists), else over the active window.
  explicit QtMessageBox(QWidget* owner = nullptr) : owner_(owner) {}
  void setOwner(QWidget* owner) { owner_ = owner; }
  qv::papers::Answer show(const std::string& caption, const std::string& text, qv::papers::Buttons buttons,
                          qv::papers::Icon icon) override;

 private:
  QPointer<QWidget> owner_;
};
