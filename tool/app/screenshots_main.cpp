// qv620pap-screenshots DIR: writes pictures of the paper settings tool's main window, with the
// paper list of each model, into DIR (for the documentation). Uses the store the environment
// names (QV620_HOME), like the tool.
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdio>

#include "tool/app/about_dialog.h"
#include "tool/app/app_startup.h"
#include "tool/app/navigation_bar.h"
#include "tool/app/qt_message_box.h"

namespace {
bool Grab(QWidget& window, const QString& path) {
  QApplication::processEvents();
  if (!window.grab().save(path)) {
    std::fprintf(stderr, "qv620pap-screenshots: cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: qv620pap-screenshots DIR\n");
    return 2;
  }
  PrepareApplication(application);
  QDir().mkpath(QString::fromLocal8Bit(argv[1]));
  QString directory = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  QtMessageBox box;
  qv::papers::PaperTool tool(box);
  ToolStart start = StartTool(tool, qv::papers::ParseToolArguments(1, argv));
  if (!start.frame) {
    std::fprintf(stderr, "qv620pap-screenshots: the tool did not start (is another one running?)\n");
    return 1;
  }
  CMainFrame& frame = *start.frame;
  frame.resize(1000, 640);
  bool ok = true;
  // The first printer of each model.
  QStringList grabbed;
  for (int i = 0; i < static_cast<int>(tool.printers().size()); ++i) {
    QString model = tool.printers()[i].model == qv::papers::HeadForm::OneHead ? QStringLiteral("qv610") : QStringLiteral("qv620");
    if (grabbed.contains(model)) continue;
    grabbed << model;
    frame.changePrinter(i);
    ok &= Grab(frame, QStringLiteral("%1/main-window-%2.png").arg(directory, model));
  }
  frame.changePrinter(0);
  QTest::mouseClick(frame.navigationBar()->findChild<QPushButton*>(QStringLiteral("folder0")), Qt::LeftButton);
  ok &= Grab(frame, directory + QStringLiteral("/main-window-printers.png"));
  QTest::mouseClick(frame.navigationBar()->findChild<QPushButton*>(QStringLiteral("folder1")), Qt::LeftButton);
  // The file menu while the paper list is shown: import and export are its commands there.
  frame.updateCommands();
  if (QMenu* file = frame.menuBar()->actions().value(0) ? frame.menuBar()->actions().value(0)->menu() : nullptr) {
    file->adjustSize();
    ok &= Grab(*file, directory + QStringLiteral("/menu-1-paper-list.png"));
  }
  frame.showImageView();
  ok &= Grab(frame, directory + QStringLiteral("/main-window-image.png"));
  frame.updateCommands();
  int menuNumber = 0;
  for (QAction* top : frame.menuBar()->actions())
    if (QMenu* menu = top->menu()) {
      menu->adjustSize();
      ok &= Grab(*menu, QStringLiteral("%1/menu-%2.png").arg(directory).arg(++menuNumber));
    }
  AboutDialog about(&frame);
  about.adjustSize();
  ok &= Grab(about, directory + QStringLiteral("/about-100.png"));
  return ok ? 0 : 1;
}
