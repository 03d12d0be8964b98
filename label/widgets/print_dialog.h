// The print dialog and print setup: the store's printers, the chosen printer's document
// properties and, when printing, the number of copies.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

class QComboBox;
class QSpinBox;

namespace qv::image {

class LabelPrinting;

inline constexpr int kPrintDialogId = 1538;
inline constexpr int kPrintSetupDialogId = 1539;
inline constexpr int kPrinterComboId = 1139;
inline constexpr int kPropertiesButtonId = 1025;
inline constexpr int kCopiesId = 1154;

class CPrintDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Mode { Print,
                    Setup };
  CPrintDialog(LabelPrinting& printing, Mode mode, QWidget* parent = nullptr);

  void accept() override;

 private:
  void showProperties();

  LabelPrinting& printing_;
  Mode mode_;
  QComboBox* printers_ = nullptr;
  QSpinBox* copies_ = nullptr;
  std::vector<std::string> names_;    // system code page, as the combo lists them
  std::vector<BYTE> chosenSettings_;  // from the properties of the printer shown
};

}  // namespace qv::image
