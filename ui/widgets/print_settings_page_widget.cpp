// The print settings page's controls and what their changes do.
#include "ui/widgets/print_settings_page_widget.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "ui/dialog_texts.h"
#include "ui/sheet_state.h"
#include "ui/strings.h"
#include "ui/widgets/dialog_message_box.h"
#include "ui/widgets/paper_info_dialog_widget.h"
#include "ui/widgets/picture_resources.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/up_down_control.h"

namespace qv::ui {
namespace {

// Lays out the print settings page and keeps its widgets in step with page_, which holds the
// settings. fill() copies page_ into the widgets while filling_ silences the change handlers.
// After that a user's change goes to page_ first, and a true result makes the handler call
// changed(). The picture and the paper contents are drawn from page_, not from the widgets;
// SplitContentsLine divides the contents text into labels and values, and ShowContents sets them
// out in a grid.
QString Text(int control) { return ToQString(DialogText(kDialogPrintSettings, control)); }

// Returns the control in its own type, so that making, naming and storing it fit in one
// expression.
template <class T>
T* Named(T* control, int id) {
  control->setObjectName(QString::number(id));
  return control;
}

// One id serves both: the label's text is looked up under the id of the control it belongs to. As
// its buddy, the control gets the focus when the label's mnemonic is pressed.
QLabel* BuddyLabel(int id, QWidget* control, QWidget* parent) {
  auto* label = new QLabel(Text(id), parent);
  label->setBuddy(control);
  return label;
}

// A paper contents part: its lines in a grid of labels, so that the values line up in one column
// in any font. It takes no focus, and no Tab stops in it.
QWidget* ContentsBox(int id, QWidget* parent) {
  auto* box = Named(new QWidget(parent), id);
  box->setAccessibleName(Text(id));
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(0);
  return box;
}

// One line of a contents text: a label, indented by the spaces it starts with, and its value,
// after a tab or a run of spaces. A heading has no value; an empty line has neither.
struct ContentsLine {
  QString label, value;
  int indent = 0;  // in spaces
};

// Tabs come first: "\tSize\t210\tmm" loses its empty front piece and gives the label "Size" and
// the value "210 mm". Without a tab, a gap of two or more spaces divides the line: "  Size   A4"
// gives indent 2, label "Size" and value "A4".
ContentsLine SplitContentsLine(const QString& line) {
  QStringList pieces = line.split('\t');
  while (!pieces.isEmpty() && pieces.front().isEmpty()) pieces.removeFirst();  // the part's indent
  ContentsLine split;
  // A line that is empty or holds only tabs ends here, with indent 0.
  if (pieces.isEmpty()) return split;
  QString label = pieces.takeFirst();
  QString value = pieces.join(' ').trimmed();
  if (pieces.isEmpty()) {
    // The non-space on either side keeps leading and trailing spaces from counting as the gap;
    // single spaces stay in the label.
    static const QRegularExpression kGap(QStringLiteral("\\S( {2,})\\S"));
    if (const QRegularExpressionMatch gap = kGap.match(label); gap.hasMatch()) {
      // The value is cut first, because the match positions refer to the full text, which the next
      // line shortens.
      value = label.mid(gap.capturedEnd(1)).trimmed();
      label = label.left(gap.capturedStart(1));
    }
  }
  while (split.indent < label.size() && label[split.indent] == ' ') ++split.indent;
  // Trimmed only now, as the indent is counted from the leading spaces.
  split.label = label.trimmed();
  split.value = value;
  return split;
}

// Shows a contents text, one grid row a line; an empty line keeps its row, so that the lines of
// the two parts stay side by side.
void ShowContents(QWidget* box, const QString& text) {
  // The cast is unchecked: pass only boxes made by ContentsBox, which gives them this grid.
  auto* grid = static_cast<QGridLayout*>(box->layout());
  // A layout item does not own its widget, so both are deleted. Deleting the old labels at once
  // also frees the names label0, value0 and so on for the new ones.
  while (QLayoutItem* item = grid->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // Half a full-width character stands for one space, so an indent of 2 is about one such
  // character wide.
  const int space = box->fontMetrics().horizontalAdvance(QStringLiteral("あ")) / 2;
  const QStringList lines = text.split('\n');
  int row = 0;
  for (const QString& line : lines) {
    const ContentsLine split = SplitContentsLine(line);
    // The single space gives an empty line the height of a line of text.
    auto* label = new QLabel(split.label.isEmpty() ? QStringLiteral(" ") : split.label, box);
    label->setObjectName(QStringLiteral("label%1").arg(row));
    label->setIndent(split.indent * space);
    grid->addWidget(label, row, 0);
    if (!split.value.isEmpty()) {
      auto* value = new QLabel(split.value, box);
      value->setObjectName(QStringLiteral("value%1").arg(row));
      value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid->addWidget(value, row, 1);
    }
    ++row;
  }
  grid->setRowStretch(row, 1);
  // Column 2 holds no widget and takes the spare width, so the values stay near their labels.
  grid->setColumnStretch(2, 1);
}

}  // namespace

// Only makes and connects the widgets; the settings arrive with fill(). The signals are connected
// last, so nothing set up during construction reaches the handlers.
PrintSettingsPageWidget::PrintSettingsPageWidget(SheetState& state, QWidget* parent)
    : SheetPageWidget(state, kDialogPrintSettings, parent), page_(state) {
  auto* layout = new QVBoxLayout(this);

  auto* paperGroup = new QGroupBox(Text(-1), this);
  auto* paperGrid = new QGridLayout(paperGroup);
  papers_ = Named(new QComboBox(paperGroup), kControlPaperList);
  papers_->setMinimumContentsLength(22);
  // The width follows the 22 characters above, not the names, so a long paper name does not widen
  // the page.
  papers_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  paperGrid->addWidget(BuddyLabel(kControlPaperList, papers_, paperGroup), 0, 0);
  paperGrid->addWidget(papers_, 0, 1, 1, 2);
  copies_ = Named(new QLineEdit(paperGroup), kControlCopies);
  copies_->setMaxLength(kCopiesMaxChars);
  // An empty text passes too, and the range goes only to the up-down control, so editCopies() can
  // be given an empty text.
  copies_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), copies_));
  copies_->setFixedWidth(56);
  auto* upDown = new UpDownControl(kControlCopiesUpDown, copies_, kCopiesMin, kCopiesMax, paperGroup);
  upDown->setAccessibleName(Text(kControlCopiesUpDown));
  auto* copiesRow = new QHBoxLayout;
  copiesRow->setSpacing(0);
  copiesRow->addWidget(copies_);
  copiesRow->addWidget(upDown);
  copiesRow->addStretch();
  paperGrid->addWidget(BuddyLabel(kControlCopies, copies_, paperGroup), 1, 0);
  paperGrid->addLayout(copiesRow, 1, 1);
  paperGrid->setColumnStretch(2, 1);
  layout->addWidget(paperGroup);

  auto* orientationGroup = new QGroupBox(Text(-2), this);
  auto* orientationGrid = new QGridLayout(orientationGroup);
  picture_ = Named(new QLabel(orientationGroup), kControlOrientationPicture);
  picture_->setAccessibleName(Text(kControlOrientationPicture));
  picture_->setFrameShape(QFrame::Box);
  picture_->setLineWidth(1);
  // The frame takes one pixel on each side, which leaves exactly the picture's size inside.
  picture_->setFixedSize(kPictureWidth + 2, kPictureHeight + 2);
  picture_->setScaledContents(true);
  portrait_ = Named(new QRadioButton(Text(kControlPortrait), orientationGroup), kControlPortrait);
  landscape_ = Named(new QRadioButton(Text(kControlLandscape), orientationGroup), kControlLandscape);
  rotate_ = Named(new QCheckBox(Text(kControlRotate180), orientationGroup), kControlRotate180);
  lock_ = Named(new QCheckBox(Text(kControlOrientationLock), orientationGroup), kControlOrientationLock);
  auto* choices = new QVBoxLayout;
  choices->addWidget(portrait_);
  choices->addWidget(landscape_);
  choices->addSpacing(8);
  choices->addWidget(rotate_);
  choices->addStretch();
  orientationGrid->addWidget(picture_, 0, 0);
  orientationGrid->addLayout(choices, 0, 1);
  orientationGrid->addWidget(lock_, 1, 0, 1, 2);
  orientationGrid->setColumnStretch(1, 1);
  layout->addWidget(orientationGroup);

  auto* contentsGroup = new QGroupBox(Text(-3), this);
  auto* contentsLayout = new QVBoxLayout(contentsGroup);
  auto* contentsRow = new QHBoxLayout;
  contentsLeft_ = ContentsBox(kControlContentsLeft, contentsGroup);
  contentsRight_ = ContentsBox(kControlContentsRight, contentsGroup);
  contentsRow->addWidget(contentsLeft_, 3);
  contentsRow->addWidget(contentsRight_, 2);
  contentsLayout->addLayout(contentsRow);
  paperInfo_ = Named(new QPushButton(Text(kControlPaperInfo), contentsGroup), kControlPaperInfo);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch();
  buttonRow->addWidget(paperInfo_);
  contentsLayout->addLayout(buttonRow);
  layout->addWidget(contentsGroup, 1);

  connect(papers_, &QComboBox::currentIndexChanged, this, [this](int row) {
    // Row -1 means that nothing is selected, so there is no paper to choose.
    if (filling_ || row < 0) return;
    if (page_.choosePaper(row)) changed();
    showContents();
  });
  connect(copies_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!filling_ && page_.editCopies(FromQString(text))) changed();
  });
  // The radio buttons share a parent and so exclude each other: a click on portrait arrives here
  // as on = false, and this one handler serves both.
  connect(landscape_, &QRadioButton::toggled, this, [this](bool on) {
    if (filling_) return;
    if (page_.setLandscape(on)) changed();
    showPicture();
  });
  connect(rotate_, &QCheckBox::toggled, this, [this](bool on) {
    if (filling_) return;
    if (page_.setRotate180(on)) changed();
    showPicture();
  });
  connect(lock_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_ && page_.setOrientationLock(on)) changed();
  });
  connect(paperInfo_, &QPushButton::clicked, this, &PrintSettingsPageWidget::openPaperInformation);
}

