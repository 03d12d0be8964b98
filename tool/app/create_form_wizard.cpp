// Pages of the new-paper wizard bound to its logic.
#include "tool/app/create_form_wizard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "tool/app/spin_edit.h"
#include "papers/paper_fields.h"
#include "papers/tool_texts.h"

namespace qv::app {

using namespace qv::papers;

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }
// The stored texts break lines with "\r\n"; the boxes get plain line feeds.
QString Help(int id) {
  return QString::fromStdString(ToolString(id)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The page is the parent and so owns the box. Both pages set the text again in initializePage.
QPlainTextEdit* HelpBox(QWidget* page, int id) {
  auto* help = new QPlainTextEdit(page);
  help->setObjectName(QString::number(kCtlWizardHelp));
  help->setReadOnly(true);
  help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  help->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Japanese lines have no spaces to break at.
  help->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  help->setAccessibleName(U("説明"));
  help->setPlainText(Help(id));
  return help;
}

// The order is that of the size fields, the boxes and the logic's box numbers: 0 and 1 are the
// paper size, 2 to 5 the margins. Changing it in one place would put labels on the wrong boxes.
constexpr const char* kSizeLabels[6] = {"幅：", "長さ：", "上：", "下：", "左：", "右："};
constexpr const char* kPage1Caption = "用紙の作成　－ その１";
constexpr const char* kPage2Caption = "用紙の作成　－ その２";

}  // namespace

// Sized in pixels because the picture and its label rectangles are in fixed pixels too. It starts
// from the application's font, so the application object has to exist.
QFont IllustrationFont() {
  QFont small = QApplication::font();
  small.setPixelSize(10);
  return small;
}

// QRect's right and bottom are the last pixels inside, so the paper spans 35 to 114 across and 25
// to 174 down, and the printable area 50 to 99 and 41 to 158.
PaperIllustrationLayout IllustrationLayout() {
  PaperIllustrationLayout at;
  at.paper = QRect(35, 25, 80, 150);
  // Margins wide enough for a label each, with a pixel of room to either outline.
  at.printable = at.paper.adjusted(15, 16, -15, -16);
  const QRect& paper = at.paper;
  const QRect& printable = at.printable;
  // With the paper from 25 to 174 this is 99, so the side labels run from 92 to 106. The left one
  // spans 37 to 48, between the outlines at 35 and 50.
  const int middle = paper.center().y();
  at.top = QRect(QPoint(paper.left() + 2, paper.top() + 2), QPoint(paper.right() - 2, printable.top() - 2));
  at.bottom = QRect(QPoint(paper.left() + 2, printable.bottom() + 2), QPoint(paper.right() - 2, paper.bottom() - 2));
  at.left = QRect(QPoint(paper.left() + 2, middle - 7), QPoint(printable.left() - 2, middle + 7));
  at.right = QRect(QPoint(printable.right() + 2, middle - 7), QPoint(paper.right() - 2, middle + 7));
  return at;
}

QPixmap PaperIllustration() {
  QPixmap picture(150, 210);
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // The outlines and margin labels take their places from the layout. The dimension lines and the
  // direction arrow have fixed coordinates of their own, so moving the paper means checking those
  // as well.
  const PaperIllustrationLayout at = IllustrationLayout();
  const QRect& paper = at.paper;
  const QRect& printable = at.printable;
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(250, 250, 240));
  p.drawRect(paper);
  p.setBrush(QColor(200, 225, 255));
  p.setPen(QPen(QColor(0, 64, 160), 1, Qt::DashLine));
  p.drawRect(printable);
  p.setFont(IllustrationFont());
  p.setPen(Qt::black);
  // Width above the paper, length beside it.
  p.drawLine(paper.left(), 15, paper.right(), 15);
  p.drawText(QRect(paper.left(), 2, paper.width(), 12), Qt::AlignCenter, U("幅"));
  p.drawLine(125, paper.top(), 125, paper.bottom());
  p.drawText(QRect(128, paper.center().y() - 20, 20, 40), Qt::AlignCenter, U("長\nさ"));
  // The four margins.
  p.drawText(at.top, Qt::AlignCenter, U("上"));
  p.drawText(at.bottom, Qt::AlignCenter, U("下"));
  p.drawText(at.left, Qt::AlignCenter, U("左"));
  p.drawText(at.right, Qt::AlignCenter, U("右"));
  p.drawText(printable, Qt::AlignCenter, U("印刷\n領域"));
  // Print direction: downwards.
  p.setPen(QPen(QColor(160, 0, 0), 2));
  p.drawLine(18, 60, 18, 140);
  // The tip at y = 142 lies just past the shaft's end at 140, with the wings back at 130, so the
  // arrow points down.
  p.drawPolyline(QPolygon({QPoint(12, 130), QPoint(18, 142), QPoint(24, 130)}));
  p.drawText(QRect(0, 148, 36, 26), Qt::AlignCenter, U("印刷\n方向"));
  // Ends painting before the pixmap is handed back.
  p.end();
  return picture;
}

