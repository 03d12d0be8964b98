// The corner-mark dialog (160): distances from the paper edge, line lengths and widths, and
// the draw method, bound to their working values.
#pragma once

#include <QDialog>

#include <array>

#include "label/editing/corner_mark_dialog_logic.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace qv::papers {
class MessageBox;
}

namespace qv::image {

class UpDownControl;

class CCornerMarkDlg : public QDialog {
  Q_OBJECT
 public:
  CCornerMarkDlg(const CornerMarkSettings& settings, papers::MessageBox& messages, QWidget* parent = nullptr);

  // The values after OK.
  const CornerMarkSettings& settings() const { return settings_; }

  void accept() override;

 private:
  void showEnabling();

  CornerMarkSettings settings_;
  CornerMarkDialogLogic logic_;
  papers::MessageBox& messages_;
  std::array<QLineEdit*, CornerMarkDialogLogic::kRowCount> edits_{};
  std::array<UpDownControl*, CornerMarkDialogLogic::kRowCount> upDowns_{};
  QComboBox* method_ = nullptr;
  QLabel* lineWidthLabel_ = nullptr;
  QGroupBox* lengthGroup_ = nullptr;
  std::vector<QWidget*> crossOnly_;  // enabled only for cross marks
};

}  // namespace qv::image
