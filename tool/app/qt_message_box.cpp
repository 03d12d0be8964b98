// Message boxes of the tool: application-modal, with the caption and icon asked for.
#include "tool/app/qt_message_box.h"

#include <QApplication>
#include <QMessageBox>

using qv::papers::Answer;
using qv::papers::Buttons;
using qv::papers::Icon;

// Shows one message or question as a Qt box, waits in exec until it is closed, and turns the
// button into an Answer. The box opens over the owner, or over the active window when no owner is
// set or it has been destroyed, which the QPointer notices.
Answer QtMessageBox::show(const std::string& caption, const std::string& text, Buttons buttons, Icon icon) {
  QWidget* parent = owner_ ? owner_.data() : QApplication::activeWindow();
  QMessageBox::Icon shown = icon == Icon::Warning       ? QMessageBox::Warning
                            : icon == Icon::Information ? QMessageBox::Information
                                                        : QMessageBox::Question;
  QMessageBox box(shown, QString::fromStdString(caption),
                  QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                  buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
  box.setWindowModality(Qt::ApplicationModal);
  int result = box.exec();
  if (buttons == Buttons::Ok) return Answer::Ok;
  // Closing the box without choosing counts as No.
  return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}
