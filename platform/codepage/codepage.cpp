// Code page conversions on glibc iconv: CP932 (the system code page) and UTF-8 to and from UTF-16.
#include "platform/codepage/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/base/lasterror.h"

namespace {

// Converts text between UTF-16 and the two supported code pages by running iconv until it stops,
// putting in a replacement and going on behind the bad input. Decode and Encode hold that loop,
// and everything else builds on them. The two Windows-style functions check arguments, convert the
// whole text into a temporary string and only then measure or copy it, reporting failure as 0 plus
// the last-error code. The qv helpers use the same loops on strings and replace bad input without
// reporting it.
inline constexpr char16_t kCp932Replacement = u'\u30FB';  // "・", as the Japanese system shows
inline constexpr char16_t kUtf8Replacement = u'\uFFFD';

// iconv's name for a code page we support, or null.
const char* IconvName(UINT codePage) {
  // CP_ACP means CP932 here, whatever the Linux locale. Null is the sign for an unsupported code
  // page, and the exported functions test for it before a Converter is built.
  switch (codePage) {
    case CP_ACP:
    case CP_932:
      return "CP932";  // never SHIFT_JIS: it lacks ～ － ① ㈱ 髙 and maps 0x5C/0x7E differently
    case CP_UTF8:
      return "UTF-8";
    default:
      return nullptr;
  }
}

// Owns one iconv descriptor from construction to destruction. Check ok() before Run, since opening
// fails for an unknown name.
class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(handle_);
  }
  // A copy would close the same descriptor twice.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // kInvalid means a sequence that cannot be converted, kIncomplete an input that ends inside a
  // character.
  enum class Stop { kDone,
                    kInvalid,
                    kIncomplete };
  // Converts as much of [*in, *in + *inLeft) as possible, appending to out.
  Stop Run(const char** in, std::size_t* inLeft, std::string* out) {
    char buffer[1024];
    while (*inLeft > 0) {
      char* src = const_cast<char*>(*in);
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      // iconv moves src and lowers *inLeft even when it fails, so afterwards *in points at the
      // input that stopped it.
      const std::size_t result = iconv(handle_, &src, inLeft, &dst, &dstLeft);
      // Appended before the result is checked, because the output made before an error must be
      // kept.
      out->append(buffer, static_cast<std::size_t>(dst - buffer));
      *in = src;
      if (result != static_cast<std::size_t>(-1)) continue;
      // Only the buffer was full; it has just been emptied, so the next pass continues.
      if (errno == E2BIG) continue;
      iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
      return errno == EINVAL ? Stop::kIncomplete : Stop::kInvalid;
    }
    return Stop::kDone;
  }

 private:
  iconv_t handle_;
};

// Decodes multi-byte text to UTF-16. Returns false on invalid input when strict.
bool Decode(UINT codePage, std::string_view input, bool strict, std::u16string* output) {
  const char* name = IconvName(codePage);
  // With the byte order named, iconv writes no byte order mark in front of the text.
  Converter converter("UTF-16LE", name);
  if (!converter.ok()) return false;
  const char16_t replacement = codePage == CP_UTF8 ? kUtf8Replacement : kCp932Replacement;
  std::string bytes;
  const char* in = input.data();
  std::size_t left = input.size();
  for (;;) {
    const auto stop = converter.Run(&in, &left, &bytes);
    if (stop == Converter::Stop::kDone) break;
    // Leaves *output untouched.
    if (strict) return false;
    bytes.append(reinterpret_cast<const char*>(&replacement), 2);  // little-endian host
    if (stop == Converter::Stop::kIncomplete) break;
    // The bytes 41 FF 42 read as UTF-8 give "A", U+FFFD, "B".
    ++in;  // skip the offending byte and go on
    --left;
  }
  output->assign(bytes.size() / 2, u'\0');
  std::memcpy(output->data(), bytes.data(), output->size() * 2);
  return true;
}

