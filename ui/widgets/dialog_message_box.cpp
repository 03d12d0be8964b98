// The message box of the driver's dialogs.
#include "ui/widgets/dialog_message_box.h"

#include <QMessageBox>

#include "ui/dialog_message.h"
#include "ui/widgets/qt_text.h"

namespace qv::ui {

// Blocks in exec() until the user closes the box; ApplicationModal holds back input to the
// application's other windows, and the message's warning flag only picks the icon.
void ShowDialogMessage(QWidget* owner, const DialogMessage& message) {
  QMessageBox box(message.warning ? QMessageBox::Warning : QMessageBox::NoIcon, ToQString(message.caption),
                  LabelText(message.text), QMessageBox::Ok, owner);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace qv::ui
