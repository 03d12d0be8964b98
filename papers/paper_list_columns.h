// The columns of the paper list per printer model: their headers from the string table and
// the text each cell shows for a paper record.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/paper_record.h"
#include "papers/paper_rules.h"

namespace qv::papers {

inline constexpr int kStrTwoHeadColumnCount = 250;  // "24"; headers 251 + column
inline constexpr int kStrOneHeadColumnCount = 200;  // "16"; headers 201 + column
inline constexpr int kMaxListColumns = 24;          // deleting the columns always deletes this many

// String table entries of the list (column counts and headers); empty for other numbers.
std::string ListString(int id);

// The number of columns of a form, the integer value of its count string.
int ListColumnCount(HeadForm form);
// Header of column (0-based); empty outside the form's columns.
std::string ListHeader(HeadForm form, int column);

// Text of one cell (UTF-8). Column 0 is the name from the paper-name list (system code page).
std::string CellText(const PaperRecord& record, std::string_view listName, HeadForm form, int column);

// Signed fixed-point values in millimetres: "-2.5 mm", "0 mm", "3.05 mm".
std::string FormatTenths(int tenths);
std::string FormatHundredths(int hundredths);

// A cell text shortened to fit room pixels: whole characters removed from its end (a
// double-byte character of the system code page is never split) until the rest followed by
// "..." fits. widthOf measures UTF-8 text in the list's font.
std::string ElideCellText(std::string_view utf8, int room,
                          const std::function<int(std::string_view utf8)>& widthOf);

// Insets of a cell's text inside its column: the label (column 0) 2 pixels each side, other
// cells 6; the room of a shortened text is 4 or 12 pixels less than the column.
inline constexpr int CellInset(int column) { return column == 0 ? 2 : 6; }

// Width of a column: 200 pixels for the name, the header text's width plus 15 for the others,
// widened when the list's font needs more room for the header or the widest cell (measured
// with the column's insets; labelStart is the room the label's row icon takes), so that no
// value of the registered papers is shortened to "...".
int ListColumnWidth(int column, int headerWidth, int widestCellWidth, int labelStart = 0);

}  // namespace qv::papers
