// The print quality page's controls.
#include "ui/widgets/quality_page_widget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "ui/dialog_texts.h"
#include "ui/strings.h"
#include "ui/widgets/qt_text.h"

namespace qv::ui {
namespace {

// Shows the print quality settings as a combo box for each id in ComboIds() and two sliders with
// read-only number fields. page_ holds the values: fill() copies them into the widgets, and a
// user's change goes back through chooseRow(), moveBrightness() or moveContrast(). While fill()
// runs, filling_ keeps the handlers from calling changed().
QString Text(int id) { return LabelText(DialogText(kDialogPrintQuality, id)); }

}  // namespace

QualityPageWidget::QualityPageWidget(SheetState& state, QWidget* parent)
    : SheetPageWidget(state, kDialogPrintQuality, parent), page_(state) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setVerticalSpacing(10);
  int row = 0;
  for (int id : QualityPage::ComboIds()) {
    auto* label = new QLabel(Text(id), this);
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::number(id));
    label->setBuddy(combo);
    combos_[id] = combo;
    layout->addWidget(label, row, 0);
    layout->addWidget(combo, row, 1, 1, 2);
    // activated is sent for the user's choice and not for setCurrentIndex(), so fill() does not
    // set it off.
    connect(combo, &QComboBox::activated, this, [this, id](int index) {
      if (page_.chooseRow(id, index) && !filling_) changed();
    });
    ++row;
  }
  struct Bar {
    int id, valueId;
    QSlider** slider;
    QLineEdit** value;
  };
  // The addresses of the members let one loop make both bars and store them; the connections below
  // need those pointers set.
  const Bar bars[] = {{kControlBrightness, kControlBrightnessValue, &brightness_, &brightnessValue_},
                      {kControlContrast, kControlContrastValue, &contrast_, &contrastValue_}};
  for (const Bar& bar : bars) {
    auto* label = new QLabel(Text(bar.id), this);
    *bar.slider = trackBar(bar.id, bar.valueId, *bar.value);
    label->setBuddy(*bar.slider);
    layout->addWidget(label, row, 0);
    layout->addWidget(*bar.slider, row, 1);
    layout->addWidget(*bar.value, row, 2);
    ++row;
  }
  layout->setRowStretch(row, 1);
  layout->setColumnStretch(1, 1);
  connect(brightness_, &QSlider::valueChanged, this, [this](int position) {
    brightnessValue_->setText(QString::number(position));
    // page_ is told of the position before filling_ is tested, so during fill() only changed() is
    // held back.
    if (page_.moveBrightness(position) && !filling_) changed();
  });
  connect(contrast_, &QSlider::valueChanged, this, [this](int position) {
    contrastValue_->setText(QString::number(position));
    if (page_.moveContrast(position) && !filling_) changed();
  });
}

// Makes a slider and its number field, which comes back through value; the caller puts both into
// the layout.
QSlider* QualityPageWidget::trackBar(int id, int valueId, QLineEdit*& value) {
  auto* slider = new QSlider(Qt::Horizontal, this);
  slider->setObjectName(QString::number(id));
  slider->setRange(kCorrectionMin, kCorrectionMax);
  slider->setSingleStep(kCorrectionLineStep);
  slider->setPageStep(kCorrectionPageStep);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(kCorrectionPageStep * 2);
  slider->setMinimumWidth(200);
  value = new QLineEdit(this);
  value->setObjectName(QString::number(valueId));
  value->setAccessibleName(Text(valueId));
  value->setReadOnly(true);
  value->setAlignment(Qt::AlignRight);
  value->setFixedWidth(48);
  return slider;
}

void QualityPageWidget::fill() {
  filling_ = true;
  page_.fill();
  for (auto& [id, combo] : combos_) {
    combo->clear();
    for (std::u16string_view row : QualityPage::Rows(id)) combo->addItem(ToQString(row));
    combo->setCurrentIndex(page_.row(id));
  }
  brightness_->setValue(page_.brightness());
  contrast_->setValue(page_.contrast());
  // Set here as well, because setValue() sends no signal when the position stays the same, and at
  // a first fill the field would then remain empty.
  brightnessValue_->setText(QString::number(page_.brightness()));
  contrastValue_->setText(QString::number(page_.contrast()));
  filling_ = false;
}

void QualityPageWidget::store() { page_.store(); }

}  // namespace qv::ui
