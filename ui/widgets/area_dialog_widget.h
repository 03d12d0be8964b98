// The print area dialog (336), bound to AreaDialog; the colour page opens it.
#pragma once

#include <QDialog>
#include <array>

#include "ui/area_dialog.h"

class QLineEdit;

namespace qv::ui {

class AreaDialogWidget : public QDialog {
  Q_OBJECT

 public:
  // exec() gives 1 after a valid OK, 2 after "ｷｬﾝｾﾙ" (or closing the window).
  AreaDialogWidget(SheetState& state, QWidget* parent = nullptr);
  void reject() override;

 private:
  void okClicked();

  AreaDialog dialog_;
  std::array<QLineEdit*, 4> edits_{};
};

// Runs the dialog over the sheet state, owned by the page; 1 after OK, 2 after cancel.
int RunAreaDialog(SheetState& state, QWidget* owner);

}  // namespace qv::ui
