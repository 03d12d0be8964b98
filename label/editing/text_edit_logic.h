// The text editor's conversions between an object's stored text (system code page, CR LF line
// breaks) and what the multi-line edit shows (UTF-8, LF line breaks).
#pragma once

#include <string>
#include <string_view>

namespace qv::image {

inline constexpr int kTextEditDialogId = 156;
inline constexpr int kTextEditControlId = 1003;

// What the edit shows for a stored text.
std::string EditTextFromStored(std::string_view stored);
// What the object stores for the edit's text: empty for an empty edit (no text, length 0).
std::string StoredTextFromEdit(std::string_view edit);

}  // namespace qv::image
