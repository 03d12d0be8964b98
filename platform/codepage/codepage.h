// Conversions between the system code page (Japanese, CP932) and UTF-16, with Windows' contracts.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/wintypes.h"

inline constexpr UINT CP_ACP = 0;  // the system code page: CP932 here
inline constexpr UINT CP_932 = 932;
inline constexpr UINT CP_UTF8 = 65001;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;

extern "C" {
// cbMultiByte −1: the input is NUL-terminated and the terminator is converted too.
// cchWideChar 0: returns the needed size in UTF-16 units and writes nothing.
// Too small an output: returns 0 with ERROR_INSUFFICIENT_BUFFER.
// With MB_ERR_INVALID_CHARS an invalid sequence returns 0 with ERROR_NO_UNICODE_TRANSLATION;
// without it, invalid bytes become U+30FB ("・"), as the Japanese system does.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* multiByte, int cbMultiByte,
                        WCHAR* wideChar, int cchWideChar);
// cchWideChar −1: NUL-terminated input. cbMultiByte 0: returns the needed size in bytes.
// Characters without a mapping become defaultChar (or "?") and set *usedDefaultChar.
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* wideChar, int cchWideChar,
                        char* multiByte, int cbMultiByte, const char* defaultChar,
                        BOOL* usedDefaultChar);
}

namespace qv {
// Convenience forms for C++ callers. Invalid input is replaced as above.
std::u16string AnsiToWide(std::string_view ansi);  // CP932 → UTF-16
std::string WideToAnsi(std::u16string_view wide);  // UTF-16 → CP932
std::u16string Utf8ToWide(std::string_view utf8);  // UTF-8 → UTF-16
std::string WideToUtf8(std::u16string_view wide);  // UTF-16 → UTF-8
// Length of a NUL-terminated UTF-16 string held in a fixed array of at most max units.
std::size_t WideLength(const WCHAR* text, std::size_t max);
}  // namespace qv
