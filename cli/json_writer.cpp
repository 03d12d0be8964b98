// The JSON writer: structure, indentation and string escaping.
#include "cli/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace qv::cli {
namespace {

// Produces JSON text in two layers: string literals, and a stream of nested values around them.
// Both JsonQuoted functions reduce their input to code points and pass these through
// AppendEscaped, so UTF-8 and UTF-16 text get the same escapes. Keys, scalars and opening brackets
// first go through beforeValue, which places commas and line breaks from the member count of the
// innermost level. A key sets afterKey_, which keeps the value that follows on the key's line.
constexpr char32_t kReplacement = 0xFFFD;

// Does not check for surrogates; both callers of AppendEscaped replace them beforehand. U+20AC
// takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& text, char32_t c) {
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (c >> 18));
    text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Appends one code point, escaped where JSON asks for it (quote, backslash, control characters).
void AppendEscaped(std::string& text, char32_t c) {
  switch (c) {
    case '"': text += "\\\""; return;
    case '\\': text += "\\\\"; return;
    case '\b': text += "\\b"; return;
    case '\f': text += "\\f"; return;
    case '\n': text += "\\n"; return;
    case '\r': text += "\\r"; return;
    case '\t': text += "\\t"; return;
    default: break;
  }
  if (c < 0x20 || c == 0x7F) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
    text += escape;
    return;
  }
  AppendUtf8(text, c);
}

// Decodes one UTF-8 sequence at text[i]; advances i. Overlong forms, surrogates, values above
// U+10FFFF and cut sequences are invalid: one byte is consumed and U+FFFD returned.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int length = 0;
  char32_t c = 0;
  // The smallest code point that needs this length. C0 80 decodes to 0, which is below 0x80, and
  // is refused as overlong.
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  // Checked before the loop, so that byte() never reads past the end of the view.
  if (i + length > text.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k < length; ++k) {
    const unsigned char next = byte(i + k);
    if ((next & 0xC0) != 0x80) {
      // Skipping only the lead byte lets the next call decode the byte that broke the sequence: E2
      // 41 42 gives U+FFFD, then A and B.
      ++i;
      return kReplacement;
    }
    c = (c << 6) | (next & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return c;
}

}  // namespace

std::string JsonQuoted(std::string_view utf8) {
  std::string text = "\"";
  // The loop needs no increment: DecodeUtf8 moves i forward by at least one on every path.
  for (std::size_t i = 0; i < utf8.size();) AppendEscaped(text, DecodeUtf8(utf8, i));
  text += '"';
  return text;
}

std::string JsonQuoted(std::u16string_view utf16) {
  std::string text = "\"";
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    AppendEscaped(text, c);
  }
  text += '"';
  return text;
}

void JsonWriter::newline(std::size_t depth) {
  out_ << '\n';
  for (std::size_t i = 0; i < depth; ++i) out_ << "  ";
}

void JsonWriter::beforeValue() {
  // key() has already written the comma and indentation and counted the member, so its value only
  // clears the flag.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!levels_.empty()) {
    Level& level = levels_.back();
    if (level.count++ > 0) out_ << ',';
    newline(levels_.size());
  }
}

void JsonWriter::open(char bracket, bool isObject) {
  beforeValue();
  out_ << bracket;
  levels_.push_back({isObject, 0});
}

void JsonWriter::close(char bracket) {
  if (levels_.empty()) return;
  // Read before the level is popped; an empty container closes on the same line, as {} or [].
  const bool hadMembers = levels_.back().count > 0;
  levels_.pop_back();
  // With the level gone, the depth is that of the line holding the opening bracket, so the two
  // align.
  if (hadMembers) newline(levels_.size());
  out_ << bracket;
  if (levels_.empty()) out_ << '\n';
}

void JsonWriter::beginObject() { open('{', true); }
void JsonWriter::endObject() { close('}'); }
void JsonWriter::beginArray() { open('[', false); }
void JsonWriter::endArray() { close(']'); }

void JsonWriter::key(std::string_view name) {
  beforeValue();
  out_ << JsonQuoted(name) << ": ";
  afterKey_ = true;
}

void JsonWriter::number(std::int64_t value) {
  beforeValue();
  out_ << value;
  if (levels_.empty()) out_ << '\n';
}

void JsonWriter::decimal(float value) {
  beforeValue();
  char text[32];
  // For infinity and NaN the result points at the start of the buffer, which the next test takes
  // as nothing written.
  const auto result = std::isfinite(value) ? std::to_chars(text, text + sizeof text, value) : std::to_chars_result{text, {}};
  if (result.ptr == text) {
    out_ << "null";  // JSON has no infinity or NaN
  } else {
    out_.write(text, result.ptr - text);
  }
  if (levels_.empty()) out_ << '\n';
}

void JsonWriter::boolean(bool value) {
  beforeValue();
  out_ << (value ? "true" : "false");
  if (levels_.empty()) out_ << '\n';
}

void JsonWriter::null() {
  beforeValue();
  out_ << "null";
  if (levels_.empty()) out_ << '\n';
}

void JsonWriter::string(std::string_view utf8) {
  beforeValue();
  out_ << JsonQuoted(utf8);
  if (levels_.empty()) out_ << '\n';
}

void JsonWriter::string(std::u16string_view utf16) {
  beforeValue();
  out_ << JsonQuoted(utf16);
  if (levels_.empty()) out_ << '\n';
}

}  // namespace qv::cli
