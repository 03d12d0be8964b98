// The page procedure the driver library hands every page: makes the page's widget at
// WM_INITDIALOG and passes the protocol's messages on to it.
#include <QVBoxLayout>

#include "platform/sheets/sheet_messages.h"
#include "ui/sheet_state.h"
#include "ui/widgets/page_registry.h"
#include "ui/widgets/sheet_page_widget.h"

namespace qv::ui {
namespace {

// The page widget made into a host's page container, or null before WM_INITDIALOG.
SheetPageWidget* PageIn(QWidget* container) {
  return container ? container->findChild<SheetPageWidget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

INT_PTR Initialise(QWidget* container, const PROPSHEETPAGEW* sheetPage) {
  if (!container || !sheetPage) return FALSE;
  auto* state = reinterpret_cast<SheetState*>(sheetPage->lParam);
  if (!SheetStateValid(state)) return FALSE;
  PageFactory factory = FindPageFactory(sheetPage->dialogId);
  if (!factory) return FALSE;
  auto* layout = new QVBoxLayout(container);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(factory(*state, container));
  return TRUE;
}

INT_PTR Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  QWidget* container = qv::sheets::WidgetOf(window);
  if (message == WM_INITDIALOG) return Initialise(container, reinterpret_cast<const PROPSHEETPAGEW*>(lParam));
  SheetPageWidget* page = PageIn(container);
  if (!page) return FALSE;  // nothing before WM_INITDIALOG has stored the state
  if (message == WM_HELP) {
    page->showHelp();
    return TRUE;
  }
  if (message != WM_NOTIFY) return page->message(message, wParam, lParam);
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header) return FALSE;
  switch (header->code) {
    case PSN_SETACTIVE:
      page->fill();
      return 0;
    case PSN_KILLACTIVE:
      page->store();
      return FALSE;  // a page may always be left
    case PSN_APPLY:
      return page->apply();
    case PSN_HELP:
      page->showHelp();
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace
}  // namespace qv::ui

extern "C" INT_PTR QvWidgetPageProcedure(
    HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    return qv::ui::Dispatch(window, message, wParam, lParam);
  } catch (...) {
    return FALSE;
  }
}
