// The fonts the drivers name resolve to their IPA twins.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>

#include "platform/graphics/font_substitution.h"

namespace qv::graphics {
namespace {

TEST(FontSubstitution, DriverFontNamesResolveToIpaFonts) {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  InstallFontSubstitutions();
  InstallFontSubstitutions();  // a second call changes nothing
  struct Case {
    const char* family;
    const char* resolved;
  };
  for (const Case& c : {Case{"ＭＳ ゴシック", "IPAGothic"}, Case{"ＭＳ Ｐゴシック", "IPAPGothic"}, Case{"System", "IPAGothic"}}) {
    const QFontInfo info(QFont(QString::fromUtf8(c.family)));
    EXPECT_EQ(info.family().toStdString(), c.resolved) << c.family;
  }
}

}  // namespace
}  // namespace qv::graphics
