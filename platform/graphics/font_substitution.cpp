// Font substitutions for the Japanese fonts named by the drivers and label images.
#include "platform/graphics/font_substitution.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <mutex>

namespace qv::graphics {

void InstallFontSubstitutions() {
  static std::once_flag once;
  std::call_once(once, [] {
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), QStringList{QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), QStringList{QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")});
    QFont::insertSubstitutions(QStringLiteral("System"), QStringList{QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")});
  });
}

}  // namespace qv::graphics
