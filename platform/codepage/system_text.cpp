// System code page text and its conversions.
#include "platform/codepage/system_text.h"

#include "platform/codepage/codepage.h"

namespace qv {

// Text comes in from UTF-16 with replacement or from UTF-8 with refusal, is kept as code page
// bytes, and goes out by way of UTF-16.
SystemText SystemText::FromWide(std::u16string_view wide) { return SystemText(WideToAnsi(wide)); }

std::optional<SystemText> SystemText::FromUtf8(std::string_view utf8) {
  const std::u16string wide = Utf8ToWide(utf8);
  // A size of 0 counts as failure below, so empty text has to succeed here.
  if (wide.empty()) return SystemText();
  BOOL usedDefault = FALSE;
  // This sizing call writes no bytes but already reports unmappable characters, so such text is
  // refused before anything is allocated.
  const int needed = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                         &usedDefault);
  if (needed <= 0 || usedDefault) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(needed), '\0');
  if (WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), needed, nullptr,
                          &usedDefault) != needed ||
      usedDefault)
    return std::nullopt;
  return SystemText(std::move(bytes));
}

std::u16string SystemText::toWide() const { return AnsiToWide(bytes_); }

std::string SystemText::toUtf8() const { return WideToUtf8(toWide()); }

}  // namespace qv
