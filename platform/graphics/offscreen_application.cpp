// The offscreen Qt application and the quiet Qt message handler of the print run's front doors.
#include "platform/graphics/offscreen_application.h"

#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace qv::graphics {
namespace {

const char* g_messagePrefix = "";

void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s%s\n", g_messagePrefix, qPrintable(message));
}

}  // namespace

void EnsureOffscreenApplication(const char* programName) {
  if (QCoreApplication::instance() != nullptr) return;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt keeps argc and argv for the application's life: they live as long as the process.
  static int argc = 1;
  static char* argv[] = {const_cast<char*>(programName), nullptr};
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  (void)application;
}

void InstallQuietQtMessages(const char* prefix) {
  g_messagePrefix = prefix;
  qInstallMessageHandler(QuietQtMessages);
}

}  // namespace qv::graphics
