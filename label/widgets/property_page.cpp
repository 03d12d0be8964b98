// One page of the object property sheet.
#include "label/widgets/property_page.h"

#include <QComboBox>
#include <QLineEdit>

#include "label/widgets/colour_button.h"
#include "label/widgets/colour_popup.h"
#include "papers/message_box.h"
#include "papers/tool_texts.h"

namespace qv::image {

// Carries the behaviour the property pages share: loading on first display, reporting a refused
// value and running the colour popup. activate() calls the derived page's initialise() once, so
// coming back to a page does not reload it over the user's edits. refuse() finds a control by its
// object name, the control id in decimal, so derived pages have to name their controls that way.
PropertyPage::PropertyPage(int dialogId, const char* title, PropertySheetContext& context, QWidget* parent)
    : QWidget(parent), context_(context), title_(QString::fromUtf8(title)) {
  setObjectName(QString::number(dialogId));
  setAccessibleName(title_);
}

void PropertyPage::activate() {
  if (shown_) return;
  shown_ = true;
  initialise();
}

void PropertyPage::refuse(const Refusal& refusal) {
  papers::Warn(context_.messages, papers::ToolString(papers::kStrAppTitle), refusal.message);
  QWidget* control = findChild<QWidget*>(QString::number(refusal.controlId));
  if (control == nullptr) return;
  control->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
  if (auto* combo = qobject_cast<QComboBox*>(control); combo != nullptr && combo->lineEdit() != nullptr) combo->lineEdit()->selectAll();
}

std::optional<std::uint32_t> PropertyPage::chooseColour(ColourButton& button, std::uint32_t colour) {
  ColourChoice& choice = context_.colourChoice;
  // The choice is shared by the whole sheet, so the start colour and the button's screen rectangle
  // are set anew before each popup.
  choice.colour = colour;
  const QPoint topLeft = button.mapToGlobal(QPoint(0, 0));
  choice.buttonLeft = topLeft.x();
  choice.buttonTop = topLeft.y();
  choice.buttonRight = topLeft.x() + button.width();
  choice.buttonBottom = topLeft.y() + button.height();
  CColorPopup popup(choice, this);
  if (popup.exec() != QDialog::Accepted) return std::nullopt;
  return choice.colour;
}

}  // namespace qv::image
