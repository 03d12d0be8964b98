// The print dialog and print setup.
#include "label/widgets/print_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/codepage/codepage.h"
#include "platform/spooler/devmode_forms.h"
#include "platform/spooler/spooler.h"
#include "label/editing/editor_texts.h"
#include "label/image_document.h"
#include "label/widgets/label_printing.h"

namespace qv::image {
namespace {

// Lets the user pick a printer, its driver settings and the number of copies, and hands them to
// the shared printing object only on OK. The combo shows converted names, while a parallel list
// keeps the system code page names that the spooler calls need; both use the same index. Settings
// from the driver's dialog wait in chosenSettings_ and are dropped when another printer is picked.
// They are kept in the wide form and converted to and from the ANSI form around the driver call.
constexpr LONG kDialogOk = 1;  // the properties were closed with OK

QString Q(const char* text) { return QString::fromUtf8(text); }
QString FromAnsi(const std::string& ansi) { return QString::fromStdString(WideToUtf8(AnsiToWide(ansi))); }

}  // namespace

CPrintDialog::CPrintDialog(LabelPrinting& printing, Mode mode, QWidget* parent)
    : QDialog(parent), printing_(printing), mode_(mode) {
  setObjectName(QString::number(mode == Mode::Print ? kPrintDialogId : kPrintSetupDialogId));
  setWindowTitle(Q(mode == Mode::Print ? text::kPrintTitle : text::kPrintSetupTitle));

  auto* form = new QFormLayout;
  auto* printerRow = new QHBoxLayout;
  printers_ = new QComboBox;
  printers_->setObjectName(QString::number(kPrinterComboId));
  printers_->setMinimumWidth(220);
  // The store's printers: the tool lists every printer of both models.
  for (const papers::Printer& printer : printing.document().tool().printers()) names_.push_back(printer.name);
  for (const std::string& name : names_) printers_->addItem(FromAnsi(name));
  const auto current = std::find(names_.begin(), names_.end(), printing.currentPrinter());
  // A current printer missing from the list leaves the combo's own first choice.
  if (current != names_.end()) printers_->setCurrentIndex(static_cast<int>(current - names_.begin()));
  auto* properties = new QPushButton(Q(text::kPrinterProperties));
  properties->setObjectName(QString::number(kPropertiesButtonId));
  printerRow->addWidget(printers_, 1);
  printerRow->addWidget(properties);
  auto* printerLabel = new QLabel(Q(text::kPrinterLabel));
  printerLabel->setBuddy(printers_);
  form->addRow(printerLabel, printerRow);
  if (mode == Mode::Print) {
    copies_ = new QSpinBox;
    copies_->setObjectName(QString::number(kCopiesId));
    // The range must come before the value: a spin box starts with 0 to 99, so 150 copies would be
    // cut to 99.
    copies_->setRange(1, 9999);
    copies_->setValue(printing.copies);
    auto* copiesLabel = new QLabel(Q(text::kCopiesLabel));
    copiesLabel->setBuddy(copies_);
    form->addRow(copiesLabel, copies_);
  }
  // Stored settings belong to the current printer, so they are taken over only when that printer
  // is in the list and selected.
  if (current != names_.end()) chosenSettings_ = printing.settings;
  // Connected after the first selection, which would otherwise clear the settings just taken over.
  // Settings are specific to a driver and must not go to another printer.
  connect(printers_, &QComboBox::currentIndexChanged, this, [this] { chosenSettings_.clear(); });
  connect(properties, &QPushButton::clicked, this, &CPrintDialog::showProperties);

  auto* ok = new QPushButton(Q(text::kOk));
  ok->setObjectName("1");
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("キャンセル"));
  cancel->setObjectName("2");
  connect(ok, &QPushButton::clicked, this, &CPrintDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &CPrintDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
}

// The printer's own document properties, from the settings the job would start with.
void CPrintDialog::showProperties() {
  const int index = printers_->currentIndex();
  if (index < 0 || index >= static_cast<int>(names_.size())) return;
  std::string name = names_[static_cast<std::size_t>(index)];
  // A temporary printing object works out the starting settings for the printer shown, so the real
  // one stays untouched until OK.
  LabelPrinting probe(printing_.document(), printing_.messages());
  probe.printerName = name;
  probe.settings = chosenSettings_;
  const std::vector<BYTE> wide = probe.jobSettings();
  std::optional<std::vector<BYTE>> input;
  // Without starting settings the input stays empty and the driver opens its dialog with its own
  // defaults.
  if (!wide.empty()) input = spooler::AnsiFromDevModeW(wide.data(), wide.size());

  HANDLE printer = nullptr;
  PRINTER_DEFAULTSA access{nullptr, nullptr, PRINTER_ACCESS_USE};
  if (!OpenPrinterA(name.c_str(), &printer, &access)) return;
  // With mode 0 the call only returns the bytes needed. The size varies by driver, as private data
  // follows the public structure.
  const LONG size = DocumentPropertiesA(nullptr, printer, name.data(), nullptr, nullptr, 0);
  if (size > 0) {
    std::vector<BYTE> output(static_cast<std::size_t>(size));
    // DM_IN_BUFFER may be set only when there is an input buffer to read.
    const DWORD mode = DM_OUT_BUFFER | DM_PROMPT | (input ? DM_IN_BUFFER : 0);
    const LONG result = DocumentPropertiesA(reinterpret_cast<HWND>(this), printer, name.data(),
                                            reinterpret_cast<DEVMODEA*>(output.data()),
                                            input ? reinterpret_cast<DEVMODEA*>(input->data()) : nullptr, mode);
    // Cancelling the driver's dialog keeps the earlier settings, and so does a result that cannot
    // be converted.
    if (result == kDialogOk) {
      if (auto converted = spooler::WideFromDevModeA(reinterpret_cast<const DEVMODEA*>(output.data())))
        chosenSettings_ = std::move(*converted);
    }
  }
  // Reached on every path once the printer has been opened, so the handle is not leaked.
  ClosePrinter(printer);
}

void CPrintDialog::accept() {
  const int index = printers_->currentIndex();
  // With no printer selected, the earlier name is kept.
  if (index >= 0 && index < static_cast<int>(names_.size())) printing_.printerName = names_[static_cast<std::size_t>(index)];
  printing_.settings = chosenSettings_;
  // The copies box exists only in print mode; print setup leaves the number as it was.
  if (copies_ != nullptr) printing_.copies = copies_->value();
  QDialog::accept();
}

}  // namespace qv::image
