// The paper-information dialog's controls, laid out per form.
#include "ui/widgets/paper_info_dialog_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <vector>

#include "platform/windows/windows.h"
#include "ui/dialog_texts.h"
#include "ui/widgets/dialog_message_box.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/up_down_control.h"

namespace qv::ui {
namespace {

// How a form groups its controls: a group box (negative label id, 0 for none) holding
// controls two to a row.
struct Group {
  int label;
  std::vector<int> controls;
};

// Any id other than the one-head dialog's gets the two-head layout. The tables are static, so the
// returned reference stays good after the call.
const std::vector<Group>& GroupsOf(int dialogId) {
  static const std::vector<Group> oneHead = {
      {-1, {4075, 4077}},
      {0, {4076}},
      {0, {1002, 1003}},
      {0, {4055}},
      {-2, {4078, 4079}},
  };
  static const std::vector<Group> twoHead = {
      {-1, {4075, 4077, 4076, 4078, 4079, 4080}},
      {-2, {4081, 4082}},
      {0, {1002, 1003}},
      {-3, {4055, 4056}},
      {-4, {4083, 4084, 4085, 4086}},
  };
  return dialogId == kDialogPaperInfoOneHead ? oneHead : twoHead;
}

// The result points into the caller's span and lasts no longer than its data. Null means the logic
// has no such control, and the constructor then leaves the cell empty.
const PaperInfoField* FieldOf(std::span<const PaperInfoField> fields, int control) {
  for (const PaperInfoField& field : fields)
    if (field.control == control) return &field;
  return nullptr;
}

}  // namespace

// Combines GroupsOf(), which gives the layout, with dialog_.fields(), which gives each control's
// kind and limits. Each input widget goes into the map for its kind under its control id; the
// first fill at the end and entries() both walk these maps.
PaperInfoDialogWidget::PaperInfoDialogWidget(SheetState& state, QWidget* parent)
    : QDialog(parent), dialog_(state) {
  const int id = dialog_.dialogId();
  auto text = [id](int control) { return ToQString(DialogText(id, control)); };
  setObjectName(QString::number(id));
  setWindowTitle(text(kDialogCaption));
  setModal(true);

  auto* layout = new QVBoxLayout(this);

  // The paper itself, read-only.
  auto* paper = new QGridLayout;
  const int readOnly[] = {kControlPaperInfoName, kControlPaperInfoType, kControlPaperInfoWidth,
                          kControlPaperInfoLength};
  for (int i = 0; i < 4; ++i) {
    auto* edit = new QLineEdit(ToQString(dialog_.readOnlyText(readOnly[i])), this);
    edit->setObjectName(QString::number(readOnly[i]));
    edit->setReadOnly(true);
    auto* label = new QLabel(text(readOnly[i]), this);
    label->setBuddy(edit);
    // Name and type take rows 0 and 1 over the full width. Width and length share row 2: i = 2
    // starts at column 0 and i = 3 at column 3, each with a label, an edit and its unit.
    const int row = i < 2 ? i : 2, column = i < 2 ? 0 : (i - 2) * 3;
    paper->addWidget(label, row, column);
    if (i < 2) {
      paper->addWidget(edit, row, 1, 1, 5);
    } else {
      edit->setFixedWidth(48);
      paper->addWidget(edit, row, column + 1);
      paper->addWidget(new QLabel("mm", this), row, column + 2);
    }
  }
  paper->setColumnStretch(5, 1);
  layout->addLayout(paper);

  const auto fields = dialog_.fields();
  for (const Group& group : GroupsOf(id)) {
    QWidget* box = this;
    QGridLayout* grid = new QGridLayout;
    if (group.label != 0) {
      auto* groupBox = new QGroupBox(text(group.label), this);
      groupBox->setLayout(grid);
      box = groupBox;
      layout->addWidget(groupBox);
    } else {
      layout->addLayout(grid);
    }
    for (std::size_t i = 0; i < group.controls.size(); ++i) {
      const PaperInfoField* field = FieldOf(fields, group.controls[i]);
      // A skipped control still uses up its index, so the controls after it keep their cells.
      if (!field) continue;
      // Three columns for each control: i = 3 gives row 1, column 3. Labels sit in columns 0 and
      // 3, inputs in 1 and 4.
      const int row = static_cast<int>(i / 2), column = static_cast<int>(i % 2) * 3;
      const QString name = QString::number(field->control);
      switch (field->kind) {
        case PaperInfoKind::Number: {
          auto* edit = new QLineEdit(box);
          edit->setObjectName(name);
          edit->setMaxLength(field->maxChars);
          // The pattern also passes an empty text and a lone "-", and it sets no range; low and
          // high go only to the up-down control.
          edit->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]*"), edit));
          edit->setFixedWidth(52);
          auto* upDown = new UpDownControl(field->upDown, edit, field->low, field->high, box);
          upDown->setAccessibleName(text(field->control));
          auto* label = new QLabel(text(field->control), box);
          label->setBuddy(edit);
          auto* pair = new QHBoxLayout;
          pair->setSpacing(0);
          pair->addWidget(edit);
          pair->addWidget(upDown);
          grid->addWidget(label, row, column, Qt::AlignRight);
          grid->addLayout(pair, row, column + 1);
          edits_[field->control] = edit;
          break;
        }
        case PaperInfoKind::WhiteText:
        case PaperInfoKind::ThinLine: {
          auto* check = new QCheckBox(text(field->control), box);
          check->setObjectName(name);
          // Spans the label and input columns, as a check box carries its own text.
          grid->addWidget(check, row, column, 1, 2);
          checks_[field->control] = check;
          break;
        }
        case PaperInfoKind::Ribbon: {
          auto* list = new QComboBox(box);
          list->setObjectName(name);
          // Items go in the order of RibbonRows(), so the list's current index is the row number
          // that entries() reports.
          for (const std::u16string& row : PaperInfoDialog::RibbonRows(*field)) list->addItem(ToQString(row));
          auto* label = new QLabel(text(field->control), box);
          label->setBuddy(list);
          grid->addWidget(label, row, column, Qt::AlignRight);
          grid->addWidget(list, row, column + 1);
          lists_[field->control] = list;
          break;
        }
      }
    }
    // Column 2 is the gap between the two controls of a row; column 5 lies past the last input and
    // takes the spare width.
    grid->setColumnMinimumWidth(2, 16);
    grid->setColumnStretch(5, 1);
  }

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(text(kControlOk), this);
  ok->setObjectName(QString::number(kControlOk));
  ok->setDefault(true);
  auto* cancel = new QPushButton(text(kControlCancel), this);
  cancel->setObjectName(QString::number(kControlCancel));
  auto* registerButton = new QPushButton(text(kControlPaperInfoRegister), this);
  registerButton->setObjectName(QString::number(kControlPaperInfoRegister));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(registerButton);
  layout->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, &PaperInfoDialogWidget::okClicked);
  connect(cancel, &QPushButton::clicked, this, &PaperInfoDialogWidget::reject);
  connect(registerButton, &QPushButton::clicked, this, &PaperInfoDialogWidget::registerClicked);

  // Filled from the job's paper copy.
  const PaperInfoEntries initial = dialog_.entries();
  // at() throws for a missing key, so the logic's entries must hold a value for each widget made
  // above.
  for (auto& [control, edit] : edits_) edit->setText(ToQString(initial.texts.at(control)));
  for (auto& [control, check] : checks_) check->setChecked(initial.checks.at(control));
  for (auto& [control, list] : lists_) list->setCurrentIndex(initial.rows.at(control));
}

