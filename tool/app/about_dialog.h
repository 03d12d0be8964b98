// The about box of the paper settings tool (dialog 100).
#pragma once

#include <QDialog>

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 100;
  explicit AboutDialog(QWidget* parent);
};

// The about box's text with Windows line breaks, as its resource holds it.
extern const char kAboutText[];