// Encodes UTF-16 text. Unmappable characters become defaultChar for CP932, U+FFFD for UTF-8.
void Encode(UINT codePage, std::u16string_view input, std::string_view defaultChar,
            bool* usedDefault, std::string* output) {
  // The input is named little-endian as well, so a leading U+FEFF is text and not taken as a byte
  // order mark.
  Converter converter(IconvName(codePage), "UTF-16LE");
  output->clear();
  if (!converter.ok()) return;
  const char* in = reinterpret_cast<const char*>(input.data());
  // iconv counts bytes, two for each UTF-16 unit.
  std::size_t left = input.size() * 2;
  for (;;) {
    const auto stop = converter.Run(&in, &left, output);
    if (stop == Converter::Stop::kDone) break;
    if (codePage == CP_UTF8) {
      output->append("\xEF\xBF\xBD");
    } else {
      output->append(defaultChar);
      if (usedDefault) *usedDefault = true;
    }
    // A high surrogate at the very end is incomplete: it gets one replacement and ends the loop.
    if (stop == Converter::Stop::kIncomplete || left < 2) break;
    // Skip one character: a surrogate pair counts as one.
    char16_t unit;
    std::memcpy(&unit, in, 2);
    std::size_t skip = 2;
    // D83D DE00 is skipped whole and gives one "?" in CP932, while in D83D 0041 only the first
    // unit is skipped and the "A" is still converted.
    if (unit >= 0xD800 && unit < 0xDC00 && left >= 4) {
      char16_t next;
      std::memcpy(&next, in + 2, 2);
      if (next >= 0xDC00 && next < 0xE000) skip = 4;
    }
    in += skip;
    left -= skip;
  }
}

bool IsLeadByte(unsigned char byte) {
  // The gap from 0xA0 to 0xDF holds the half-width katakana, which take a single byte.
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Length of the longest prefix of whole characters that fits in capacity.
std::size_t WholeUnitsWithin(std::u16string_view text, std::size_t capacity) {
  if (capacity >= text.size()) return text.size();
  std::size_t n = capacity;
  // With capacity 3, the units "A", "B", D83D, DE00 are cut to 2.
  if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] < 0xDC00) --n;  // do not split a pair
  return n;
}

std::size_t WholeBytesWithin(UINT codePage, std::string_view text, std::size_t capacity) {
  if (capacity >= text.size()) return text.size();
  // Walks from the start because a CP932 trail byte can look like a lead byte or an ASCII letter,
  // so a boundary cannot be found backwards from the cut.
  std::size_t position = 0;
  while (position < text.size()) {
    const auto lead = static_cast<unsigned char>(text[position]);
    std::size_t length = 1;
    if (codePage == CP_UTF8) {
      length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3
                              : lead >= 0xC0   ? 2
                                               : 1;
    } else if (IsLeadByte(lead)) {
      length = 2;
    }
    // Two double-byte characters with capacity 3 give 2: the second would end at byte 4.
    if (position + length > capacity) break;
    position += length;
  }
  return position;
}

// The caller's default character: one byte, or two when it is a double-byte character.
std::string_view DefaultCharacter(const char* defaultChar) {
  if (defaultChar == nullptr || *defaultChar == '\0') return "?";
  // The test of the second byte keeps the terminator out when a lead byte stands alone.
  return std::string_view(defaultChar, IsLeadByte(static_cast<unsigned char>(*defaultChar)) &&
                                               defaultChar[1] != '\0'
                                           ? 2
                                           : 1);
}

}  // namespace

