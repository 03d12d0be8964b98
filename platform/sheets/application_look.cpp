// The suite's shared interface font and Qt's Japanese translation.
#include "platform/sheets/application_look.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QLibraryInfo>

#include "platform/graphics/font_substitution.h"

namespace qv::sheets {

// Gives an application the shared font and Japanese Qt texts. Loading is separate from installing,
// so ApplyApplicationLook can hand the translator to the application, while another caller may
// keep ownership and remove it again.
std::unique_ptr<QTranslator> LoadQtJapanese() {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return nullptr;
  return translator;
}

void ApplyApplicationLook(QApplication& application) {
  qv::graphics::InstallFontSubstitutions();
  QApplication::setFont(QFont(QString::fromLatin1(kInterfaceFontFamily), kInterfaceFontPoints));
  constexpr char kTranslated[] = "qvQtJapanese";
  // A repeated call sets the font again but stops here, so no second translator is stacked on the
  // first.
  if (application.property(kTranslated).toBool()) return;
  if (std::unique_ptr<QTranslator> translator = LoadQtJapanese()) {
    QApplication::installTranslator(translator.get());
    translator.release()->setParent(&application);  // lives as long as the application
  }
  application.setProperty(kTranslated, true);
}

QString RunningProgramName(const QString& fallback) {
  // The outer QFileInfo strips the directory from the link's target; the link's own name would
  // just be "exe".
  const QString name = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).fileName();
  return name.isEmpty() ? fallback : name;
}

}  // namespace qv::sheets
