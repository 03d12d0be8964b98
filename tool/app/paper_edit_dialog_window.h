// The paper edit dialog's window, both forms (dialog 130 with both heads, 161 with one): the
// controls bound to the dialog's logic, the navigation buttons, "終了" and "ｷｬﾝｾﾙ".
#pragma once

#include <QDialog>
#include <map>

#include "papers/paper_edit_dialog.h"

class QAbstractButton;
class QComboBox;
class QCheckBox;
class QLineEdit;

namespace qv::app {

class SpinEdit;

class CEditFormDlg : public QDialog, public qv::papers::EditControls {
  Q_OBJECT
 public:
  CEditFormDlg(qv::papers::PaperTool& tool, qv::papers::PaperListHost& host, QWidget* parent = nullptr);
  qv::papers::PaperEditDialog& logic() { return logic_; }

  // EditControls.
  std::string text(int control) const override;
  int listIndex(int control) const override;
  bool checked(int control) const override;
  void showPaper(const qv::papers::PaperValues& values, const std::string& counter) override;
  void focus(int control) override;

  void accept() override;  // "終了"
  void reject() override;  // "ｷｬﾝｾﾙ", Escape, the title bar's close

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void build();
  QWidget* field(int control);
  QLineEdit* name_ = nullptr;
  QLineEdit* counter_ = nullptr;
  std::map<int, SpinEdit*> spins_;
  std::map<int, QComboBox*> lists_;
  std::map<int, QCheckBox*> checks_;
  qv::papers::PaperTool& tool_;
  qv::papers::PaperEditDialog logic_;
};

// Opens the form of the current printer's model on the tool's current paper, modally.
void RunPaperEditDialog(qv::papers::PaperTool& tool, qv::papers::PaperListHost& host, QWidget* parent);

// The pictures of the navigation buttons, drawn for each caption ("TOPPAPER", …).
QIcon NavigationPicture(int button);

}  // namespace qv::app
