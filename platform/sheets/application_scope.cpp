// Making, and afterwards removing, the application object of a sheet.
#include "platform/sheets/application_scope.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "platform/graphics/font_substitution.h"
#include "platform/windows/graphical_display.h"

namespace qv::sheets {
namespace {

// Qt ends the process when it finds no platform to show windows on, so ask first.
bool PlatformAvailable() { return !qv::windows::MissingDisplay(); }

int g_argc = 1;
char g_programName[] = "qv620sheets";
char* g_argv[] = {g_programName, nullptr};

}  // namespace

ApplicationScope::ApplicationScope() {
  if (!QApplication::instance()) {
    if (!PlatformAvailable()) return;
    owned_ = std::make_unique<QApplication>(g_argc, g_argv);
  } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    return;  // a console application cannot show widgets
  }
  qv::graphics::InstallFontSubstitutions();
  translator_ = std::make_unique<QTranslator>();
  if (translator_->load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator_.get());
  else
    translator_.reset();
  ready_ = true;
}

ApplicationScope::~ApplicationScope() {
  if (translator_) QCoreApplication::removeTranslator(translator_.get());
  translator_.reset();
  owned_.reset();
}

}  // namespace qv::sheets
