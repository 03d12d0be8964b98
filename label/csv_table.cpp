// Reading CSV tables of label values.
#include "label/csv_table.h"

#include <algorithm>

#include "platform/codepage/codepage.h"

namespace qv::image {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the first continuation byte
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      // Three bytes must encode at least U+0800, which is E0 A0 80; ED A0 80 would be the first
      // surrogate, U+D800.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      // F0 90 80 80 is U+10000, the lowest four-byte character, and F4 8F BF BF is U+10FFFF, the
      // highest.
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text makes the whole text invalid, and this check keeps
    // the loop below inside it.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

std::string LineError(int line, const std::string& message) { return "line " + std::to_string(line) + ": " + message; }

// Splits the text into records of fields, each with the line it starts on.
bool SplitRecords(std::string_view text, std::vector<CsvRow>& records, std::string& error) {
  int line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    CsvRow record;
    record.line = line;
    bool recordEnded = false;
    while (!recordEnded) {
      std::string field;
      if (i < text.size() && text[i] == '"') {
        // Line breaks inside the quotes advance line, so the opening line is kept for the error.
        const int opened = line;
        ++i;
        while (true) {
          if (i >= text.size()) {
            error = LineError(opened, "a quoted field is not closed");
            return false;
          }
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (text[i] == '\n') ++line;
          field += text[i++];
        }
        if (i < text.size() && text[i] != ',' && text[i] != '\n' && !(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') &&
            !(text[i] == '\r' && i + 1 == text.size())) {
          error = LineError(line, "text after the closing quote of a field");
          return false;
        }
      } else {
        // A quote that is not the field's first character is ordinary text here, and so is a CR
        // with no LF after it, unless it ends the text.
        while (i < text.size() && text[i] != ',' && text[i] != '\n' &&
               !(text[i] == '\r' && (i + 1 == text.size() || text[i + 1] == '\n'))) {
          field += text[i++];
        }
      }
      record.fields.push_back(std::move(field));
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      // Both branches above stop at a CR only before an LF or at the end of the text, so no lone
      // CR is dropped here.
      if (i < text.size() && text[i] == '\r') ++i;
      if (i < text.size() && text[i] == '\n') ++i;
      ++line;
      recordEnded = true;
    }
    // Quoting is not remembered, so a line holding just "" counts as blank too, while "," has two
    // fields and is kept.
    const bool blank = record.fields.size() == 1 && record.fields.front().empty();
    if (!blank) records.push_back(std::move(record));
  }
  return true;
}

}  // namespace

std::string CsvTextAsUtf8(std::string_view bytes) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  if (IsUtf8(bytes)) return std::string(bytes);
  // A single malformed sequence sends the whole text through the system code page, not just the
  // bytes around it.
  return WideToUtf8(AnsiToWide(bytes));
}

std::optional<CsvTable> ReadCsvTable(std::string_view bytes, std::string& error) {
  const std::string text = CsvTextAsUtf8(bytes);
  std::vector<CsvRow> records;
  if (!SplitRecords(text, records, error)) return std::nullopt;
  if (records.empty()) {
    error = "the table is empty (the first line names the columns, each further line is a label)";
    return std::nullopt;
  }
  CsvTable table;
  // Only the fields are moved out; the header record's line stays readable for the errors below.
  table.columns = std::move(records.front().fields);
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const std::string& name = table.columns[i];
    if (name.empty()) {
      error = LineError(records.front().line, "column " + std::to_string(i + 1) + " has no name");
      return std::nullopt;
    }
    // Searches just the columns before i, so the end of that range means the name is new.
    if (std::find(table.columns.begin(), table.columns.begin() + static_cast<std::ptrdiff_t>(i), name) !=
        table.columns.begin() + static_cast<std::ptrdiff_t>(i)) {
      error = LineError(records.front().line, "column \"" + name + "\" is named twice");
      return std::nullopt;
    }
  }
  for (std::size_t r = 1; r < records.size(); ++r) {
    CsvRow& row = records[r];
    if (row.fields.size() != table.columns.size()) {
      // The row carries its own line number, which stays right after skipped blank lines and
      // quoted line breaks.
      error = LineError(row.line, std::to_string(row.fields.size()) + (row.fields.size() == 1 ? " field" : " fields") +
                                      ", the header has " + std::to_string(table.columns.size()));
      return std::nullopt;
    }
    table.rows.push_back(std::move(row));
  }
  if (table.rows.empty()) {
    error = "the table has no rows, only its header";
    return std::nullopt;
  }
  return table;
}

}  // namespace qv::image
