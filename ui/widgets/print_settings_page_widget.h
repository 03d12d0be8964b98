// The print settings page (318): paper, copies, orientation, the paper contents and the way to
// the paper-information dialog, bound to PrintSettingsPage.
#pragma once

#include "ui/print_settings_page.h"
#include "ui/widgets/sheet_page_widget.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv::ui {

class PrintSettingsPageWidget : public SheetPageWidget {
  Q_OBJECT

 public:
  PrintSettingsPageWidget(SheetState& state, QWidget* parent = nullptr);

  void fill() override;
  void store() override;
  LONG apply() override;
  std::u16string_view helpTopic() const override { return u"::html/help_page_docset.htm"; }

 private:
  void showPicture();
  void showContents();
  void openPaperInformation();

  PrintSettingsPage page_;
  bool filling_ = false;
  QComboBox* papers_;
  QLineEdit* copies_;
  QRadioButton* portrait_;
  QRadioButton* landscape_;
  QCheckBox* rotate_;
  QCheckBox* lock_;
  QLabel* picture_;
  QWidget* contentsLeft_;  // the paper contents, a grid of labels each
  QWidget* contentsRight_;
  QPushButton* paperInfo_;
};

}  // namespace qv::ui
