// Texts of the label editor's dialogs and printing windows (UTF-8).
#pragma once

#include <string>

namespace qv::image {

namespace text {
inline constexpr char kViewAccessibleName[] = "イメージ編集";
// Corner-mark dialog.
inline constexpr char kCornerMarkTitle[] = "コーナートンボ";
inline constexpr char kDrawMethodLabel[] = "描画方式(&D)：";
inline constexpr char kDrawMethodCross[] = "コーナーに十字のトンボを描画する";
inline constexpr char kDrawMethodRectangle[] = "用紙端に沿って四角形を描画する";
inline constexpr char kDistanceGroup[] = "用紙端からの距離";
inline constexpr char kDistanceX[] = "横(&X)：";
inline constexpr char kDistanceY[] = "縦(&Y)：";
inline constexpr char kLengthGroup[] = "線の長さ";
inline constexpr char kLengthH[] = "横線の長さ(&W)：";
inline constexpr char kLengthV[] = "縦線の長さ(&L)：";
inline constexpr char kWidthGroup[] = "線の太さ";
inline constexpr char kHorizontalLineWidth[] = "横線の太さ(&H)：";
inline constexpr char kLineWidth[] = "線の太さ(&H)：";
inline constexpr char kVerticalLineWidth[] = "縦線の太さ(&V)：";
inline constexpr char kMillimetres[] = "mm";
// Text editor.
inline constexpr char kTextEditTitle[] = "ﾃｷｽﾄ編集";
inline constexpr char kTextEditAccessibleName[] = "テキスト";
// Buttons as the dialog resources name them.
inline constexpr char kOk[] = "OK";
inline constexpr char kCancel[] = "ｷｬﾝｾﾙ";
// The framework's message when a print job cannot start.
inline constexpr char kPrintFailed[] = "印刷を開始できませんでした。";
// Print dialog, print setup and print preview.
inline constexpr char kPrintTitle[] = "印刷";
inline constexpr char kPrintSetupTitle[] = "プリンタの設定";
inline constexpr char kPrinterLabel[] = "プリンタ名(&N)：";
inline constexpr char kPrinterProperties[] = "プロパティ(&P)...";
inline constexpr char kCopiesLabel[] = "部数(&C)：";
inline constexpr char kPreviewTitle[] = "印刷プレビュー";
inline constexpr char kPreviewPrint[] = "印刷(&P)...";
inline constexpr char kPreviewZoomIn[] = "拡大(&I)";
inline constexpr char kPreviewZoomOut[] = "縮小(&O)";
inline constexpr char kPreviewClose[] = "閉じる(&C)";
inline constexpr char kPreviewPicture[] = "印刷イメージ";
// The framework's data exchange messages for real numbers (%1, %2 replaced).
inline constexpr char kEnterNumber[] = "数値を入力してください。";
inline constexpr char kEnterNumberRange[] = "%1 から %2 までの数値を入力してください。";
}  // namespace text

std::string FormatNumberRange(const std::string& low, const std::string& high);

}  // namespace qv::image
