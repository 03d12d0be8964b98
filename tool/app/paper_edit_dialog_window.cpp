// Layout and binding of the paper edit dialog's two forms.
#include "tool/app/paper_edit_dialog_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <span>

#include "tool/app/create_form_wizard.h"
#include "tool/app/spin_edit.h"
#include "papers/paper_fields.h"
#include "papers/paper_names.h"
#include "papers/tool_texts.h"

namespace qv::app {

using namespace qv::papers;

namespace {

// Builds the paper edit dialog for a one-head or two-head printer and connects it to the logic
// object that decides what the buttons do. Control numbers tie everything together: they pick the
// texts, the field rule with its range and unit, the widget kind, and the entry in the maps of
// spin boxes, lists and check boxes. The logic reads the widgets through text(), listIndex() and
// checked(), and writes them through showPaper() and focus(). The widgets must therefore exist
// before the logic is opened.
QString U(const char* text) { return QString::fromUtf8(text); }

// The dialog template's texts of a control: its label and its tool tip. A tip that names the
// field's range ends with it, "( low ～ high )", taken from the field's rule.
struct ControlText {
  int control;
  const char* label;
  const char* tip;
  bool tipNamesRange = false;
};

// The texts both forms share.
const ControlText kSharedTexts[] = {
    {1000, "用紙種別：", "用紙種類"},
    {1003, "用紙名：", "用紙名"},
    {1004, "用紙幅：", "用紙幅 ", true},
    {1005, "用紙長：", "用紙長 ", true},
    {1006, "余白上：", "余白上"},
    {1007, "余白下：", "余白下"},
    {1008, "余白左：", "余白左"},
    {1009, "余白右：", "余白右"},
    {1044, "白抜き文字印字", "白抜き文字印字"},
    {1055, "細線強調", "細線強調"},
    {1060, "", "用紙番号 / 総用紙数"},
};

// Labels may repeat, as "ヘッド１：" does for 1001 and 1016; the group box around the row tells them
// apart.
const ControlText kTwoHeadTexts[] = {
    {1001, "ヘッド１：", "ヘッド１リボン種類"},
    {1002, "ヘッド２：", "ヘッド２リボン種類"},
    {1010, "全体縦：", "全体縦位置微調  0.1mm 単位で設定します。　", true},
    {1011, "全体横：", "全体横位置微調  0.1mm 単位で設定します。　", true},
    {1012, "ヘッド１縦：", "ヘッド１縦位置微調  0.01mm 単位で設定します。 ", true},
    {1013, "ヘッド１横：", "ヘッド１横位置微調  0.01mm 単位で設定します。 ", true},
    {1014, "ヘッド２縦：", "ヘッド２縦位置微調  0.01mm 単位で設定します。 ", true},
    {1015, "ヘッド２横：", "ヘッド２横位置微調  0.01mm 単位で設定します。 ", true},
    {1016, "ヘッド１：", "ヘッド１濃度微調"},
    {1017, "ヘッド２：", "ヘッド２濃度微調"},
    {1018, "ヘッド１巻取り側：", "ヘッド１リボン駆動電圧巻取り側微調"},
    {1019, "ヘッド１送り側：", "ヘッド１リボン駆動電圧送り側微調"},
    {1020, "ヘッド２巻取り側：", "ヘッド２リボン駆動電圧巻取り側微調"},
    {1021, "ヘッド２送り側：", "ヘッド２リボン駆動電圧送り側微調"},
};

// The single head uses the numbers that belong to head 2 in the other form: 1002, 1017, 1020 and
// 1021. Code that handles a control number must therefore know the form as well.
const ControlText kOneHeadTexts[] = {
    {1002, "リボン種別", "リボン種類"},
    {1010, "縦：", "位置微調 縦  0.1mm 単位で設定します。　", true},
    {1011, "横：", "位置微調 横  0.1mm 単位で設定します。　", true},
    {1017, "濃度微調", "濃度微調"},
    {1020, "巻取り側：", "リボン駆動電圧巻取り側微調"},
    {1021, "送り側：", "リボン駆動電圧送り側微調"},
};

// The form's own table is searched before the shared one, so an entry there would override a
// shared text. An unknown control gets an empty text, static because a reference to it is
// returned.
const ControlText& TextOf(HeadForm form, int control) {
  const std::span<const ControlText> own = form == HeadForm::TwoHead ? std::span<const ControlText>(kTwoHeadTexts)
                                                                     : std::span<const ControlText>(kOneHeadTexts);
  for (const ControlText& text : own)
    if (text.control == control) return text;
  for (const ControlText& text : kSharedTexts)
    if (text.control == control) return text;
  static const ControlText none{0, "", ""};
  return none;
}

QString TipOf(HeadForm form, int control) {
  const ControlText& text = TextOf(form, control);
  const EditField* field = FindEditField(form, control);
  // A control without a field rule, such as the counter, keeps its plain tip. With a low of -5 and
  // a high of 5, a tip that names its range would end in "( -5 ～ 5 )".
  if (!text.tipNamesRange || !field) return U(text.tip);
  return U(text.tip) + QStringLiteral("( %1 ～ %2 )").arg(field->low).arg(field->high);
}

// The unit after an edit box, that of its field.
QString UnitOf(HeadForm form, int control) {
  const EditField* field = FindEditField(form, control);
  // A missing field counts as having no unit. The empty result makes the row leave out the unit
  // label.
  switch (field ? field->unit : FieldUnit::None) {
    case FieldUnit::Millimetre: return U("mm");
    case FieldUnit::TenthMillimetre: return U("x 0.1 mm");
    case FieldUnit::HundredthMillimetre: return U("x 0.01 mm");
    case FieldUnit::Step:
    case FieldUnit::None: break;
  }
  return {};
}

// The rows of a list, as many as its field's range holds.
QStringList ListItems(HeadForm form, int control) {
  static const char* const kRibbonTypes[] = {"幅広", "幅狭", "幅広ﾒﾀﾘｯｸ", "幅狭ﾒﾀﾘｯｸ", "幅広剥離板", "幅狭剥離板"};
  QStringList items;
  const EditField* field = FindEditField(form, control);
  if (!field) return items;
  // Rows start at 0 and include high, so a high of 5 gives six rows and the row index equals the
  // stored value. showPaper() and listIndex() depend on that, so the names must not be reordered.
  for (int row = 0; row <= field->high; ++row) {
    // Paper type names come from consecutive string ids, one per row; the other lists hold ribbon
    // types, and the size check keeps a larger range from reading past the array.
    if (control == 1000) items << QString::fromStdString(ToolString(kStrPaperTypeFirst + row));
    else if (row < static_cast<int>(std::size(kRibbonTypes))) items << U(kRibbonTypes[row]);
  }
  return items;
}

struct NavigationButton {
  int control;
  const char* caption;
  const char* tip;
};
// The order here is the order on screen. A new entry also needs a case in NavigationPicture() and
// in the click handler in build(); without them its button is blank and does nothing.
constexpr NavigationButton kNavigation[] = {
    {kBtnFirstPaper, "TOPPAPER", "最初の用紙へ移動"},
    {kBtnPreviousPaper, "PREVPAPER", "一つ前の用紙へ戻る"},
    {kBtnNextPaper, "NEXTPAPER", "次の用紙へ進む"},
    {kBtnLastPaper, "BOTTOMPAPER", "最後の用紙へ移動"},
    {kBtnRegister, "ENTRYPAPER", "変更内容を登録する"},
    {kBtnNewPaper, "NEWPAPER", "用紙を新規追加する"},
    {kBtnCopyPaper, "COPYPAPER", "用紙をコピーする"},
    {kBtnDeletePaper, "DELPAPER", "用紙を削除する"},
};

// A sheet outline for the paper buttons' pictures.
void DrawSheet(QPainter& p, QRect r) {
  // Pen and brush stay changed on return, so callers set their own pen before drawing over the
  // sheet.
  p.setPen(QColor(64, 64, 64));
  p.setBrush(Qt::white);
  p.drawRect(r);
}

}  // namespace

QIcon NavigationPicture(int button) {
  // The size matches the icon size set in build(), and the coordinates below are pixels in this
  // square. An unknown button leaves it transparent.
  QPixmap picture(24, 24);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QColor arrow(0, 64, 160);
  // x is the left edge of a triangle 8 wide and 14 high. For the first-paper button, the bar
  // covers x 5 to 7 and the arrow runs from 9 to 17.
  auto triangle = [&](bool left, int x) {
    QPolygon shape = left ? QPolygon({QPoint(x + 8, 5), QPoint(x, 12), QPoint(x + 8, 19)})
                          : QPolygon({QPoint(x, 5), QPoint(x + 8, 12), QPoint(x, 19)});
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    p.drawPolygon(shape);
  };
  switch (button) {
    case kBtnFirstPaper:
      p.fillRect(5, 5, 2, 15, arrow);
      triangle(true, 9);
      break;
    case kBtnPreviousPaper: triangle(true, 8); break;
    case kBtnNextPaper: triangle(false, 8); break;
    case kBtnLastPaper:
      triangle(false, 7);
      p.fillRect(17, 5, 2, 15, arrow);
      break;
    case kBtnRegister:
      // The sheet comes first because its white filling would cover the mark.
      DrawSheet(p, QRect(4, 2, 14, 19));
      p.setPen(QPen(QColor(0, 140, 0), 3));
      p.drawPolyline(QPolygon({QPoint(7, 12), QPoint(11, 17), QPoint(20, 6)}));
      break;
    case kBtnNewPaper:
      DrawSheet(p, QRect(4, 2, 14, 19));
      p.setPen(QPen(QColor(0, 140, 0), 3));
      p.drawLine(15, 14, 15, 22);
      p.drawLine(11, 18, 19, 18);
      break;
    case kBtnCopyPaper:
      DrawSheet(p, QRect(3, 2, 11, 15));
      // Drawn second, so its filling hides the overlapped part of the first sheet and it appears
      // to lie in front.
      DrawSheet(p, QRect(9, 7, 11, 15));
      break;
    case kBtnDeletePaper:
      DrawSheet(p, QRect(4, 2, 14, 19));
      p.setPen(QPen(QColor(200, 0, 0), 3));
      p.drawLine(8, 8, 18, 18);
      p.drawLine(18, 8, 8, 18);
      break;
  }
  // The painter has to let go of the pixmap before the icon copies it.
  p.end();
  return QIcon(picture);
}

// logic_ receives *this while the dialog is still under construction. It is the last member
// declared, so the maps and widget pointers its callbacks use are already initialised, though
// still empty.
CEditFormDlg::CEditFormDlg(PaperTool& tool, PaperListHost& host, QWidget* parent)
    : QDialog(parent),
      tool_(tool),
      logic_(tool, host, *this, [this] { return RunNewPaperWizard(tool_, this); }) {
  setObjectName(QString::number(logic_.dialogId()));
  setWindowTitle(U("用紙"));
  build();
  // Must follow build(): showPaper() and text() dereference name_ and counter_, which are null
  // until then.
  logic_.open();
  name_->setFocus();  // the first field, not the first navigation button
}

void CEditFormDlg::keyPressEvent(QKeyEvent* event) {
  // Enter in a field only ends the typing: it closes nothing and registers nothing. On 終了 or
  // ｷｬﾝｾﾙ it still presses that button.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && !qobject_cast<QAbstractButton*>(focusWidget())) {
    // Stops here because QDialog would answer Enter by clicking the default button, "終了".
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Creates the widget for a control and records it under its number, which is how the reading
// functions and showPaper() find it later. The name box is chosen by number, the rest by the kind
// in the field rule; a field that is neither list nor check becomes a spin box. The result is null
// for a number with no rule.
QWidget* CEditFormDlg::field(int control) {
  HeadForm form = logic_.form();
  const EditField* editField = FindEditField(form, control);
  QWidget* widget = nullptr;
  if (control == kCtlName) {
    name_ = new QLineEdit(this);
    name_->setObjectName(QString::number(control));
    name_->setMaxLength(kNameMaxBytes);
    widget = name_;
  } else if (editField && editField->kind == FieldKind::List) {
    auto* list = new QComboBox(this);
    list->setObjectName(QString::number(control));
    list->addItems(ListItems(form, control));
    lists_[control] = list;
    widget = list;
  } else if (editField && editField->kind == FieldKind::Check) {
    // The check box carries its own label, so its row gets no separate one.
    auto* check = new QCheckBox(U(TextOf(form, control).label), this);
    check->setObjectName(QString::number(control));
    checks_[control] = check;
    widget = check;
  } else if (editField) {
    auto* spin = new SpinEdit(control, editField->low, editField->high, editField->maxChars, this);
    spins_[control] = spin;
    widget = spin;
  }
  if (widget) widget->setToolTip(TipOf(form, control));
  return widget;
}

// Runs once, from the constructor. The form is taken from the logic, and it decides which numbered
// controls exist.
void CEditFormDlg::build() {
  HeadForm form = logic_.form();
  auto* top = new QVBoxLayout(this);

  // Navigation buttons beside the counter.
  auto* navigation = new QHBoxLayout;
  for (const NavigationButton& button : kNavigation) {
    auto* tool = new QToolButton(this);
    tool->setObjectName(QString::number(button.control));
    tool->setIcon(NavigationPicture(button.control));
    tool->setIconSize(QSize(24, 24));
    tool->setToolTip(U(button.tip));
    tool->setAccessibleName(U(button.tip));
    tool->setAutoRaise(false);
    navigation->addWidget(tool);
    PaperEditDialog& logic = logic_;
    int id = button.control;
    // The id is copied because the handler runs long after the loop. The reference is to the
    // member logic_, which lives as long as the dialog.
    connect(tool, &QToolButton::clicked, this, [&logic, id] {
      switch (id) {
        case kBtnFirstPaper: logic.firstPaper(); break;
        case kBtnPreviousPaper: logic.previousPaper(); break;
        case kBtnNextPaper: logic.nextPaper(); break;
        case kBtnLastPaper: logic.lastPaper(); break;
        case kBtnRegister: logic.registerPaper(); break;
        case kBtnNewPaper: logic.newPaper(); break;
        case kBtnCopyPaper: logic.copyPaper(); break;
        case kBtnDeletePaper: logic.deletePaper(); break;
      }
    });
  }
  navigation->addStretch(1);
  counter_ = new QLineEdit(this);
  counter_->setObjectName(QString::number(kCtlCounter));
  counter_->setReadOnly(true);
  counter_->setAlignment(Qt::AlignCenter);
  counter_->setFixedWidth(90);
  counter_->setToolTip(TipOf(form, kCtlCounter));
  // The counter has an empty label, so its tip serves as the accessible name.
  counter_->setAccessibleName(TipOf(form, kCtlCounter));
  navigation->addWidget(counter_);
  top->addLayout(navigation);

  // A labelled row: label (buddy), control, unit.
  auto row = [this, form](QGridLayout* grid, int at, int control, int column = 0) {
    // field() has to come first: it fills checks_, which the test below uses to recognise a check
    // box.
    QWidget* widget = field(control);
    const ControlText& text = TextOf(form, control);
    if (checks_.count(control)) {
      // Spans the three columns that label, control and unit take in other rows.
      grid->addWidget(widget, at, column, 1, 3);
      return;
    }
    auto* label = new QLabel(U(text.label), this);
    label->setBuddy(widget);
    grid->addWidget(label, at, column);
    grid->addWidget(widget, at, column + 1);
    if (QString unit = UnitOf(form, control); !unit.isEmpty()) grid->addWidget(new QLabel(unit, this), at, column + 2);
  };
  auto group = [this](const char* caption) {
    auto* box = new QGroupBox(U(caption), this);
    auto* grid = new QGridLayout(box);
    return std::pair{box, grid};
  };

  auto* paper = new QGridLayout;
  row(paper, 0, kCtlName);
  row(paper, 1, 1000);
  // name_ exists only once the kCtlName row above has been made.
  name_->setMinimumWidth(260);
  top->addLayout(paper);

  auto* columns = new QHBoxLayout;
  auto* sizes = new QGridLayout;
  // The offset turns numbers into grid rows: 1004 goes to row 0 and 1009 to row 5. Row 6 stays
  // empty and takes the spare height.
  for (int control = 1004; control <= 1009; ++control) row(sizes, control - 1004, control);
  sizes->setRowStretch(6, 1);
  columns->addLayout(sizes);

  auto* adjustments = new QVBoxLayout;
  auto [position, positionGrid] = group("位置微調");
  // The whole-sheet pair 1010 and 1011 is in both forms; 1012 to 1015 adjust the two heads
  // separately.
  std::vector<int> positions = form == HeadForm::TwoHead ? std::vector<int>{1010, 1011, 1012, 1013, 1014, 1015}
                                                         : std::vector<int>{1010, 1011};
  for (std::size_t i = 0; i < positions.size(); ++i) row(positionGrid, static_cast<int>(i), positions[i]);
  positionGrid->setRowStretch(static_cast<int>(positions.size()), 1);
  adjustments->addWidget(position);
  columns->addLayout(adjustments);

  auto* heads = new QVBoxLayout;
  if (form == HeadForm::TwoHead) {
    auto [density, densityGrid] = group("濃度微調");
    row(densityGrid, 0, 1016);
    row(densityGrid, 1, 1017);
    heads->addWidget(density);
    auto [ribbon, ribbonGrid] = group("リボン種別");
    row(ribbonGrid, 0, 1001);
    row(ribbonGrid, 1, 1002);
    heads->addWidget(ribbon);
  } else {
    // No group boxes here, as the one-head labels "濃度微調" and "リボン種別" already say what the boxes'
    // captions would.
    auto* single = new QGridLayout;
    row(single, 0, 1017);
    row(single, 1, 1002);
    heads->addLayout(single);
  }
  auto [voltage, voltageGrid] = group("リボン駆動電圧微調");
  std::vector<int> voltages =
      form == HeadForm::TwoHead ? std::vector<int>{1018, 1019, 1020, 1021} : std::vector<int>{1020, 1021};
  for (std::size_t i = 0; i < voltages.size(); ++i) row(voltageGrid, static_cast<int>(i), voltages[i]);
  heads->addWidget(voltage);
  auto* checks = new QGridLayout;
  row(checks, 0, 1044);
  row(checks, 1, 1055);
  heads->addLayout(checks);
  heads->addStretch(1);
  columns->addLayout(heads);
  top->addLayout(columns);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* close = buttons->addButton(U("終了"), QDialogButtonBox::AcceptRole);
  close->setObjectName(QStringLiteral("1"));  // the dialog's OK
  close->setDefault(true);
  QPushButton* cancel = buttons->addButton(U("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("2"));  // the dialog's cancel
  // Goes through the overridden accept(), so the logic can still refuse to close.
  connect(buttons, &QDialogButtonBox::accepted, this, &CEditFormDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CEditFormDlg::reject);
  top->addWidget(buttons);
}

// Returns the text in the box as UTF-8, not a parsed number. A control with no text box gives an
// empty string.
std::string CEditFormDlg::text(int control) const {
  if (control == kCtlName) return name_->text().toStdString();
  if (control == kCtlCounter) return counter_->text().toStdString();
  auto found = spins_.find(control);
  return found == spins_.end() ? std::string() : found->second->text().toStdString();
}

int CEditFormDlg::listIndex(int control) const {
  auto found = lists_.find(control);
  // A list with nothing selected has index -1 and is reported as 0, the same as an unknown
  // control.
  return found == lists_.end() ? 0 : std::max(0, found->second->currentIndex());
}

bool CEditFormDlg::checked(int control) const {
  auto found = checks_.find(control);
  return found != checks_.end() && found->second->isChecked();
}

void CEditFormDlg::showPaper(const PaperValues& values, const std::string& counter) {
  // The stored name is in the ANSI code page and is converted for display, whereas text() hands
  // the name back as UTF-8.
  name_->setText(QString::fromStdString(AnsiToUtf8(values.name)));
  counter_->setText(QString::fromStdString(counter));
  for (const EditField& field : EditFields(logic_.form())) {
    int value = values.*field.value;
    // field() puts a control in one map at most, so at most one of these three lines applies to a
    // field. A value beyond the list's rows clears the selection, which listIndex() then reads as
    // 0.
    if (auto list = lists_.find(field.control); list != lists_.end()) list->second->setCurrentIndex(value);
    if (auto check = checks_.find(field.control); check != checks_.end()) check->second->setChecked(value != 0);
    if (auto spin = spins_.find(field.control); spin != spins_.end()) spin->second->setValue(value);
  }
}

void CEditFormDlg::focus(int control) {
  // Looks the control up by object name, its number as text, and does nothing if there is none.
  QWidget* widget = findChild<QWidget*>(QString::number(control));
  if (!widget) return;
  widget->setFocus();
  // Selecting the content lets the next typing replace it.
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
  if (auto* spin = qobject_cast<SpinEdit*>(widget)) spin->selectAll();
}

void CEditFormDlg::accept() {
  // The dialog stays open when close() returns false.
  if (logic_.close()) QDialog::accept();
}

void CEditFormDlg::reject() {
  // Unlike close(), cancel() has no say in whether the window closes.
  logic_.cancel();
  QDialog::reject();
}

void RunPaperEditDialog(PaperTool& tool, PaperListHost& host, QWidget* parent) {
  // With no papers there is nothing to edit, so no window opens.
  if (tool.paperCount() == 0) return;
  CEditFormDlg dialog(tool, host, parent);
  // Blocks until the dialog closes, so the local object outlives its use.
  dialog.exec();
}

}  // namespace qv::app
