// Escaping control characters for one-line listings.
#include "cli/one_line_text.h"

#include <cstdio>

namespace qv::cli {

// Copies the text byte by byte, replacing control characters with visible escapes; other bytes
// pass through unchanged.
std::string OneLine(std::string_view utf8, bool quoted) {
  std::string out;
  for (const char c : utf8) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (quoted && (c == '"' || c == '\\')) {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      // The unsigned cast in the test keeps UTF-8 bytes from 0x80 up out of this branch where char
      // is signed.
      char text[8];
      std::snprintf(text, sizeof text, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += text;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace qv::cli
