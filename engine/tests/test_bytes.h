// Helpers for writing expected byte streams by hand: hex text, command texts, concatenation.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace qv::engine::testing {

using Bytes = std::vector<std::uint8_t>;

// "FE FF 01" → {0xFE, 0xFF, 0x01}.
inline Bytes Hex(std::string_view text) {
  Bytes bytes;
  std::istringstream in{std::string(text)};
  for (std::string pair; in >> pair;) bytes.push_back(static_cast<std::uint8_t>(std::strtoul(pair.c_str(), nullptr, 16)));
  return bytes;
}

inline Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A command text followed by its LF NUL terminator.
inline Bytes Command(std::string_view text) {
  Bytes bytes = Text(text);
  bytes.push_back(0x0A);
  bytes.push_back(0x00);
  return bytes;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

inline Bytes Repeat(std::uint8_t value, std::size_t count) { return Bytes(count, value); }

// Shows bytes as hex in failure messages.
inline std::string Dump(const Bytes& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t b : bytes) {
    if (b >= 0x20 && b < 0x7F) {
      out.push_back(static_cast<char>(b));
    } else {
      out += '<';
      out.push_back(digits[b >> 4]);
      out.push_back(digits[b & 15]);
      out += '>';
    }
  }
  return out;
}

}  // namespace qv::engine::testing