void PrintSettingsPageWidget::fill() {
  // Stays set until the widgets hold their values; otherwise clear() and setCurrentIndex() would
  // come back through the handlers as choices of the user.
  filling_ = true;
  page_.fill();
  // fill() runs each time the page becomes active, so without this the names would be added again.
  papers_->clear();
  for (const std::u16string& name : page_.paperNames()) papers_->addItem(ToQString(name));
  papers_->setCurrentIndex(page_.paperRow());
  copies_->setText(ToQString(page_.copiesText()));
  (page_.landscape() ? landscape_ : portrait_)->setChecked(true);
  rotate_->setChecked(page_.rotate180());
  lock_->setChecked(page_.orientationLock());
  paperInfo_->setVisible(PrintSettingsPage::PaperInfoButtonShown(FromQString(window()->windowTitle())));
  filling_ = false;
  // The handlers skipped their redrawing while filling_ was set, so picture and contents are
  // brought up to date here.
  showPicture();
  showContents();
}

void PrintSettingsPageWidget::store() { page_.store(); }

LONG PrintSettingsPageWidget::apply() {
  // This page answers for the whole sheet: applying it makes the sheet's result OK.
  if (state().sheetCallback) state().sheetCallback(state().sheetHandle, CPSFUNC_SET_RESULT, state().pages[0], CPSUI_OK);
  return PSNRET_NOERROR;
}

void PrintSettingsPageWidget::showPicture() { picture_->setPixmap(PictureResource(page_.pictureId())); }

// Takes both parts from one contents() call, so that left and right describe the same settings.
void PrintSettingsPageWidget::showContents() {
  const PaperContents contents = page_.contents();
  ShowContents(contentsLeft_, LabelText(contents.left));
  ShowContents(contentsRight_, LabelText(contents.right));
}

// While the tool is running, a message takes the dialog's place. Otherwise the dialog works on the
// same sheet state as this page; result 1 means OK and counts as a change, and the contents are
// shown again after any result.
void PrintSettingsPageWidget::openPaperInformation() {
  const PrintSettingsPage::PaperInfoForm form = page_.paperInfoForm();
  if (form == PrintSettingsPage::PaperInfoForm::ToolRunning) {
    ShowDialogMessage(this, PrintSettingsPage::ToolRunningMessage());
    return;
  }
  PaperInfoDialogWidget dialog(state(), this);
  if (dialog.exec() == 1) changed();
  showContents();
}

}  // namespace qv::ui