CCreateFormPage1::CCreateFormPage1(NewPaperWizard& logic, QWidget* parent) : QWizardPage(parent), logic_(logic) {
  setObjectName(QString::number(kDlgWizardPage1));
  setTitle(QString());
  auto* layout = new QHBoxLayout(this);
  auto* fields = new QGridLayout;
  name_ = new QLineEdit(this);
  name_->setObjectName(QString::number(kCtlWizardName));
  name_->setMaxLength(kNameMaxBytes);
  name_->setMinimumWidth(220);
  auto* nameLabel = new QLabel(U("用紙名："), this);
  nameLabel->setBuddy(name_);
  type_ = new QComboBox(this);
  type_->setObjectName(QString::number(kCtlWizardType));
  // Entries go in by type number, so the list index is the paper type, and chooseType and next are
  // given it unchanged.
  for (int type = 0; type < kPaperTypeCount; ++type)
    type_->addItem(QString::fromStdString(ToolString(kStrPaperTypeFirst + type)));
  auto* typeLabel = new QLabel(U("用紙の種類："), this);
  typeLabel->setBuddy(type_);
  fields->addWidget(nameLabel, 0, 0);
  fields->addWidget(name_, 0, 1);
  fields->addWidget(typeLabel, 1, 0);
  fields->addWidget(type_, 1, 1);
  fields->setRowStretch(2, 1);
  layout->addLayout(fields);
  help_ = HelpBox(this, kStrWizardHelp1);
  help_->setMinimumSize(300, 260);
  layout->addWidget(help_, 1);
  // The activated signal comes from a choice by the user, not from setting the index in code.
  connect(type_, &QComboBox::activated, this, [this](int index) { logic_.chooseType(index); });
}

void CCreateFormPage1::initializePage() { help_->setPlainText(Help(kStrWizardHelp1)); }

// QWizard calls this on Next, and false keeps the page open. The name is then selected, so typing
// replaces it.
bool CCreateFormPage1::validatePage() {
  if (logic_.next(name_->text().toStdString(), type_->currentIndex())) return true;
  name_->setFocus();
  name_->selectAll();
  return false;
}

