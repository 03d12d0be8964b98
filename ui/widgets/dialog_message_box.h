// Shows a dialog's message in a modal box with an OK button.
#pragma once

class QWidget;

namespace qv::ui {

struct DialogMessage;

void ShowDialogMessage(QWidget* owner, const DialogMessage& message);

}  // namespace qv::ui
