// The version page (319): the driver's name, version and resolution.
#pragma once

#include "ui/widgets/sheet_page_widget.h"

namespace qv::ui {

class VersionPageWidget : public SheetPageWidget {
  Q_OBJECT

 public:
  VersionPageWidget(SheetState& state, QWidget* parent = nullptr);
};

}  // namespace qv::ui
