// Text conversions at the spooler's boundary: the store keeps UTF-8, callers pass UTF-16 or CP932.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/wintypes.h"
#include "platform/codepage/codepage.h"

namespace qv::spooler {

inline std::u16string_view WideView(LPCWSTR text) {
  return text ? std::u16string_view(text) : std::u16string_view();
}
inline std::string Utf8FromWide(LPCWSTR text) { return qv::WideToUtf8(WideView(text)); }
inline std::string Utf8FromAnsi(LPCSTR text) {
  return text ? qv::WideToUtf8(qv::AnsiToWide(text)) : std::string();
}
inline std::u16string WideFromUtf8(std::string_view text) { return qv::Utf8ToWide(text); }
inline std::string AnsiFromUtf8(std::string_view text) {
  return qv::WideToAnsi(qv::Utf8ToWide(text));
}

}  // namespace qv::spooler