// Defined here because the header only declares Window, and the unique_ptr needs the complete type
// to delete it.
PaperInfoDialogWidget::~PaperInfoDialogWidget() = default;

// QDialog comes here for Escape too, so that also ends with 2 instead of QDialog's usual 0.
void PaperInfoDialogWidget::reject() { done(2); }

void PaperInfoDialogWidget::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Creates the entry only if there is none; hideEvent() drops it, so a dialog shown again is
  // listed again.
  if (!listed_) listed_ = qv::windows::Window::Create(u"#32770", kPaperInfoWindowTitle);
}

void PaperInfoDialogWidget::hideEvent(QHideEvent* event) {
  // Dropped on hiding, not on destruction, so the entry goes as soon as the dialog closes, even
  // while its object still exists.
  listed_.reset();
  QDialog::hideEvent(event);
}

// Collects the widgets into the same structure they were first filled from. Number texts go over
// as typed, without conversion, and a list with nothing selected gives row -1.
PaperInfoEntries PaperInfoDialogWidget::entries() const {
  PaperInfoEntries entries;
  for (auto& [control, edit] : edits_) entries.texts[control] = FromQString(edit->text());
  for (auto& [control, check] : checks_) entries.checks[control] = check->isChecked();
  for (auto& [control, list] : lists_) entries.rows[control] = list->currentIndex();
  return entries;
}

// A message from accept() keeps the dialog open with the entries as typed. Without one it closes
// with 1, which the print settings page takes as a change.
void PaperInfoDialogWidget::okClicked() {
  if (auto message = dialog_.accept(entries())) {
    ShowDialogMessage(this, *message);
    return;
  }
  done(1);
}

// There is no done() here: the dialog stays open whether or not a message comes back.
void PaperInfoDialogWidget::registerClicked() {
  if (auto message = dialog_.registerPaper(entries())) ShowDialogMessage(this, *message);
}

}  // namespace qv::ui
