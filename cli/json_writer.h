// A small streaming JSON writer: indented output, strings always valid UTF-8 with escapes.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace qv::cli {

// Writes one JSON value (usually an object or array) to a stream, two spaces per level, and a
// newline after the outermost value. Keys and values are written in the order given; the caller
// keeps the nesting balanced.
class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}

  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  // Names the next value inside an object.
  void key(std::string_view name);

  void number(std::int64_t value);
  // A single-precision value in its shortest form that reads back the same (0.1, 10, 2.5).
  void decimal(float value);
  void boolean(bool value);
  void null();
  // UTF-8 text; bytes that are not valid UTF-8 become U+FFFD.
  void string(std::string_view utf8);
  // UTF-16 text; an unpaired surrogate becomes U+FFFD.
  void string(std::u16string_view utf16);

 private:
  void beforeValue();
  void open(char bracket, bool isObject);
  void close(char bracket);
  void newline(std::size_t depth);

  struct Level {
    bool isObject;
    int count;
  };
  std::ostream& out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

// The JSON string literal for a text, quotes included.
std::string JsonQuoted(std::string_view utf8);
std::string JsonQuoted(std::u16string_view utf16);

}  // namespace qv::cli
