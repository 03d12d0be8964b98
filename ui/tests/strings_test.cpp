// The string table holds the reason texts by number.
#include <gtest/gtest.h>

#include "ui/strings.h"

namespace qv::ui {
namespace {

// Checks two lookups by number, reason texts and page titles, against fixed wording. A number
// without a text, here 999, must give an empty string. The reason cases share one check, so a
// mismatch prints the number.
TEST(UiStrings, ReasonTextsByNumber) {
  struct Case {
    int id;
    std::u16string_view text;
  };
  const Case cases[] = {
      {203, u"解像度が無効です。"},
      {207, u"無効な DEVMODE 構造体です。"},
      {214, u"ﾌﾟﾘﾝﾀ情報ﾌｧｲﾙを読み込めませんでした"},
      {215, u"ﾒﾓﾘの割り当てに失敗しました"},
      {999, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadUiString(c.id), c.text) << c.id;
}

TEST(UiStrings, PageTitlesByDialog) {
  EXPECT_EQ(PageTitle(318), u"印刷設定");
  EXPECT_EQ(PageTitle(315), u"印刷品質");
  EXPECT_EQ(PageTitle(11), u"カラー設定");
  EXPECT_EQ(PageTitle(319), u"ﾊﾞｰｼﾞｮﾝ情報");
  EXPECT_EQ(PageTitle(320), u"用紙設定");
}

}  // namespace
}  // namespace qv::ui
