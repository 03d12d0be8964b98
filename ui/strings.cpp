// The library's string table and the titles of its page dialogs.
#include "ui/strings.h"

namespace qv::ui {
namespace {

struct Entry {
  int id;
  std::u16string_view text;
};

constexpr Entry kStrings[] = {
    {kStringResolutionInvalid, u"解像度が無効です。"},
    {kStringInvalidSettings, u"無効な DEVMODE 構造体です。"},
    {kStringDescriptionUnreadable, u"ﾌﾟﾘﾝﾀ情報ﾌｧｲﾙを読み込めませんでした"},
    {kStringOutOfMemory, u"ﾒﾓﾘの割り当てに失敗しました"},
};

constexpr Entry kPageTitles[] = {
    {kDialogPrintSettings, u"印刷設定"},
    {kDialogPrintQuality, u"印刷品質"},
    {kDialogColourSettings, u"カラー設定"},
    {kDialogVersion, u"ﾊﾞｰｼﾞｮﾝ情報"},
    {kDialogPaperSettings, u"用紙設定"},
};

template <std::size_t N>
std::u16string_view Find(const Entry (&table)[N], int id) {
  for (const Entry& entry : table) {
    if (entry.id == id) return entry.text;
  }
  return {};
}

}  // namespace

std::u16string_view LoadUiString(int id) { return Find(kStrings, id); }
std::u16string_view PageTitle(int dialogId) { return Find(kPageTitles, dialogId); }

}  // namespace qv::ui
