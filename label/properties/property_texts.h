// Texts of the object property sheet, its pages and the colour popup (UTF-8), and the sheet's
// string-table message by number.
#pragma once

#include <string>

namespace qv::image {

inline constexpr int kStrCoordinatesInconsistent = 510;  // "始点、終点座標の関係に誤りがあります！"

// The string of that number; empty for a number the sheet does not have.
std::string PropertyString(int id);

namespace text {
inline constexpr char kObjectPropertyTitle[] = "ｵﾌﾞｼﾞｪｸﾄのﾌﾟﾛﾊﾟﾃｨ";
inline constexpr char kPositionTitle[] = "座標";
inline constexpr char kFontTitle[] = "ﾌｫﾝﾄ";
inline constexpr char kPenTitle[] = "ﾍﾟﾝ";
inline constexpr char kBrushTitle[] = "ﾌﾞﾗｼ";
inline constexpr char kRoundTitle[] = "角丸";
// Position page.
inline constexpr char kStartGroup[] = "始点";
inline constexpr char kEndGroup[] = "終点";
inline constexpr char kStartX[] = "X(&X)：";
inline constexpr char kStartY[] = "Y(&Y)：";
inline constexpr char kEndX[] = "X(&E)：";
inline constexpr char kEndY[] = "Y(&N)：";
// Pen page.
inline constexpr char kLineStyleLabel[] = "線種(&S)：";
inline constexpr char kColourLabel[] = "色(&C)：";
inline constexpr char kPenWidthLabel[] = "太さ(&W)：";
// Brush page.
inline constexpr char kTransparent[] = "透明(&T)";
inline constexpr char kFillColourLabel[] = "面色(&C)：";
inline constexpr char kTransparentPreview[] = "透明";
inline constexpr char kPreviewName[] = "見本";
// Round corner page.
inline constexpr char kCornerWidthLabel[] = "幅(&W)：";
inline constexpr char kCornerHeightLabel[] = "高さ(&H)：";
inline constexpr char kCornerPictureName[] = "角丸の幅と高さ";
// Font page.
inline constexpr char kFaceLabel[] = "ﾌｫﾝﾄ名(&F)：";
inline constexpr char kSizeLabel[] = "ｻｲｽﾞ(&S)：";
inline constexpr char kDecorationGroup[] = "文字飾り";
inline constexpr char kBold[] = "太字(&B)";
inline constexpr char kItalic[] = "斜体(&I)";
inline constexpr char kUnderline[] = "下線(&U)";
inline constexpr char kStrikeOut[] = "打消し線(&T)";
inline constexpr char kFontSample[] = "ABCabcあいう";
inline constexpr char kPoints[] = "ﾎﾟｲﾝﾄ";
// Colour popup.
inline constexpr char kMoreColours[] = "その他の色(&A)...";
inline constexpr char kColourPopupName[] = "色の選択";
// The framework's data exchange messages for whole numbers and lengths (%1, %2 replaced).
inline constexpr char kEnterInteger[] = "整数を入力してください。";
inline constexpr char kEnterIntegerRange[] = "%1 から %2 までの整数を入力してください。";
inline constexpr char kEnterAtMostChars[] = "%1 文字以内で入力してください。";
}  // namespace text

}  // namespace qv::image
