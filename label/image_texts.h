// Texts of the label image editor by resource number (UTF-8).
#pragma once

#include <string>

namespace qv::image {

inline constexpr int kStrFileUnusable = 700;   // "指定されたファイルは使用できません！"
inline constexpr int kStrSizeChanged = 701;    // "用紙のサイズが変更されています。"
inline constexpr int kStrNoPaper = 702;        // "用紙がありません。"
inline constexpr int kStrClipboardOpen = 145;  // "ｸﾘｯﾌﾟﾎﾞｰﾄﾞを開くのに失敗しました!"
inline constexpr int kStrClipboardData = 147;  // "ｸﾘｯﾌﾟﾎﾞｰﾄﾞのﾃﾞｰﾀの取得に失敗しました!"

// The string of that number; empty for a number the editor does not have.
std::string ImageString(int id);

// Registered name of the editor's private clipboard format.
inline constexpr char kClipboardFormatName[] = "用紙設定ツール";
// Bitmap file dialog of the insert-image command.
inline constexpr char kInsertImageTitle[] = "画像ﾌｧｲﾙ選択";
inline constexpr char kInsertImageFilter[] = "ビットマップ　イメージ|*.bmp||";
inline constexpr char kInsertImageExtension[] = "BMP";
// File filter text of label image files and their extension.
inline constexpr char kLimFilterText[] = "QV-610 QV-620 ｲﾒｰｼﾞﾌｧｲﾙ(*.lim)";
inline constexpr char kLimExtension[] = ".LIM";

}  // namespace qv::image
