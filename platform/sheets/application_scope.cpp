// Making, and afterwards removing, the application object of a sheet.
#include "platform/sheets/application_scope.h"

#include <QApplication>
#include <string>

#include "platform/graphics/font_substitution.h"
#include "platform/sheets/application_look.h"
#include "platform/windows/graphical_display.h"

namespace qv::sheets {
namespace {

// Qt ends the process when it finds no platform to show windows on, so ask first.
bool PlatformAvailable() { return !qv::windows::MissingDisplay(); }

// Qt keeps argc and argv for the application's life. The application carries the program's own
// name (the sheets present themselves as "qv620" to the desktop and to screen readers).
int g_argc = 1;
std::string g_programName;
char* g_argv[] = {nullptr, nullptr};

}  // namespace

ApplicationScope::ApplicationScope() {
  if (!QApplication::instance()) {
    if (!PlatformAvailable()) return;
    g_programName = RunningProgramName(QStringLiteral("qv620sheets")).toStdString();
    g_argv[0] = g_programName.data();
    owned_ = std::make_unique<QApplication>(g_argc, g_argv);
    QApplication::setApplicationName(QString::fromStdString(g_programName));
    ApplyApplicationLook(*owned_);
    ready_ = true;
    return;
  } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    return;  // a console application cannot show widgets
  }
  // The caller's application keeps its font; Qt's texts are Japanese while the sheet runs.
  qv::graphics::InstallFontSubstitutions();
  translator_ = LoadQtJapanese();
  if (translator_) QCoreApplication::installTranslator(translator_.get());
  ready_ = true;
}

ApplicationScope::~ApplicationScope() {
  if (translator_) QCoreApplication::removeTranslator(translator_.get());
  translator_.reset();
  owned_.reset();
}

}  // namespace qv::sheets