CCreateFormPage2::CCreateFormPage2(NewPaperWizard& logic, QWidget* parent) : QWizardPage(parent), logic_(logic) {
  setObjectName(QString::number(kDlgWizardPage2));
  auto* layout = new QVBoxLayout(this);
  auto* upper = new QHBoxLayout;
  auto* groups = new QVBoxLayout;
  const std::vector<SizeField>& fields = NewPaperSizeFields();
  // Fills boxes_ from first on, two fields to a row, with three grid columns per field for label,
  // box and unit. For the margins first is 2, so box 5 has at = 3 and goes to row 1, columns 3 to
  // 5.
  auto addGroup = [&](const char* caption, int first, int count) {
    auto* box = new QGroupBox(U(caption), this);
    auto* grid = new QGridLayout(box);
    for (int k = first; k < first + count; ++k) {
      BoxRange range = WizardBoxRange(k);
      int limit = fields[k].field->maxChars;
      boxes_[k] = new SpinEdit(fields[k].control, range.low, range.high, limit, this);
      auto* label = new QLabel(U(kSizeLabels[k]), this);
      label->setBuddy(boxes_[k]);
      int at = k - first;
      grid->addWidget(label, at / 2, (at % 2) * 3);
      grid->addWidget(boxes_[k], at / 2, (at % 2) * 3 + 1);
      grid->addWidget(new QLabel(QStringLiteral("mm"), this), at / 2, (at % 2) * 3 + 2);
    }
    groups->addWidget(box);
  };
  // The two calls cover boxes 0 to 5 without a gap; initializePage and validatePage use all six
  // unchecked.
  addGroup("用紙サイズ", 0, 2);
  addGroup("余白", 2, 4);
  groups->addStretch(1);
  upper->addLayout(groups, 1);
  auto* illustration = new QLabel(this);
  illustration->setObjectName(QStringLiteral("320"));
  illustration->setPixmap(PaperIllustration());
  illustration->setAccessibleName(U("用紙の図"));
  upper->addWidget(illustration);
  layout->addLayout(upper);
  help_ = HelpBox(this, kStrWizardHelp2);
  help_->setMinimumHeight(150);
  layout->addWidget(help_, 1);
}

// Runs when Next leads here, also after going back, so what was typed on an earlier visit is
// replaced by the logic's values. They are read after enterPage2, so that its effect on them
// shows.
void CCreateFormPage2::initializePage() {
  help_->setPlainText(Help(kStrWizardHelp2));
  logic_.enterPage2();
  for (int k = 0; k < 6; ++k) boxes_[k]->setValue(logic_.boxValue(k));
}

// Hands over the text of the boxes rather than their numbers, leaving the logic to judge what was
// typed.
bool CCreateFormPage2::validatePage() {
  std::array<std::string, 6> texts;
  for (int k = 0; k < 6; ++k) texts[k] = boxes_[k]->text().toStdString();
  // Stays -1 unless finish names a box. With -1 the page stays open and the focus is left where it
  // is.
  int failed = -1;
  if (logic_.finish(texts, &failed)) return true;
  if (failed >= 0) {
    boxes_[failed]->setFocus();
    boxes_[failed]->selectAll();
  }
  return false;
}

// Both pages refer to the one logic_ held here, so what page 1 passes to it is there for page 2.
CCreateFormSheet::CCreateFormSheet(PaperTool& tool, QWidget* parent) : QWizard(parent), logic_(tool) {
  setObjectName(QStringLiteral("CCreateFormSheet"));
  setWindowTitle(QString::fromStdString(ToolString(kStrWizardCaption)));
  setWizardStyle(QWizard::ClassicStyle);
  setOption(QWizard::NoBackButtonOnStartPage, true);
  setOption(QWizard::NoDefaultButton, false);
  // The ids set the order: the wizard starts at the lowest and Next goes to the one above. The
  // caption handler below tests for id 1, so renumbering the pages has to include it.
  setPage(0, new CCreateFormPage1(logic_, this));
  setPage(1, new CCreateFormPage2(logic_, this));
  // The title bar shows the active page's caption.
  connect(this, &QWizard::currentIdChanged, this,
          [this](int id) { setWindowTitle(U(id == 1 ? kPage2Caption : kPage1Caption)); });
  setMinimumSize(680, 480);
  button(QWizard::BackButton)->setObjectName(QStringLiteral("back"));
  button(QWizard::NextButton)->setObjectName(QStringLiteral("next"));
  button(QWizard::FinishButton)->setObjectName(QStringLiteral("finish"));
  button(QWizard::CancelButton)->setObjectName(QStringLiteral("2"));
}

// The sheet lives for this call alone, and exec returns when it closes. Finish gives Accepted only
// after page 2's validatePage has returned true; cancelling gives false.
bool RunNewPaperWizard(PaperTool& tool, QWidget* parent) {
  CCreateFormSheet sheet(tool, parent);
  return sheet.exec() == QDialog::Accepted;
}

}  // namespace qv::app
