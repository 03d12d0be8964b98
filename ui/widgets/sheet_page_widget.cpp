// The page widgets' common part.
#include "ui/widgets/sheet_page_widget.h"

#include "platform/sheets/sheet_messages.h"
#include "ui/sheet_state.h"
#include "ui/widgets/help_viewer.h"

namespace qv::ui {

SheetPageWidget::SheetPageWidget(SheetState& state, int dialogId, QWidget* parent)
    : QWidget(parent), state_(state), dialogId_(dialogId) {
  setObjectName(QString::number(dialogId));
}

void SheetPageWidget::showHelp() {
  std::u16string_view topic = helpTopic();
  if (!topic.empty()) ShowHelpTopic(state_.helpFile, topic);
}

void SheetPageWidget::changed() {
  // The host's page container is the widget the sheet knows.
  QWidget* page = parentWidget() ? parentWidget() : this;
  qv::sheets::SendSheetMessage(page, PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
}

}  // namespace qv::ui
