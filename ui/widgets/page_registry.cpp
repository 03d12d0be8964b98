// The table of page widgets by dialog id.
#include "ui/widgets/page_registry.h"

#include "ui/strings.h"
#include "ui/widgets/version_page_widget.h"

namespace qv::ui {
namespace {

template <class Page>
SheetPageWidget* Make(SheetState& state, QWidget* parent) {
  return new Page(state, parent);
}

struct Registration {
  int dialogId;
  PageFactory factory;
};

constexpr Registration kPages[] = {
    {kDialogVersion, &Make<VersionPageWidget>},
};

}  // namespace

PageFactory FindPageFactory(int dialogId) {
  for (const Registration& page : kPages)
    if (page.dialogId == dialogId) return page.factory;
  return nullptr;
}

}  // namespace qv::ui
