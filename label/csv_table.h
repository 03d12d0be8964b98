// Tables of label values from CSV files (RFC 4180 with a header row of column names): UTF-8
// with or without a byte order mark, or the system code page (CP932) when not valid UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::image {

struct CsvRow {
  int line = 0;  // the file line the row starts on, the header being line 1
  std::vector<std::string> fields;
};

struct CsvTable {
  std::vector<std::string> columns;
  std::vector<CsvRow> rows;
};

// The file's text as UTF-8: a leading byte order mark dropped; text that is not valid UTF-8 is
// read as the system code page.
std::string CsvTextAsUtf8(std::string_view bytes);

// Fields separated by commas, records by CRLF or LF; a field in double quotes may hold commas,
// line breaks and "" for a quote. Lines holding nothing are skipped. nullopt with error set
// ("line N: ..."): a quote not closed, text after a closing quote, a row with fewer or more
// fields than the header, a header with an empty or repeated name, no header or no rows.
std::optional<CsvTable> ReadCsvTable(std::string_view bytes, std::string& error);

}  // namespace qv::image
