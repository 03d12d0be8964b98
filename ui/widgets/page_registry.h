// Which widget each page dialog of the driver's sheets is made of.
#pragma once

class QWidget;

namespace qv::ui {

struct SheetState;
class SheetPageWidget;

using PageFactory = SheetPageWidget* (*)(SheetState& state, QWidget* parent);

// The factory for a dialog id; null for a dialog without a widget.
PageFactory FindPageFactory(int dialogId);

}  // namespace qv::ui
