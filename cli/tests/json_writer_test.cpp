// JSON writer: layout of nested values and escaping of every kind of text.
#include "cli/json_writer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qv::cli {
namespace {

// Drives JsonWriter and JsonQuoted and compares their output character by character. The first
// test walks through nested, empty and scalar values to fix indentation, commas and the final
// newline. The table tests run UTF-8 and UTF-16 input through JsonQuoted, and the last one shows
// that keys go through the same escaping as string values.
TEST(JsonWriterTest, NestedValuesAreIndentedTwoSpacesPerLevel) {
  std::ostringstream out;
  JsonWriter json(out);
  json.beginObject();
  json.key("a");
  json.number(-1);
  json.key("b");
  json.beginArray();
  json.boolean(true);
  json.null();
  json.endArray();
  json.key("c");
  json.beginObject();
  json.endObject();
  json.key("d");
  json.beginArray();
  json.endArray();
  json.endObject();
  EXPECT_EQ(out.str(),
            "{\n"
            "  \"a\": -1,\n"
            "  \"b\": [\n"
            "    true,\n"
            "    null\n"
            "  ],\n"
            "  \"c\": {},\n"
            "  \"d\": []\n"
            "}\n");
}

// Both members are std::string, so a case can carry a zero byte.
struct Utf8Case {
  std::string input;
  std::string expected;
};

TEST(JsonWriterTest, Utf8TextIsEscapedAndKeptValid) {
  // Each byte that fits no valid sequence becomes its own U+FFFD (EF BF BD): the cut sequence E5
  // 90 gives two, the encoded surrogate three. DEL is escaped too, while the slash stays as it is.
  // The literal with the stray byte is split because the b after \xFF would be read as another hex
  // digit.
  const Utf8Case cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c/", "\"a\\\"b\\\\c/\""},
      {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
      {"\x01\x1f\x7f", "\"\\u0001\\u001f\\u007f\""},
      {std::string("\0", 1), "\"\\u0000\""},
      {"\xE5\x90\x8D\xE5\x88\xBA", "\"\xE5\x90\x8D\xE5\x88\xBA\""},  // 名刺 passes as UTF-8
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},                  // four-byte sequence
      {"a\xFF"
       "b",
       "\"a\xEF\xBF\xBD"
       "b\""},                                                                       // stray byte
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                                  // overlong "/"
      {"\xE5\x90", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                                  // cut sequence
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // encoded surrogate
      {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // above U+10FFFF
  };
  for (const Utf8Case& c : cases) EXPECT_EQ(JsonQuoted(c.input), c.expected) << c.input;
}

struct Utf16Case {
  std::u16string input;
  std::string expected;
};

TEST(JsonWriterTest, Utf16TextBecomesUtf8) {
  const Utf16Case cases[] = {
      {u"A\u00e9", "\"A\xC3\xA9\""},
      {u"\u540d\u523a\uff14", "\"\xE5\x90\x8D\xE5\x88\xBA\xEF\xBC\x94\""},  // 名刺４
      {u"\xD83D\xDE00", "\"\xF0\x9F\x98\x80\""},                            // surrogate pair
      {u"\xD800x", "\"\xEF\xBF\xBDx\""},                                    // lone high
      {u"x\xDC00", "\"x\xEF\xBF\xBD\""},                                    // lone low
      {u"\"\t\x1b", "\"\\\"\\t\\u001b\""},
  };
  for (const Utf16Case& c : cases) EXPECT_EQ(JsonQuoted(c.input), c.expected);
}

TEST(JsonWriterTest, KeysAreEscapedLikeValues) {
  std::ostringstream out;
  JsonWriter json(out);
  json.beginObject();
  json.key("a\"b");
  json.string(std::string_view("\n"));
  json.endObject();
  EXPECT_EQ(out.str(), "{\n  \"a\\\"b\": \"\\n\"\n}\n");
}

}  // namespace
}  // namespace qv::cli
