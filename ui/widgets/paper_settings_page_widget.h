// The paper settings page (320) of the printer's properties: the text and the button that
// starts the paper settings tool.
#pragma once

#include "ui/paper_settings_page.h"
#include "ui/widgets/sheet_page_widget.h"

namespace qv::ui {

class PaperSettingsPageWidget : public SheetPageWidget {
  Q_OBJECT

 public:
  PaperSettingsPageWidget(SheetState& state, QWidget* parent = nullptr);

 private:
  PaperSettingsPage page_;
};

}  // namespace qv::ui
