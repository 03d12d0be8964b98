// The paper-information dialog (348 one head, 349 two heads), bound to PaperInfoDialog. While
// it is open it is listed among the top-level windows under its title "用紙情報変更", so the
// paper settings tool is not started over it.
#pragma once

#include <QDialog>
#include <map>
#include <memory>

#include "ui/paper_info_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace qv::windows {
class Window;
}

namespace qv::ui {

class PaperInfoDialogWidget : public QDialog {
  Q_OBJECT

 public:
  // exec() gives 1 after OK, 2 after "ｷｬﾝｾﾙ" (or closing the window).
  PaperInfoDialogWidget(SheetState& state, QWidget* parent = nullptr);
  ~PaperInfoDialogWidget() override;

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  PaperInfoEntries entries() const;
  void okClicked();
  void registerClicked();

  PaperInfoDialog dialog_;
  std::map<int, QLineEdit*> edits_;
  std::map<int, QCheckBox*> checks_;
  std::map<int, QComboBox*> lists_;
  std::unique_ptr<qv::windows::Window> listed_;
};

}  // namespace qv::ui
