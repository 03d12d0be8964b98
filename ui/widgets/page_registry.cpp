// The table of page widgets by dialog id.
#include "ui/widgets/page_registry.h"

#include "ui/strings.h"
#include "ui/widgets/colour_page_widget.h"
#include "ui/widgets/paper_settings_page_widget.h"
#include "ui/widgets/print_settings_page_widget.h"
#include "ui/widgets/quality_page_widget.h"
#include "ui/widgets/version_page_widget.h"

namespace qv::ui {
namespace {

// Maps a dialog id to a function that builds the page's widget: FindPageFactory scans kPages and
// returns the matching Make instantiation, which the caller runs with the sheet's state and a
// parent.
template <class Page>
SheetPageWidget* Make(SheetState& state, QWidget* parent) {
  return new Page(state, parent);
}

struct Registration {
  int dialogId;
  PageFactory factory;
};

// A new page needs one row here; the ids must differ, because the search stops at the first match.
constexpr Registration kPages[] = {
    {kDialogPrintSettings, &Make<PrintSettingsPageWidget>},
    {kDialogPrintQuality, &Make<QualityPageWidget>},
    {kDialogColourSettings, &Make<ColourPageWidget>},
    {kDialogVersion, &Make<VersionPageWidget>},
    {kDialogPaperSettings, &Make<PaperSettingsPageWidget>},
};

}  // namespace

PageFactory FindPageFactory(int dialogId) {
  for (const Registration& page : kPages)
    if (page.dialogId == dialogId) return page.factory;
  return nullptr;
}

}  // namespace qv::ui
