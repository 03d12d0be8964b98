// CSV tables of label values: quoting, line breaks, encodings and the tables refused.
#include "label/csv_table.h"

#include <gtest/gtest.h>

namespace qv::image {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Feeds byte strings to ReadCsvTable and compares columns, fields and line numbers, or the message
// when the table is refused; CsvTextAsUtf8, the conversion to UTF-8, is also called directly. Each
// table case starts with an empty error string and prints its label on failure. Expected texts are
// UTF-8 whatever encoding the input had.
TEST(CsvTable, ReadsQuotesLineBreaksAndEncodings) {
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> columns;
    Rows rows;
    std::vector<int> lines;
  } cases[] = {
      {"LF, no final break", "a,b\n1,2\n3,4", {"a", "b"}, {{"1", "2"}, {"3", "4"}}, {2, 3}},
      {"CRLF and a final break", "a,b\r\n1,2\r\n", {"a", "b"}, {{"1", "2"}}, {2}},
      {"quoted commas, quotes and an empty quoted field", "a,b,c\n\"x,y\",\"say \"\"hi\"\"\",\"\"\n", {"a", "b", "c"}, {{"x,y", "say \"hi\"", ""}}, {2}},
      {"line breaks inside quotes count as lines", "a,b\r\n\"one\r\ntwo\",\"3\n4\"\r\n5,6\r\n", {"a", "b"}, {{"one\r\ntwo", "3\n4"}, {"5", "6"}}, {2, 5}},
      {"empty fields and spaces kept", "a,b,c\n, x ,\n", {"a", "b", "c"}, {{"", " x ", ""}}, {2}},
      {"blank lines skipped", "a\n\n1\r\n\r\n2\n", {"a"}, {{"1"}, {"2"}}, {3, 5}},
      {"a quote inside an unquoted field is text", "a\n5\"3\n", {"a"}, {{"5\"3"}}, {2}},
      {"UTF-8 byte order mark dropped", "\xEF\xBB\xBFname\n\xE5\xB1\xB1\xE7\x94\xB0\n", {"name"}, {{"\xE5\xB1\xB1\xE7\x94\xB0"}}, {2}},
      {"CP932 when not UTF-8", "\x96\xBC\x91\x4F\r\n\x8E\x52\x93\x63\r\n", {"\xE5\x90\x8D\xE5\x89\x8D"}, {{"\xE5\xB1\xB1\xE7\x94\xB0"}}, {2}},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto table = ReadCsvTable(c.bytes, error);
    ASSERT_TRUE(table) << c.what << ": " << error;
    EXPECT_EQ(table->columns, c.columns) << c.what;
    Rows rows;
    std::vector<int> lines;
    for (const CsvRow& row : table->rows) {
      rows.push_back(row.fields);
      lines.push_back(row.line);
    }
    EXPECT_EQ(rows, c.rows) << c.what;
    EXPECT_EQ(lines, c.lines) << c.what;
  }
}

TEST(CsvTable, RefusesBrokenTablesNamingTheLine) {
  const struct {
    const char* what;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"too few fields", "a,b,c\n1,2,3\n\"x\ny\",2,3\n4,5\n", "line 5: 2 fields, the header has 3"},
      {"too many fields", "a\n1,2\n", "line 2: 2 fields, the header has 1"},
      {"unterminated quote", "a,b\n1,2\n\"3,4\n5,6\n", "line 3: a quoted field is not closed"},
      {"text after a closing quote", "a\n\"x\"y\n", "line 2: text after the closing quote of a field"},
      {"empty file", "", "the table is empty (the first line names the columns, each further line is a label)"},
      {"only a byte order mark and breaks", "\xEF\xBB\xBF\r\n\r\n",
       "the table is empty (the first line names the columns, each further line is a label)"},
      {"header only", "name,id\r\n", "the table has no rows, only its header"},
      {"unnamed column", "a,,c\n1,2,3\n", "line 1: column 2 has no name"},
      {"repeated column", "a,b,a\n1,2,3\n", "line 1: column \"a\" is named twice"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadCsvTable(c.bytes, error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST(CsvTable, TextOfInvalidUtf8IsReadAsTheSystemCodePage) {
  // An overlong form and a cut-off sequence are not UTF-8: the bytes are CP932 ("ﾀｯ", "螻").
  EXPECT_EQ(CsvTextAsUtf8("\xC0\xAF"), "\xEF\xBE\x80\xEF\xBD\xAF");
  // E5 opens a three-byte UTF-8 sequence but only one byte follows, so the pair is read as one
  // double-byte CP932 character.
  EXPECT_EQ(CsvTextAsUtf8("\xE5\xB1"), "\xE8\x9E\xBB");
  // Valid UTF-8 passes unchanged apart from the dropped byte order mark.
  EXPECT_EQ(CsvTextAsUtf8("\xEF\xBB\xBF\xE5\xB1\xB1"), "\xE5\xB1\xB1");
}

}  // namespace
}  // namespace qv::image
