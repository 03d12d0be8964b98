// The library's string table and the titles of its page dialogs.
#include "ui/strings.h"

namespace qv::ui {
namespace {

// Looks up user-visible texts and page titles by number, in two constant tables searched by one
// function. The views returned point at string literals, so they stay valid for the whole run and
// their data can be passed on as a NUL-terminated string. An unknown number gives an empty view
// whose data pointer is null.
struct Entry {
  int id;
  std::u16string_view text;
};

// Row order does not matter, but a number must occur once, because the first match wins. Texts
// with %s or %3d are format strings, so a changed text must keep the same conversions in the same
// order. Rows written as a base plus an offset follow the value they name: kStringRibbonSaveFirst
// + 2 is 2212 and gives リボンセーブ２.
constexpr Entry kStrings[] = {
    {kStringResolutionInvalid, u"解像度が無効です。"},
    {kStringInvalidSettings, u"無効な DEVMODE 構造体です。"},
    {kStringDescriptionUnreadable, u"ﾌﾟﾘﾝﾀ情報ﾌｧｲﾙを読み込めませんでした"},
    {kStringOutOfMemory, u"ﾒﾓﾘの割り当てに失敗しました"},
    // Ribbon types, paper types.
    {610, u"幅広"},
    {611, u"幅狭"},
    {612, u"幅広（メタリック）"},
    {613, u"幅狭（メタリック）"},
    {614, u"幅広（剥離板使用）"},
    {615, u"幅狭（剥離板使用）"},
    {2100, u"名刺"},
    {2101, u"はがき"},
    {2102, u"カード"},
    {2103, u"封筒"},
    {2104, u"その他"},
    // Print settings page: the paper contents pieces; paper-information messages.
    {2000, u"\r\n\t［用紙種類］\t%s\r\n"},
    {2001, u"\t  用紙幅\t%3d mm\r\n"},
    {2002, u"\t  余白上\t%3d mm\r\n"},
    {2003, u"\t  余白左\t%3d mm\r\n"},
    {2004, u"\r\n\t［位置微調］\r\n\t  全体横\t"},
    {2006, u"\r\n\t  ヘッド１横\t"},
    {2008, u"\r\n\t  ヘッド２横\t"},
    {2010, u"\r\n\t  位置微調横\t"},
    {2020, u"\r\n\r\n用紙長\t   %3d mm\r\n"},
    {2021, u"余白下\t   %3d mm\r\n"},
    {2022, u"余白右\t   %3d mm\r\n\r\n"},
    {2023, u"\r\n全体縦\t   "},
    {2024, u"\r\nヘッド１縦\t   "},
    {2025, u"\r\nヘッド２縦\t   "},
    {2026, u"位置微調縦   "},
    {2500, u"位置微調 \"縦\"の値が範囲外です\r\n-300～100 の範囲で設定してください"},
    {2501, u"位置微調 \"横\"の値が範囲外です\r\n-999～999 の範囲で設定してください"},
    {2502, u"濃度微調 の値が範囲外です\r\n-20～20 の範囲で設定してください"},
    {2503, u"リボン駆動電圧微調 \"巻取り側\"の値が範囲外です\r\n-50～50 の範囲で設定してください"},
    {2504, u"リボン駆動電圧微調 \"送り側\"の値が範囲外です\r\n-50～50 の範囲で設定してください"},
    {2510, u"位置微調 \"全体縦\"の値が範囲外です\r\n-300～100 の範囲で設定してください"},
    {2511, u"位置微調 \"全体横\"の値が範囲外です\r\n-999～999 の範囲で設定してください"},
    {2512, u"位置微調 \"ﾍｯﾄﾞ1縦\"の値が範囲外です\r\n-999～999 の範囲で設定してください"},
    {2513, u"位置微調 \"ﾍｯﾄﾞ1横\"の値が範囲外です\r\n-400～400 の範囲で設定してください"},
    {2514, u"位置微調 \"ﾍｯﾄﾞ2縦\"の値が範囲外です\r\n-999～999 の範囲で設定してください"},
    {2515, u"位置微調 \"ﾍｯﾄﾞ2横\"の値が範囲外です\r\n-400～400 の範囲で設定してください"},
    {2516, u"濃度微調 \"ﾍｯﾄﾞ1\"の値が範囲外です\r\n-20～20 の範囲で設定してください"},
    {2517, u"濃度微調 \"ﾍｯﾄﾞ2\"の値が範囲外です\r\n-20～20 の範囲で設定してください"},
    {2518, u"リボン駆動電圧微調 \"ﾍｯﾄﾞ1巻取り側\"の値が範囲外です\r\n-50～50 の範囲で設定してください"},
    {2519, u"リボン駆動電圧微調 \"ﾍｯﾄﾞ1送り側\"の値が範囲外です\r\n-50～50 の範囲で設定してください"},
    {2520, u"リボン駆動電圧微調 \"ﾍｯﾄﾞ2巻取り側\"の値が範囲外です\r\n-50～50 の範囲で設定してください"},
    {2521, u"リボン駆動電圧微調 \"ﾍｯﾄﾞ2送り側\"の値が範囲外です\r\n-50～50 の範囲で設定してください"},
    {kStringToolRunning, u"用紙設定ツールが起動しています。\r\n用紙設定ツールを終了してください。"},
    {kStringPaperInfoTitle, u"用紙情報変更"},
    {kStringAreaInvalid, u"指定した値は有効ではありません。"},
    {kStringErrorTitle, u"ｴﾗｰ"},
    {kStringQualityFirst + 0, u"高速モード"},
    {kStringQualityFirst + 1, u"高品質モード"},
    {kStringRibbonSaveFirst + 0, u"リボンセーブしない"},
    {kStringRibbonSaveFirst + 1, u"リボンセーブ１"},
    {kStringRibbonSaveFirst + 2, u"リボンセーブ２"},
    {kStringRibbonSaveFirst + 3, u"リボンセーブ３"},
    {kStringTransferFirst + 0, u"標準モード"},
    {kStringTransferFirst + 1, u"可変データモード"},
    {kStringHalftoneFirst + 0, u"粗い"},
    {kStringHalftoneFirst + 1, u"細かい"},
    {kStringDrawTypeFirst + 0, u"指定色 + 指定色"},
    {kStringDrawTypeFirst + 1, u"指定色 + 未使用"},
    {kStringDrawTypeFirst + 2, u"ｸﾞﾚｰｽｹｰﾙ + 未使用"},
    {kStringDrawTypeFirst + 3, u"指定色 + ｸﾞﾚｰｽｹｰﾙ"},
    {kStringDrawTypeFirst + 4, u"指定色 + その他の色"},
    {kStringOneHeadDrawTypeFirst + 0, u"指定色"},
    {kStringOneHeadDrawTypeFirst + 1, u"ｸﾞﾚｰｽｹｰﾙ"},
    {kStringPaperInfoOpen, u"用紙情報変更画面が開いています。\r\n用紙情報変更を終了してください。"},
    {kStringToolStartTitle, u"用紙設定ツール起動"},
};

// Kept apart from the strings, so dialog numbers and string numbers may overlap. Each dialog in a
// sheet's page list needs a row here, since AddSheetPages passes the title's data pointer straight
// to the page.
constexpr Entry kPageTitles[] = {
    {kDialogPrintSettings, u"印刷設定"},
    {kDialogPrintQuality, u"印刷品質"},
    {kDialogColourSettings, u"カラー設定"},
    {kDialogVersion, u"ﾊﾞｰｼﾞｮﾝ情報"},
    {kDialogPaperSettings, u"用紙設定"},
};

// N is deduced from the array, which lets tables of different length share the search.
template <std::size_t N>
std::u16string_view Find(const Entry (&table)[N], int id) {
  for (const Entry& entry : table) {
    if (entry.id == id) return entry.text;
  }
  return {};
}

}  // namespace

// For example, 2201 is kStringQualityFirst + 1 and gives 高品質モード, while 319 is only a dialog number
// and gives an empty view.
std::u16string_view LoadUiString(int id) { return Find(kStrings, id); }
std::u16string_view PageTitle(int dialogId) { return Find(kPageTitles, dialogId); }

}  // namespace qv::ui
