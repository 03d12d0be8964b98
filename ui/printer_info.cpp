// Spooler queries with a size query first.
#include "ui/printer_info.h"

namespace qv::ui {

// Reads variable-size printer and driver data from the spooler. The two info readers ask for the
// size with an empty buffer, allocate that much and call again; the directory reader tries a fixed
// buffer first. A failed final read gives nullopt, so a caller never receives a partly filled
// buffer.
std::optional<InfoBuffer> ReadPrinterInfo2(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  if (needed == 0) return std::nullopt;
  InfoBuffer buffer(needed);
  if (!GetPrinterW(printer, 2, buffer.data(), buffer.size(), &needed)) return std::nullopt;
  return buffer;
}

std::optional<InfoBuffer> ReadDriverInfo(HANDLE printer, DWORD level) {
  DWORD needed = 0;
  GetPrinterDriverW(printer, nullptr, level, nullptr, 0, &needed);
  // The size stays 0 when the query failed for a reason other than space, so there is nothing to
  // allocate.
  if (needed == 0) return std::nullopt;
  InfoBuffer buffer(needed);
  if (!GetPrinterDriverW(printer, nullptr, level, buffer.data(), buffer.size(), &needed)) {
    return std::nullopt;
  }
  return buffer;
}

std::optional<std::u16string> ReadDriverDirectory(const char16_t* environment) {
  // Room for 1024 bytes first, as the tool launch asks; a longer directory is read in full.
  DWORD needed = 0;
  InfoBuffer buffer(1024);
  auto* env = const_cast<LPWSTR>(environment);
  if (!GetPrinterDriverDirectoryW(nullptr, env, 1, buffer.data(), buffer.size(), &needed)) {
    // If the buffer was already large enough, the failure has another cause and a second try would
    // not help.
    if (needed <= buffer.size()) return std::nullopt;
    buffer = InfoBuffer(needed);
    if (!GetPrinterDriverDirectoryW(nullptr, env, 1, buffer.data(), buffer.size(), &needed)) {
      return std::nullopt;
    }
  }
  const auto* text = buffer.as<char16_t>();
  // The size is in bytes, so 1024 give 512 units; this bound ends the scan even without a
  // terminator.
  std::size_t units = buffer.size() / sizeof(char16_t);
  std::size_t length = 0;
  while (length < units && text[length] != 0) ++length;
  return std::u16string(text, length);
}

std::u16string WideString(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

}  // namespace qv::ui
