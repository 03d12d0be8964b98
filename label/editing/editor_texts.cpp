// Texts of the label editor's dialogs and printing windows.
#include "label/editing/editor_texts.h"

namespace qv::image {

std::string FormatNumberRange(const std::string& low, const std::string& high) {
  std::string message = text::kEnterNumberRange;
  message.replace(message.find("%1"), 2, low);
  message.replace(message.find("%2"), 2, high);
  return message;
}

}  // namespace qv::image
