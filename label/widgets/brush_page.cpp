// The brush page (152).
#include "label/widgets/brush_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>

#include "platform/graphics/colour_value.h"
#include "label/properties/property_texts.h"
#include "label/widgets/colour_button.h"
#include "label/widgets/property_fonts.h"

namespace qv::image {

// Edits how one object is filled: transparent, or one colour. initialise() reads the context's
// record into logic_, the checkbox and the colour button then change logic_ alone, and apply()
// writes it to the document at the context's index. After each accepted change showState() sets
// button, label and preview from logic_, so these never drift apart. While logic_ is empty, before
// initialise(), both signal handlers return without doing anything.
BrushPreview::BrushPreview(QWidget* parent) : QWidget(parent) {
  setObjectName(QString::number(BrushPageLogic::kPreviewId));
  setAccessibleName(QString::fromUtf8(text::kPreviewName));
  setFixedSize(120, 48);
}

void BrushPreview::display(bool transparent, std::uint32_t colour) {
  transparent_ = transparent;
  colour_ = colour;
  update();
}

void BrushPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!transparent_) {
    p.fillRect(rect(), graphics::QColorOfValue(colour_));
    return;
  }
  p.fillRect(rect(), graphics::QColorOfValue(BrushPageLogic::kTransparentField));
  p.setFont(TransparentPreviewFont());
  p.setPen(Qt::black);
  p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, QString::fromUtf8(text::kTransparentPreview));
}

CBrushSet::CBrushSet(PropertySheetContext& context, QWidget* parent)
    : PropertyPage(kBrushPageId, text::kBrushTitle, context, parent),
      transparent_(new QCheckBox(QString::fromUtf8(text::kTransparent))),
      colourLabel_(new QLabel(QString::fromUtf8(text::kFillColourLabel))),
      colour_(new ColourButton),
      preview_(new BrushPreview) {
  auto* grid = new QGridLayout(this);
  transparent_->setObjectName(QString::number(BrushPageLogic::kTransparentId));
  colourLabel_->setObjectName(QString::number(BrushPageLogic::kColourLabelId));
  colourLabel_->setBuddy(colour_);
  // An & that marks a shortcut letter in the label would otherwise become part of the name a
  // screen reader speaks.
  colour_->setAccessibleName(colourLabel_->text().remove('&'));
  grid->addWidget(transparent_, 0, 0, 1, 2);
  grid->addWidget(colourLabel_, 1, 0);
  grid->addWidget(colour_, 1, 1, Qt::AlignLeft);
  grid->addWidget(preview_, 2, 0, 1, 2, Qt::AlignLeft);
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(3, 1);
  connect(transparent_, &QCheckBox::toggled, this, [this](bool on) {
    // toggled also fires when initialise() sets the box. The value then equals the one in logic_,
    // so opening the page is not reported as a change.
    if (!logic_ || on == logic_->transparent()) return;
    logic_->setTransparent(on);
    showState();
    emit changed();
  });
  connect(colour_, &QAbstractButton::clicked, this, [this] {
    if (!logic_) return;
    if (const auto chosen = chooseColour(*colour_, logic_->colour())) {
      logic_->setColour(*chosen);
      showState();
      emit changed();
    }
  });
}

void CBrushSet::initialise() {
  logic_.emplace(context_.record());
  transparent_->setChecked(logic_->transparent());
  showState();
}

void CBrushSet::showState() {
  colour_->setEnabled(logic_->colourEnabled());
  colourLabel_->setEnabled(logic_->colourEnabled());
  // A transparent brush hands over no colour, which leaves the button's picture bare. The preview
  // still receives the colour but paints its grey field instead.
  colour_->setFill(logic_->transparent() ? std::nullopt : std::optional<std::uint32_t>(logic_->colour()));
  preview_->display(logic_->transparent(), logic_->colour());
}

bool CBrushSet::apply() {
  // Needs initialise() to have run, since logic_ supplies what is written.
  logic_->apply(context_.document(), context_.index);
  return true;
}

}  // namespace qv::image
