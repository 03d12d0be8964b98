// The corner-mark dialog (160).
#include "label/widgets/corner_mark_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "label/editing/editor_texts.h"
#include "label/widgets/up_down_control.h"
#include "papers/message_box.h"
#include "papers/tool_texts.h"

namespace qv::image {
namespace {

using Logic = CornerMarkDialogLogic;

// Runs a modal form for the corner marks' distances, lengths, widths and draw method. What the
// user types, steps or chooses goes to logic_, which holds the working values and supplies the
// texts shown. showEnabling() then matches the controls to the draw method. On OK accept() brings
// logic_ up to date with the edits and lets it check them against settings_; a refusal keeps the
// dialog open, and otherwise the caller reads settings().
QString Q(const char* text) { return QString::fromUtf8(text); }

}  // namespace

CCornerMarkDlg::CCornerMarkDlg(const CornerMarkSettings& settings, papers::MessageBox& messages, QWidget* parent)
    : QDialog(parent), settings_(settings), logic_(settings), messages_(messages) {
  setObjectName(QString::number(kCornerMarkDialogId));
  setWindowTitle(Q(text::kCornerMarkTitle));

  auto* layout = new QVBoxLayout(this);
  // One row: label, edit, up-down, "mm".
  auto addRow = [&](QGridLayout* grid, int line, Logic::Row row, const char* labelText, QLabel* label = nullptr) {
    const Logic::RowSpec& spec = Logic::Rows()[row];
    // A caller passes its own label when the text changes later, and labelText may then be null.
    // Otherwise the row makes its label from labelText.
    if (label == nullptr) label = new QLabel(Q(labelText));
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::number(spec.editId));
    edit->setMaxLength(spec.maxChars);
    edit->setFixedWidth(56);
    edit->setText(QString::fromStdString(logic_.text(row)));
    label->setBuddy(edit);
    auto* upDown = new UpDownControl;
    upDown->setObjectName(QString::number(spec.upDownId));
    upDown->setAccessibleName(label->text().remove('&'));
    auto* unit = new QLabel(Q(text::kMillimetres));
    grid->addWidget(label, line, 0);
    grid->addWidget(edit, line, 1);
    grid->addWidget(upDown, line, 2);
    grid->addWidget(unit, line, 3);
    edits_[row] = edit;
    upDowns_[row] = upDown;
    // textEdited reports only the user's typing, not setText(), so the texts written back after a
    // step do not come round as input.
    connect(edit, &QLineEdit::textEdited, this, [this, row](const QString& typed) { logic_.typed(row, typed.toStdString()); });
    connect(upDown, &UpDownControl::stepped, this, [this, row](int step) {
      logic_.stepped(row, step);
      // All rows are read back, not just the stepped one, so each edit shows what logic_ holds.
      for (int r = 0; r < Logic::kRowCount; ++r)
        edits_[r]->setText(QString::fromStdString(logic_.text(static_cast<Logic::Row>(r))));
    });
    // The row's widgets go back to the caller, which can then enable and disable them together.
    return std::vector<QWidget*>{label, edit, upDown, unit};
  };
  auto addGroup = [&](const char* title) {
    auto* group = new QGroupBox(Q(title));
    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(4, 1);  // keeps "mm" beside its arrows
    layout->addWidget(group);
    return std::pair{group, grid};
  };

  auto [distanceGroup, distanceGrid] = addGroup(text::kDistanceGroup);
  (void)distanceGroup;
  addRow(distanceGrid, 0, Logic::DistanceX, text::kDistanceX);
  addRow(distanceGrid, 1, Logic::DistanceY, text::kDistanceY);

  auto [lengthGroup, lengthGrid] = addGroup(text::kLengthGroup);
  lengthGroup_ = lengthGroup;
  crossOnly_.push_back(lengthGroup);
  for (QWidget* w : addRow(lengthGrid, 0, Logic::LengthH, text::kLengthH)) crossOnly_.push_back(w);
  for (QWidget* w : addRow(lengthGrid, 1, Logic::LengthV, text::kLengthV)) crossOnly_.push_back(w);

  auto [widthGroup, widthGrid] = addGroup(text::kWidthGroup);
  (void)widthGroup;
  lineWidthLabel_ = new QLabel;
  lineWidthLabel_->setObjectName(QString::number(kLineWidthLabelId));
  // This row stays enabled for both draw methods, and only its label changes. The label is still
  // empty here, so the arrows get their spoken name later, in showEnabling().
  addRow(widthGrid, 0, Logic::WidthH, nullptr, lineWidthLabel_);
  for (QWidget* w : addRow(widthGrid, 1, Logic::WidthV, text::kVerticalLineWidth)) crossOnly_.push_back(w);

  auto* methodRow = new QHBoxLayout;
  auto* methodLabel = new QLabel(Q(text::kDrawMethodLabel));
  method_ = new QComboBox;
  method_->setObjectName(QString::number(kDrawMethodComboId));
  // The index of an item is the draw method's value in logic_, so the order of these two items
  // must match it.
  method_->addItem(Q(text::kDrawMethodCross));
  method_->addItem(Q(text::kDrawMethodRectangle));
  // Set before the signal is connected, so the starting value is not reported as the user's
  // choice.
  method_->setCurrentIndex(logic_.drawMethod());
  methodLabel->setBuddy(method_);
  methodRow->addWidget(methodLabel);
  methodRow->addWidget(method_, 1);
  layout->addLayout(methodRow);
  connect(method_, &QComboBox::currentIndexChanged, this, [this](int index) {
    logic_.chooseDrawMethod(index);
    showEnabling();
  });

  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(Q(text::kOk));
  ok->setObjectName("1");
  ok->setDefault(true);
  auto* cancel = new QPushButton(Q(text::kCancel));
  cancel->setObjectName("2");
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &CCornerMarkDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CCornerMarkDlg::reject);

  // Gives the line-width label its first text and the cross-only controls their first state.
  showEnabling();
}

void CCornerMarkDlg::showEnabling() {
  // Called at the end of construction and after each change of method. It only reads logic_, so
  // calling it again does no harm.
  const bool cross = logic_.crossOnlyControlsEnabled();
  for (QWidget* w : crossOnly_) w->setEnabled(cross);
  lineWidthLabel_->setText(QString::fromStdString(logic_.lineWidthLabel()));
  // The arrows carry a copy of the label's text as their name, which must follow each change of
  // the label.
  upDowns_[Logic::WidthH]->setAccessibleName(lineWidthLabel_->text().remove('&'));
}

void CCornerMarkDlg::accept() {
  // The edits as they read now, also where a program rather than the keyboard set them.
  for (int row = 0; row < Logic::kRowCount; ++row) {
    const std::string shown = edits_[row]->text().toStdString();
    // Only a text that differs from the one in logic_ is passed on, so untouched rows are not
    // treated as typed.
    if (shown != logic_.text(static_cast<Logic::Row>(row))) logic_.typed(static_cast<Logic::Row>(row), shown);
  }
  // A refusal names the row and the message. The edit is focused with its text selected, so the
  // next key replaces the refused value, and QDialog::accept() is not reached.
  if (const auto refusal = logic_.accept(settings_)) {
    papers::Warn(messages_, papers::ToolString(papers::kStrAppTitle), refusal->message);
    QLineEdit* edit = edits_[refusal->row];
    edit->setFocus();
    edit->selectAll();
    return;
  }
  QDialog::accept();
}

}  // namespace qv::image
