// Building command texts: ESC-led ASCII with fixed-width digit fields, ended by LF NUL.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv::engine {

inline constexpr std::string_view kCommandEnd{"\n\0", 2};

class CommandText {
 public:
  CommandText& text(std::string_view part) {
    text_.append(part);
    return *this;
  }
  // One decimal digit; values outside 0 … 9 are held to the nearer end, so that a damaged
  // setting can never put anything but a digit into the command.
  CommandText& digit(std::int64_t value) {
    text_.push_back(static_cast<char>('0' + std::clamp<std::int64_t>(value, 0, 9)));
    return *this;
  }
  // Thousands, hundreds, tens and units digit (0 … 9999).
  CommandText& digits4(std::int64_t value) { return fixed(std::clamp<std::int64_t>(value, 0, 9999), 4); }
  // Sign, then hundreds, tens and units digit of the absolute value (−999 … 999).
  CommandText& signed3(std::int64_t value) { return sign(value).fixed(std::min<std::int64_t>(Abs(value), 999), 3); }
  // Sign, then tens and units digit of the absolute value (−99 … 99).
  CommandText& signed2(std::int64_t value) { return sign(value).fixed(std::min<std::int64_t>(Abs(value), 99), 2); }
  // Ends the command with LF NUL.
  CommandText& end() {
    text_.append(kCommandEnd);
    return *this;
  }
  std::string_view view() const { return text_; }

 private:
  static std::int64_t Abs(std::int64_t value) { return value < 0 ? -value : value; }
  CommandText& sign(std::int64_t value) {
    text_.push_back(value >= 0 ? '+' : '-');
    return *this;
  }
  CommandText& fixed(std::int64_t value, int width) {
    char digits[4];
    for (int i = width - 1; i >= 0; --i, value /= 10) digits[i] = static_cast<char>('0' + value % 10);
    text_.append(digits, static_cast<std::size_t>(width));
    return *this;
  }
  std::string text_;
};

}  // namespace qv::engine
