// The text editor's conversions.
#include "label/editing/text_edit_logic.h"

#include "platform/codepage/codepage.h"

namespace qv::image {

// Both directions convert through wide characters and handle line breaks in the UTF-8 form, where
// a CR or LF byte is never part of another character. A lone CR is kept, and an LF already after a
// CR gets no second one.
std::string EditTextFromStored(std::string_view stored) {
  const std::string utf8 = WideToUtf8(AnsiToWide(stored));
  std::string shown;
  shown.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    shown += utf8[i];
  }
  return shown;
}

std::string StoredTextFromEdit(std::string_view edit) {
  std::string withBreaks;
  withBreaks.reserve(edit.size());
  for (std::size_t i = 0; i < edit.size(); ++i) {
    if (edit[i] == '\n' && (i == 0 || edit[i - 1] != '\r')) withBreaks += '\r';
    withBreaks += edit[i];
  }
  return WideToAnsi(Utf8ToWide(withBreaks));
}

}  // namespace qv::image
