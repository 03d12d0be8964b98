// Texts of the label editor's view and dialogs (UTF-8): string table entries by number and
// the fixed texts of the corner-mark and text-edit dialogs.
#pragma once

#include <string>

namespace qv::image {

// String table entries of the view by resource number; an unknown number gives "".
std::string EditorString(int id);

inline constexpr int kStrClipboardOpenFailed = 145;
inline constexpr int kStrClipboardDataFailed = 147;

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
// The framework's data exchange messages for real numbers (%1, %2 replaced).
inline constexpr char kEnterNumber[] = "数値を入力してください。";
inline constexpr char kEnterNumberRange[] = "%1 から %2 までの数値を入力してください。";
}  // namespace text

std::string FormatNumberRange(const std::string& low, const std::string& high);

}  // namespace qv::image
