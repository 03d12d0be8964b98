// The pen page (151).
#include "label/widgets/pen_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "label/editing/editor_texts.h"
#include "label/properties/property_texts.h"
#include "label/widgets/colour_button.h"
#include "label/widgets/line_style_combo.h"
#include "label/widgets/up_down_control.h"

namespace qv::image {

// Edits an object's pen through a logic object that holds the working values, while the widgets
// only display them and pass on input. Initialising builds that logic from the object's record;
// until then the signal handlers do nothing. Each user change goes to the logic first, then to the
// widgets it affects, and is announced with changed. The sheet calls check and then apply, which
// writes the values to the object.
CPenSet::CPenSet(PropertySheetContext& context, QWidget* parent)
    : PropertyPage(kPenPageId, text::kPenTitle, context, parent),
      style_(new CLineStyleCombo),
      colour_(new ColourButton),
      widthLabel_(new QLabel(QString::fromUtf8(text::kPenWidthLabel))),
      width_(new QLineEdit),
      upDown_(new UpDownControl) {
  auto* grid = new QGridLayout(this);
  auto* styleLabel = new QLabel(QString::fromUtf8(text::kLineStyleLabel));
  style_->setObjectName(QString::number(PenPageLogic::kStyleComboId));
  styleLabel->setBuddy(style_);
  auto* colourLabel = new QLabel(QString::fromUtf8(text::kColourLabel));
  colourLabel->setBuddy(colour_);
  // The ampersand marks the shortcut key in the label and would otherwise be part of the name
  // given to screen readers.
  colour_->setAccessibleName(colourLabel->text().remove('&'));
  widthLabel_->setObjectName(QString::number(PenPageLogic::kWidthLabelId));
  width_->setObjectName(QString::number(PenPageLogic::kWidthEditId));
  width_->setMaxLength(PenPageLogic::kMaxChars);
  width_->setFixedWidth(56);
  widthLabel_->setBuddy(width_);
  upDown_->setObjectName(QString::number(PenPageLogic::kUpDownId));
  upDown_->setAccessibleName(widthLabel_->text().remove('&'));
  grid->addWidget(styleLabel, 0, 0);
  grid->addWidget(style_, 0, 1, 1, 3, Qt::AlignLeft);
  grid->addWidget(colourLabel, 1, 0);
  grid->addWidget(colour_, 1, 1, Qt::AlignLeft);
  auto* widthRow = new QHBoxLayout;
  widthRow->addWidget(width_);
  widthRow->addWidget(upDown_);
  widthRow->addWidget(new QLabel(QString::fromUtf8(text::kMillimetres)));
  widthRow->addStretch(1);
  grid->addWidget(widthLabel_, 2, 0);
  grid->addLayout(widthRow, 2, 1, 1, 3);
  grid->setColumnStretch(4, 1);
  grid->setRowStretch(3, 1);

  connect(style_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Setting the combo from initialise also raises this signal; the index then equals the logic's
    // own, so it does not count as an edit.
    if (!logic_ || index == logic_->styleIndex()) return;
    logic_->chooseStyle(style_->itemData(index).toInt());
    // The chosen style can change the width's text and whether it may be edited, so both are shown
    // again.
    showWidth();
    emit changed();
  });
  connect(colour_, &QAbstractButton::clicked, this, [this] {
    if (!logic_) return;
    // When no colour comes back, the pen stays as it was and the sheet is not marked as changed.
    if (const auto chosen = chooseColour(*colour_, logic_->colour())) {
      logic_->setColour(*chosen);
      colour_->setFill(*chosen);
      emit changed();
    }
  });
  // textEdited fires for typing but not for setText, so showWidth can rewrite the field without
  // coming back here.
  connect(width_, &QLineEdit::textEdited, this, [this](const QString& typed) {
    if (!logic_) return;
    logic_->typed(typed.toStdString());
    emit changed();
  });
  connect(upDown_, &UpDownControl::stepped, this, [this](int step) {
    if (!logic_) return;
    logic_->stepped(step);
    showWidth();
    emit changed();
  });
}

void CPenSet::initialise() {
  // The logic must exist before the combo is set, because the combo's handler compares against it.
  logic_.emplace(context_.record());
  style_->setCurrentIndex(logic_->styleIndex());
  colour_->setFill(logic_->colour());
  showWidth();
}

void CPenSet::showWidth() {
  width_->setText(QString::fromStdString(logic_->widthText()));
  const bool enabled = logic_->widthEnabled();
  // The casts give the list one element type; the three pointers differ and the loop could not
  // deduce it.
  for (QWidget* w : {static_cast<QWidget*>(widthLabel_), static_cast<QWidget*>(width_), static_cast<QWidget*>(upDown_)}) w->setEnabled(enabled);
}

std::optional<Refusal> CPenSet::check() const {
  if (!logic_) return std::nullopt;
  const std::string shown = width_->text().toStdString();
  // Text set by a program raises no textEdited, so the field is compared once more and passed on
  // if it differs. This is why logic_ is mutable.
  if (shown != logic_->widthText()) logic_->typed(shown);
  return logic_->check();
}

bool CPenSet::apply() {
  // Needs an initialised page, as logic_ is not tested here. This step cannot refuse; refusals
  // come from check.
  logic_->apply(context_.view, context_.index);
  return true;
}

}  // namespace qv::image
