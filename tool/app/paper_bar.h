// The paper bar (dialog 128): printer and paper combo boxes, the paper counter and the
// orientation radio buttons, in the tool-bar area of the main window.
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QRadioButton;

class PaperBar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 128;
  static constexpr int kPrinterCombo = 1000;
  static constexpr int kPaperCombo = 1001;
  static constexpr int kCounter = 1054;
  static constexpr int kPortrait = 1023;
  static constexpr int kLandscape = 1024;

  explicit PaperBar(QWidget* parent);
  QComboBox* printers() const { return printers_; }
  QComboBox* papers() const { return papers_; }
  QLabel* counter() const { return counter_; }
  QRadioButton* portrait() const { return portrait_; }
  QRadioButton* landscape() const { return landscape_; }

 private:
  QComboBox* printers_;
  QComboBox* papers_;
  QLabel* counter_;
  QRadioButton* portrait_;
  QRadioButton* landscape_;
};