extern "C" int MultiByteToWideChar(UINT codePage, DWORD flags, const char* multiByte,
                                   int cbMultiByte, WCHAR* wideChar, int cchWideChar) {
  // An empty input is an error, not an empty result, so 0 returned is always a failure.
  if (IconvName(codePage) == nullptr || multiByte == nullptr || cbMultiByte == 0 ||
      cbMultiByte < -1 || cchWideChar < 0 || (cchWideChar > 0 && wideChar == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // -1 includes the terminator in the conversion and in the count: "AB" gives 3. With an explicit
  // length no terminator is added.
  const std::size_t length =
      cbMultiByte == -1 ? std::strlen(multiByte) + 1 : static_cast<std::size_t>(cbMultiByte);
  std::u16string wide;
  if (!Decode(codePage, std::string_view(multiByte, length), (flags & MB_ERR_INVALID_CHARS) != 0,
              &wide)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  if (wide.size() > static_cast<std::size_t>(INT32_MAX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Size query: returns the units needed and writes nothing.
  if (cchWideChar == 0) return static_cast<int>(wide.size());
  if (wide.size() > static_cast<std::size_t>(cchWideChar)) {
    // The whole characters that fit are copied without a terminator, yet the call still returns 0.
    const std::size_t fits = WholeUnitsWithin(wide, static_cast<std::size_t>(cchWideChar));
    std::memcpy(wideChar, wide.data(), fits * sizeof(WCHAR));
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(wideChar, wide.data(), wide.size() * sizeof(WCHAR));
  return static_cast<int>(wide.size());
}

extern "C" int WideCharToMultiByte(UINT codePage, DWORD /*flags*/, const WCHAR* wideChar,
                                   int cchWideChar, char* multiByte, int cbMultiByte,
                                   const char* defaultChar, BOOL* usedDefaultChar) {
  // For UTF-8 a default character or a used-default flag is refused, because the replacement there
  // is fixed.
  if (IconvName(codePage) == nullptr || wideChar == nullptr || cchWideChar == 0 ||
      cchWideChar < -1 || cbMultiByte < 0 || (cbMultiByte > 0 && multiByte == nullptr) ||
      (codePage == CP_UTF8 && (defaultChar != nullptr || usedDefaultChar != nullptr))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::size_t length = static_cast<std::size_t>(cchWideChar);
  if (cchWideChar == -1) {
    length = 0;
    while (wideChar[length] != 0) ++length;
    // Counts the terminator, so that it is converted too.
    ++length;
  }
  bool usedDefault = false;
  std::string bytes;
  Encode(codePage, std::u16string_view(wideChar, length), DefaultCharacter(defaultChar),
         &usedDefault, &bytes);
  // Set before the size checks, so a size query or a buffer that is too small reports it too.
  if (usedDefaultChar) *usedDefaultChar = usedDefault ? TRUE : FALSE;
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (cbMultiByte == 0) return static_cast<int>(bytes.size());
  if (bytes.size() > static_cast<std::size_t>(cbMultiByte)) {
    const std::size_t fits =
        WholeBytesWithin(codePage, bytes, static_cast<std::size_t>(cbMultiByte));
    std::memcpy(multiByte, bytes.data(), fits);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(multiByte, bytes.data(), bytes.size());
  return static_cast<int>(bytes.size());
}

namespace qv {

std::u16string AnsiToWide(std::string_view ansi) {
  std::u16string wide;
  // Not strict: malformed bytes become "・". If the converter cannot be opened, the result is
  // empty.
  Decode(CP_ACP, ansi, false, &wide);
  return wide;
}

std::string WideToAnsi(std::u16string_view wide) {
  std::string ansi;
  Encode(CP_ACP, wide, "?", nullptr, &ansi);
  return ansi;
}

std::u16string Utf8ToWide(std::string_view utf8) {
  std::u16string wide;
  Decode(CP_UTF8, utf8, false, &wide);
  return wide;
}

std::string WideToUtf8(std::u16string_view wide) {
  std::string utf8;
  // The default character is empty because the UTF-8 branch does not use it.
  Encode(CP_UTF8, wide, {}, nullptr, &utf8);
  return utf8;
}

// Tests the limit before reading, so a fixed field without a terminator is fine: a full 32-unit
// name gives 32.
std::size_t WideLength(const WCHAR* text, std::size_t max) {
  if (text == nullptr) return 0;
  std::size_t length = 0;
  while (length < max && text[length] != 0) ++length;
  return length;
}

}  // namespace qv
