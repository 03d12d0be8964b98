// String table of the label image editor.
#include "label/image_texts.h"

#include <map>

namespace qv::image {

// Looks the number up in a table built once, on the first call; an unknown number gives an empty
// string, so callers need not catch anything.
std::string ImageString(int id) {
  static const std::map<int, const char*> table = {
      {kStrFileUnusable, "指定されたファイルは使用できません！"},
      {kStrSizeChanged, "用紙のサイズが変更されています。"},
      {kStrNoPaper, "用紙がありません。"},
      {kStrClipboardOpen, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞを開くのに失敗しました!"},
      {kStrClipboardData, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞのﾃﾞｰﾀの取得に失敗しました!"},
  };
  const auto found = table.find(id);
  return found == table.end() ? std::string() : found->second;
}

}  // namespace qv::image
