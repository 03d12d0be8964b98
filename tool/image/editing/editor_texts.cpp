// Texts of the label editor's view and dialogs.
#include "tool/image/editing/editor_texts.h"

#include <map>

namespace qv::image {

// Looks up view messages by number in a table built on the first call, and fills two limits into a
// range message.
std::string EditorString(int id) {
  static const std::map<int, const char*> table = {
      {kStrClipboardOpenFailed, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞを開くのに失敗しました!"},
      {kStrClipboardDataFailed, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞのﾃﾞｰﾀの取得に失敗しました!"},
  };
  const auto found = table.find(id);
  return found == table.end() ? std::string() : std::string(found->second);
}

std::string FormatNumberRange(const std::string& low, const std::string& high) {
  std::string message = text::kEnterNumberRange;
  // The template must contain both markers: without one, find gives npos and replace throws
  // std::out_of_range.
  message.replace(message.find("%1"), 2, low);
  message.replace(message.find("%2"), 2, high);
  return message;
}

}  // namespace qv::image
