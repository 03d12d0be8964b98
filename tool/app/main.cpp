// qv620pap: the paper settings tool of the QV-610/QV-620 printers.
#include <QApplication>

#include <cstdio>

#include "platform/windows/graphical_display.h"
#include "tool/app/app_startup.h"
#include "tool/app/qt_message_box.h"

int main(int argc, char** argv) {
  // Without a display Qt would end the tool with its own lines and an abort.
  if (const std::optional<std::string> missing = qv::windows::MissingDisplay()) {
    std::fprintf(stderr, "qv620pap: a graphical display is needed (%s)\n", missing->c_str());
    return 1;
  }
  QApplication application(argc, argv);
  PrepareApplication(application);
  QtMessageBox box;
  qv::papers::PaperTool tool(box);
  ToolStart start = StartTool(tool, qv::papers::ParseToolArguments(argc, argv));
  if (start.result == StartResult::ActivatedOther) return 0;
  if (!start.frame) return 1;  // nothing to work on: ends without a message
  box.setOwner(start.frame.get());
  return application.exec();
}
