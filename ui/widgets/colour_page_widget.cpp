// The colour page's controls and how they drive the page logic.
#include "ui/widgets/colour_page_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/graphics/colour_value.h"
#include "ui/dialog_texts.h"
#include "ui/sheet_state.h"
#include "ui/strings.h"
#include "ui/widgets/area_dialog_widget.h"
#include "ui/widgets/choose_colour.h"
#include "ui/widgets/colour_box.h"
#include "ui/widgets/colour_layout_picture.h"
#include "ui/widgets/qt_text.h"

namespace qv::ui {
namespace {

// Builds the colour page's controls and ties them to page_, which decides what each setting means.
// A user action calls a method of page_, and its bool result goes to react(), which redraws the
// controls through refresh() and reports a change if there was one. Controls are registered by id
// in controls_ and colour boxes also in boxes_; refresh() walks both maps, so an unregistered
// control keeps the state it was built with unless it is handled by name.
QString Text(int id) { return LabelText(DialogText(kDialogColourSettings, id)); }

// The one-head form's label of its head row, and its colour box's name.
constexpr int kLabelOneHead = -3;
// This and the value above only look up texts; no control is registered under them.
constexpr int kLabelOneHeadColour = -4;

}  // namespace

ColourPageWidget::ColourPageWidget(SheetState& state, QWidget* parent)
    : SheetPageWidget(state, kDialogColourSettings, parent), page_(state) {
  // Comes before the controls because the constructor already asks page_ for its illustration and
  // whether it has two heads.
  page_.initialise();
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setHorizontalSpacing(8);

  auto* drawTypeLabel = new QLabel(Text(kControlDrawType), this);
  drawType_ = new QComboBox(this);
  drawType_->setObjectName(QString::number(kControlDrawType));
  drawTypeLabel->setBuddy(drawType_);
  auto* reverse = new QCheckBox(Text(kControlHeadReverse), this);
  controls_[kControlHeadReverse] = reverse;
  auto* top = new QHBoxLayout;
  top->addWidget(drawTypeLabel);
  top->addWidget(drawType_, 1);
  top->addWidget(reverse);
  layout->addLayout(top, 0, 0, 1, 4);

  illustration_ = new QLabel(this);
  illustration_->setObjectName(QString::number(kControlIllustration));
  illustration_->setAccessibleName(Text(kControlIllustration));
  // Only the size of this first picture is used, so a default layout will do; refresh() sets the
  // real one. The extra 2 pixels are the frame's one-pixel line on both sides: 300 by 195 gives a
  // label of 302 by 197.
  QPixmap picture = ColourLayoutPicture(page_.illustration(), {});
  illustration_->setFrameStyle(QFrame::Box | QFrame::Plain);
  illustration_->setFixedSize(picture.width() + 2, picture.height() + 2);
  layout->addWidget(illustration_, 1, 0, 1, 4, Qt::AlignHCenter);

  struct HeadRow {
    int label, box, button;
  };
  const HeadRow heads[] = {{kLabelHead1, kControlHead1Box, kControlHead1Colour},
                           {kLabelHead2, kControlHead2Box, kControlHead2Colour}};
  // Rows 0 and 1 hold the draw type and the illustration. The heads take rows 2 and 3, so row is 4
  // after the loop and the Head 1+2 controls go there.
  int row = 2;
  for (const HeadRow& head : heads) {
    auto* label = new QLabel(Text(head.label), this);
    controls_[head.label] = label;
    auto* box = new ColourBox(this);
    box->setObjectName(QString::number(head.box));
    box->setAccessibleName(Text(head.box));
    boxes_[head.box] = box;
    controls_[head.box] = box;
    auto* change = new QPushButton(Text(head.button), this);
    change->setAccessibleName(Text(head.box) + " " + change->text());
    controls_[head.button] = change;
    layout->addWidget(label, row, 0);
    layout->addWidget(box, row, 1);
    layout->addWidget(change, row, 2);
    ++row;
  }
  // The one-head form names its only head's row, which the two-head labels do not.
  auto* oneHeadLabel = new QLabel(Text(kLabelOneHead), this);
  // Shares the grid cell of head 2's label. It is not in controls_, so refresh() never touches it
  // and its visibility is settled once, here.
  layout->addWidget(oneHeadLabel, 3, 0);
  if (page_.twoHead()) {
    oneHeadLabel->hide();
  } else {
    // The one-head form uses head 2's box and button, which get new accessible names here. The box
    // is renamed first because the button's name is built from it.
    boxes_[kControlHead2Box]->setAccessibleName(Text(kLabelOneHeadColour));
    button(kControlHead2Colour)->setAccessibleName(boxes_[kControlHead2Box]->accessibleName() + " " +
                                                    button(kControlHead2Colour)->text());
  }

  auto* swap = new QPushButton(Text(kControlSwap), this);
  controls_[kControlSwap] = swap;
  // Spans rows 2 and 3, so the button sits centred beside the two heads it swaps.
  layout->addWidget(swap, 2, 3, 2, 1, Qt::AlignVCenter | Qt::AlignLeft);

  auto* head12 = new QCheckBox(Text(kControlHead12), this);
  controls_[kControlHead12] = head12;
  auto* head12Box = new ColourBox(this);
  head12Box->setObjectName(QString::number(kControlHead12Box));
  head12Box->setAccessibleName(Text(kControlHead12Box));
  boxes_[kControlHead12Box] = head12Box;
  controls_[kControlHead12Box] = head12Box;
  auto* head12Change = new QPushButton(Text(kControlHead12Colour), this);
  head12Change->setAccessibleName(Text(kControlHead12Box) + " " + head12Change->text());
  controls_[kControlHead12Colour] = head12Change;
  layout->addWidget(head12, row, 0);
  layout->addWidget(head12Box, row, 1);
  layout->addWidget(head12Change, row, 2);
  ++row;

  auto* area = new QCheckBox(Text(kControlAreaPrint), this);
  controls_[kControlAreaPrint] = area;
  auto* areaSettings = new QPushButton(Text(kControlAreaSettings), this);
  controls_[kControlAreaSettings] = areaSettings;
  layout->addWidget(area, row, 0);
  layout->addWidget(areaSettings, row, 2);
  ++row;
  auto* scratch = new QCheckBox(Text(kControlScratch), this);
  controls_[kControlScratch] = scratch;
  layout->addWidget(scratch, row, 0, 1, 3, Qt::AlignLeft);
  layout->setRowStretch(row + 1, 1);
  layout->setColumnStretch(3, 1);

  // Gives the check boxes and buttons their ids as object names; the colour boxes already have
  // theirs and are passed over.
  for (auto& [id, control] : controls_)
    if (control->objectName().isEmpty()) control->setObjectName(QString::number(id));
  // The head labels are in controls_ so that refresh() can show and hide them; the object name the
  // loop just gave them is removed again.
  for (int id : {kLabelHead1, kLabelHead2}) controls_[id]->setObjectName(QString());

  // activated and clicked come from user actions, not from setCurrentIndex() or setChecked(), so
  // refresh() can set the controls without setting off these handlers again.
  connect(drawType_, &QComboBox::activated, this, [this](int index) {
    react(page_.chooseRow(index, checkBox(kControlHeadReverse)->isChecked()));
  });
  connect(reverse, &QCheckBox::clicked, this, [this] { react(page_.toggleHeadReverse()); });
  connect(swap, &QPushButton::clicked, this, [this] { react(page_.swapColours()); });
  connect(head12, &QCheckBox::clicked, this, [this](bool on) { react(page_.setHead12(on)); });
  connect(area, &QCheckBox::clicked, this, [this](bool on) { react(page_.setAreaPrint(on)); });
  connect(scratch, &QCheckBox::clicked, this, [this](bool on) { react(page_.setScratch(on)); });
  connect(button(kControlHead1Colour), &QPushButton::clicked, this, [this] { chooseColour(Head::One); });
  connect(button(kControlHead2Colour), &QPushButton::clicked, this, [this] { chooseColour(Head::Two); });
  connect(head12Change, &QPushButton::clicked, this, [this] { chooseColour(Head::Both); });
  connect(areaSettings, &QPushButton::clicked, this, [this] {
    // Only 1 means the area was accepted; after a cancel the page is neither told nor redrawn.
    if (RunAreaDialog(this->state(), this) == 1) react(page_.areaChosen());
  });
}

// The cast is unchecked, so the id must belong to a control registered as a push button; at()
// throws for an id that was never registered. The same holds for checkBox() and check boxes.
QPushButton* ColourPageWidget::button(int id) { return static_cast<QPushButton*>(controls_.at(id)); }
QCheckBox* ColourPageWidget::checkBox(int id) { return static_cast<QCheckBox*>(controls_.at(id)); }

void ColourPageWidget::fill() {
  // While this is set, react() still redraws but does not report a change, so loading settings
  // does not count as an edit.
  filling_ = true;
  page_.fill();
  drawType_->clear();
  for (std::u16string_view row : page_.rows()) drawType_->addItem(ToQString(row));
  // Must follow the rows: adding the first item to an empty combo box selects it, and refresh()
  // then sets the page's own row.
  refresh();
  filling_ = false;
}

void ColourPageWidget::store() { page_.store(); }

void ColourPageWidget::refresh() {
  drawType_->setCurrentIndex(page_.row());
  for (auto& [id, control] : controls_) {
    ControlState s = page_.control(id);
    control->setVisible(s.visible);
    control->setEnabled(s.enabled);
    // The map mixes labels, boxes, buttons and check boxes; the cast gives null for all but the
    // check boxes, which alone have a checked state.
    if (auto* check = qobject_cast<QCheckBox*>(control)) check->setChecked(s.checked);
  }
  // Read from the palette on every refresh, so the boxes follow a palette change at the next one.
  const COLORREF face = graphics::ValueOfQColor(palette().color(QPalette::Button));
  for (auto& [id, box] : boxes_) box->setFillColour(graphics::QColorOfValue(page_.boxColour(id, face)));
  // The illustration in the colours and draw type chosen (a damaged code is drawn as both heads'
  // chosen colours, as the page takes it).
  const DrawType* drawType = FindDrawType(page_.drawType());
  const DrawType& heads = drawType ? *drawType : kDrawTypes[4];
  ColourLayout layout;
  layout.head1 = heads.head1;
  layout.head2 = heads.head2;
  // These are the heads' colours from colour(), not the box colours above, which page_ works out
  // with the button face as an input.
  layout.colour1 = graphics::QColorOfValue(page_.colour(Head::One));
  layout.colour2 = graphics::QColorOfValue(page_.colour(Head::Two));
  layout.colour12 = graphics::QColorOfValue(page_.colour(Head::Both));
  layout.head12 = page_.control(kControlHead12).checked;
  illustration_->setPixmap(ColourLayoutPicture(page_.illustration(), layout));
}

void ColourPageWidget::react(bool changedSetting) {
  // Runs even when no setting changed: a clicked check box has already toggled itself, and this
  // puts it back to what the page holds.
  refresh();
  if (changedSetting && !filling_) changed();
}

void ColourPageWidget::chooseColour(Head head) {
  // A local copy that the chooser reads and writes through lpCustColors. After OK it goes to the
  // page together with the chosen colour; after a cancel it is dropped and the page's custom
  // colours stay as they were.
  std::array<COLORREF, 16> custom = page_.customColours();
  CHOOSECOLORW choose{};
  choose.lStructSize = sizeof(choose);
  choose.hwndOwner = this;
  choose.rgbResult = page_.colour(head);
  choose.lpCustColors = custom.data();
  choose.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (ChooseColorW(&choose)) react(page_.chooseColour(head, choose.rgbResult, custom));
  else refresh();
}

}  // namespace qv::ui
