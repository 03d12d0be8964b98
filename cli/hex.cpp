// Hexadecimal text of stored bytes.
#include "cli/hex.h"

namespace qv::cli {
namespace {

// Gives -1 for a character that is no hexadecimal digit, which ParseHex must test for before it
// shifts the value.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string ToHex(std::span<const BYTE> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (BYTE b : bytes) {
    // High digit first: 0x3C becomes "3", then "c".
    text += kDigits[b >> 4];
    text += kDigits[b & 0xF];
  }
  return text;
}

std::optional<std::vector<BYTE>> ParseHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<BYTE> bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = DigitValue(text[i]);
    // The even length checked above keeps i + 1 inside the text.
    const int low = DigitValue(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // "a7" gives 10 << 4 | 7, which is 167.
    bytes.push_back(static_cast<BYTE>(high << 4 | low));
  }
  return bytes;
}

}  // namespace qv::cli
