// The captions and control labels of the driver's dialogs.
#include "ui/dialog_texts.h"

#include "ui/strings.h"

namespace qv::ui {
namespace {

// Holds the wording of the driver's dialogs in one constant table and finds a text by dialog and
// control id together. DialogText walks the rows from the top and hands back the first match, or
// an empty view when none fits. The table is fixed at compile time, so lookups change no shared
// state and need no set-up call.
struct Entry {
  // Needed beside the control id because ids repeat between dialogs: 4071 is the copies label on
  // the print settings page but the paper name label in the paper information forms.
  int dialog;
  // Negative ids start again at -1 in each dialog that has them, so -1 is 用紙 on the print settings
  // page and mm in the print area dialog.
  int control;
  // Views a string literal, so nothing has to be freed and the view stays good for as long as the
  // library is loaded.
  std::u16string_view text;
};

// Keep each pair of dialog and control id unique, since a second row with the same pair would
// never be reached; apart from that, row order does not matter. The paper information labels have
// to agree with the control tables in paper_info_dialog.cpp, which tie the same ids to record
// fields: 4076 is the density in the one-head form but the vertical position of head 1 in the
// two-head form.
constexpr Entry kTexts[] = {
    // Print settings page.
    {kDialogPrintSettings, -1, u"用紙"},
    {kDialogPrintSettings, -2, u"印刷の向き"},
    {kDialogPrintSettings, -3, u"用紙の内容"},
    {kDialogPrintSettings, 4055, u"用紙名："},
    {kDialogPrintSettings, 4071, u"印刷部数(&C)："},
    {kDialogPrintSettings, 3040, u"印刷部数"},
    {kDialogPrintSettings, 4061, u"縦"},
    {kDialogPrintSettings, 4062, u"横"},
    {kDialogPrintSettings, 1002, u"１８０°回転"},
    {kDialogPrintSettings, 1003, u"ｱﾌﾟﾘｹｰｼｮﾝからの”印刷の向き”変更無効"},
    {kDialogPrintSettings, 4064, u"用紙情報変更..."},
    {kDialogPrintSettings, 4059, u"印刷の向きの図"},
    {kDialogPrintSettings, 4060, u"用紙の内容"},
    {kDialogPrintSettings, 4065, u"用紙の内容（続き）"},

    // Paper information, one head.
    {kDialogPaperInfoOneHead, kDialogCaption, u"用紙情報変更"},
    {kDialogPaperInfoOneHead, -1, u"位置微調"},
    {kDialogPaperInfoOneHead, -2, u"リボン駆動電圧微調"},
    {kDialogPaperInfoOneHead, 4071, u"用紙名："},
    {kDialogPaperInfoOneHead, 4072, u"用紙種別："},
    {kDialogPaperInfoOneHead, 4073, u"用紙幅："},
    {kDialogPaperInfoOneHead, 4074, u"用紙長："},
    {kDialogPaperInfoOneHead, 4075, u"縦："},
    {kDialogPaperInfoOneHead, 4077, u"横："},
    {kDialogPaperInfoOneHead, 4076, u"濃度微調："},
    {kDialogPaperInfoOneHead, 1002, u"白抜き文字印字"},
    {kDialogPaperInfoOneHead, 1003, u"細線強調"},
    {kDialogPaperInfoOneHead, 4055, u"リボン種別："},
    {kDialogPaperInfoOneHead, 4078, u"巻取り側："},
    {kDialogPaperInfoOneHead, 4079, u"送り側："},
    {kDialogPaperInfoOneHead, kControlOk, u"OK"},
    {kDialogPaperInfoOneHead, kControlCancel, u"ｷｬﾝｾﾙ"},
    {kDialogPaperInfoOneHead, 4064, u"登録"},

    // Paper information, two heads.
    {kDialogPaperInfoTwoHead, kDialogCaption, u"用紙情報変更"},
    {kDialogPaperInfoTwoHead, -1, u"位置微調"},
    {kDialogPaperInfoTwoHead, -2, u"濃度微調"},
    {kDialogPaperInfoTwoHead, -3, u"リボン種別"},
    {kDialogPaperInfoTwoHead, -4, u"リボン駆動電圧微調"},
    {kDialogPaperInfoTwoHead, 4071, u"用紙名："},
    {kDialogPaperInfoTwoHead, 4072, u"用紙種別："},
    {kDialogPaperInfoTwoHead, 4073, u"用紙幅："},
    {kDialogPaperInfoTwoHead, 4074, u"用紙長："},
    {kDialogPaperInfoTwoHead, 4075, u"全体縦："},
    {kDialogPaperInfoTwoHead, 4077, u"全体横："},
    {kDialogPaperInfoTwoHead, 4076, u"ヘッド１縦："},
    {kDialogPaperInfoTwoHead, 4078, u"ヘッド１横："},
    {kDialogPaperInfoTwoHead, 4079, u"ヘッド２縦："},
    {kDialogPaperInfoTwoHead, 4080, u"ヘッド２横："},
    {kDialogPaperInfoTwoHead, 4081, u"ヘッド１："},
    {kDialogPaperInfoTwoHead, 4082, u"ヘッド２："},
    {kDialogPaperInfoTwoHead, 1002, u"白抜き文字印字"},
    {kDialogPaperInfoTwoHead, 1003, u"細線強調"},
    {kDialogPaperInfoTwoHead, 4055, u"ヘッド１："},
    {kDialogPaperInfoTwoHead, 4056, u"ヘッド２："},
    {kDialogPaperInfoTwoHead, 4083, u"ヘッド１巻取り側："},
    {kDialogPaperInfoTwoHead, 4084, u"ヘッド１送り側："},
    {kDialogPaperInfoTwoHead, 4085, u"ヘッド２巻取り側："},
    {kDialogPaperInfoTwoHead, 4086, u"ヘッド２送り側："},
    {kDialogPaperInfoTwoHead, kControlOk, u"OK"},
    {kDialogPaperInfoTwoHead, kControlCancel, u"ｷｬﾝｾﾙ"},
    {kDialogPaperInfoTwoHead, 4064, u"登録"},

    // Print area.
    {kDialogArea, kDialogCaption, u"印刷エリア設定"},
    {kDialogArea, -1, u"mm"},
    {kDialogArea, 4071, u"左上横 ："},
    {kDialogArea, 4072, u"左上縦 ："},
    {kDialogArea, 4073, u"横幅 ："},
    {kDialogArea, 4074, u"縦長 ："},
    {kDialogArea, kControlOk, u"OK"},
    {kDialogArea, kControlCancel, u"ｷｬﾝｾﾙ"},

    // Print quality page.
    {kDialogPrintQuality, 4055, u"印刷品質："},
    {kDialogPrintQuality, 4056, u"リボンセーブ："},
    {kDialogPrintQuality, 4057, u"中間色パターン："},
    {kDialogPrintQuality, 4058, u"転送モード："},
    {kDialogPrintQuality, 3020, u"明るさ："},
    {kDialogPrintQuality, 3023, u"コントラスト："},
    {kDialogPrintQuality, 4071, u"明るさの値"},
    {kDialogPrintQuality, 4072, u"コントラストの値"},

    // Colour settings page.
    {kDialogColourSettings, 4055, u"描画方式："},
    {kDialogColourSettings, 1002, u"ﾍｯﾄﾞ反転"},
    {kDialogColourSettings, -1, u"ﾍｯﾄﾞ1"},
    {kDialogColourSettings, -2, u"ﾍｯﾄﾞ2"},
    {kDialogColourSettings, -3, u"ﾍｯﾄﾞ"},
    {kDialogColourSettings, -4, u"ﾍｯﾄﾞの色"},
    {kDialogColourSettings, 1004, u"ﾍｯﾄﾞ1+ﾍｯﾄﾞ2"},
    {kDialogColourSettings, 1006, u"ﾍｯﾄﾞ1の色"},
    {kDialogColourSettings, 1007, u"ﾍｯﾄﾞ2の色"},
    {kDialogColourSettings, 1008, u"ﾍｯﾄﾞ1+ﾍｯﾄﾞ2の色"},
    {kDialogColourSettings, 4064, u"色変更..."},
    {kDialogColourSettings, 4065, u"色変更..."},
    {kDialogColourSettings, 4066, u"色変更..."},
    {kDialogColourSettings, 4068, u"入れ換え(&X)"},
    {kDialogColourSettings, 1003, u"ｴﾘｱ印刷"},
    {kDialogColourSettings, 4067, u"ｴﾘｱ設定..."},
    {kDialogColourSettings, 4087, u"ｽｸﾗｯﾁｶｰﾄﾞ印刷"},
    {kDialogColourSettings, 1014, u"ヘッドと色の配置"},

    // Paper settings page of the printer's properties.
    {kDialogPaperSettings, 4064, u"用紙設定"},
    {kDialogPaperSettings, -1,
     u"用紙設定ツールを起動します。\r\n\r\n用紙サイズの登録/設定/削除を行います。\r\n又、印字濃度微調や印字位置微調の設定が行えます。"},

    // Version page.
    {kDialogVersion, kVersionProduct, u"ZAM QV-610/QV-620 Printer Driver"},
    {kDialogVersion, kVersionNumber, u"Version 2.00"},
    {kDialogVersion, kVersionResolution, u"\r\n\r\n\t解像度\t\t\t600 dpi\r\n\r\n\t"},
};

}  // namespace

// Takes time in proportion to the table's length, as there is no index. For kDialogArea and 4073
// it passes over the paper information rows that also use 4073 and returns 横幅 ：. The text comes
// back exactly as written, including its spaces, tabs, line breaks and & access key marks.
std::u16string_view DialogText(int dialogId, int controlId) {
  for (const Entry& entry : kTexts) {
    if (entry.dialog == dialogId && entry.control == controlId) return entry.text;
  }
  // An unknown pair is no error. kVersionSeparator has no row and ends here, as does
  // kDialogCaption for a dialog other than the two paper information forms and the print area.
  return {};
}

}  // namespace qv::ui
