// Column table of the paper list and the texts of its cells.
#include "papers/paper_list_columns.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "papers/paper_names.h"
#include "papers/tool_texts.h"

namespace qv::papers {

namespace {

// Produces the paper list's texts: the columns a form has, their headers and how a stored value
// reads in its cell. One column table per form drives this: its size becomes the count string, its
// order fixes the header string ids, and the cell kind of an entry picks the formatting in
// CellText. ListColumnWidth and ElideCellText then fit the texts, from widths measured by the
// caller.
enum class Cell { Name,
                  PaperType,
                  Micrometres,
                  Millimetres,
                  Tenths,
                  Hundredths,
                  Number,
                  OnOff,
                  ThinLine,
                  Ribbon };

struct Column {
  const char* header;
  Cell cell;
  LONG PaperRecord::*field;  // null for the name and the thin-line bits
};

using R = PaperRecord;

// Columns 0–9 of both models.
#define QV_COMMON_COLUMNS(vertical, horizontal)                                            \
  {"用紙名", Cell::Name, nullptr}, {"用紙種類", Cell::PaperType, &R::paperType},           \
      {"用紙幅", Cell::Micrometres, &R::width}, {"用紙長", Cell::Micrometres, &R::length}, \
      {"上余白", Cell::Millimetres, &R::topMargin},                                        \
      {"下余白", Cell::Millimetres, &R::bottomMargin},                                     \
      {"左余白", Cell::Millimetres, &R::leftMargin},                                       \
      {"右余白", Cell::Millimetres, &R::rightMargin},                                      \
      {vertical, Cell::Tenths, &R::verticalAdjustment}, { horizontal, Cell::Tenths, &R::horizontalAdjustment }

// Both tables are built once, and the returned reference stays valid. An entry's position is its
// column number and also the offset of its header string id, so inserting an entry shifts the ids
// of those after it.
const std::vector<Column>& Columns(HeadForm form) {
  static const std::vector<Column> twoHead = {
      QV_COMMON_COLUMNS("全体縦位置微調", "全体横位置微調"),
      {"ﾍｯﾄﾞ1縦位置微調", Cell::Hundredths, &R::head1VerticalAdjustment},
      {"ﾍｯﾄﾞ1横位置微調", Cell::Hundredths, &R::head1HorizontalAdjustment},
      {"ﾍｯﾄﾞ2縦位置微調", Cell::Hundredths, &R::head2VerticalAdjustment},
      {"ﾍｯﾄﾞ2横位置微調", Cell::Hundredths, &R::head2HorizontalAdjustment},
      {"ﾍｯﾄﾞ1濃度微調", Cell::Number, &R::head1Density},
      {"ﾍｯﾄﾞ2濃度微調", Cell::Number, &R::head2Density},
      {"白抜き文字印字", Cell::OnOff, &R::whiteText},
      {"細線強調", Cell::ThinLine, nullptr},
      {"ﾍｯﾄﾞ1ﾘﾎﾞﾝ種類", Cell::Ribbon, &R::head1RibbonType},
      {"ﾍｯﾄﾞ2ﾘﾎﾞﾝ種類", Cell::Ribbon, &R::head2RibbonType},
      {"ﾍｯﾄﾞ1巻き取り側電圧微調", Cell::Number, &R::head1TakeupVoltage},
      {"ﾍｯﾄﾞ1送り側電圧微調", Cell::Number, &R::head1SupplyVoltage},
      {"ﾍｯﾄﾞ2巻き取り側電圧微調", Cell::Number, &R::head2TakeupVoltage},
      {"ﾍｯﾄﾞ2送り側電圧微調", Cell::Number, &R::head2SupplyVoltage},
  };
  // The one head's values sit in the Head 2 slots.
  static const std::vector<Column> oneHead = {
      QV_COMMON_COLUMNS("縦位置微調", "横位置微調"),
      {"濃度微調", Cell::Number, &R::head2Density},
      {"白抜き文字印字", Cell::OnOff, &R::whiteText},
      {"細線強調", Cell::ThinLine, nullptr},
      {"ﾘﾎﾞﾝ種類", Cell::Ribbon, &R::head2RibbonType},
      {"巻き取り側電圧微調", Cell::Number, &R::head2TakeupVoltage},
      {"送り側電圧微調", Cell::Number, &R::head2SupplyVoltage},
  };
  return form == HeadForm::TwoHead ? twoHead : oneHead;
}
#undef QV_COMMON_COLUMNS

std::string Mm(long long value) { return std::to_string(value) + " mm"; }

// Byte length of the character starting at text[at] in the system code page.
std::size_t CharLength(std::string_view ansi, std::size_t at) {
  // A lead byte that ends the text counts as one byte, so stepping by this length never passes the
  // end.
  return IsLeadByte(static_cast<unsigned char>(ansi[at])) && at + 1 < ansi.size() ? 2 : 1;
}

}  // namespace

// Answers from the column tables, so counts and headers cannot disagree with the cells: 250 gives
// "24" and 251 to 274 the two-head headers, 200 gives "16" and 201 to 216 the one-head ones.
std::string ListString(int id) {
  for (HeadForm form : {HeadForm::TwoHead, HeadForm::OneHead}) {
    int countId = form == HeadForm::TwoHead ? kStrTwoHeadColumnCount : kStrOneHeadColumnCount;
    const std::vector<Column>& columns = Columns(form);
    if (id == countId) return std::to_string(columns.size());
    // The id right after the count id is column 0: 253 gives columns[2], the paper width.
    if (id > countId && id <= countId + static_cast<int>(columns.size())) return columns[id - countId - 1].header;
  }
  return {};
}

int ListColumnCount(HeadForm form) {
  return std::atoi(ListString(form == HeadForm::TwoHead ? kStrTwoHeadColumnCount : kStrOneHeadColumnCount).c_str());
}

std::string ListHeader(HeadForm form, int column) {
  // The range check keeps neighbouring strings out: column −1 would otherwise reach the count
  // string itself, as 250 + 1 − 1 is 250.
  if (column < 0 || column >= ListColumnCount(form)) return {};
  return ListString((form == HeadForm::TwoHead ? kStrTwoHeadColumnCount : kStrOneHeadColumnCount) + 1 + column);
}

std::string FormatTenths(int tenths) {
  // Widened before taking the absolute value, because the smallest int has no positive counterpart
  // in int.
  long long m = std::llabs(static_cast<long long>(tenths));
  // The sign is kept apart because the whole part may be 0: −5 gives 0 and 5, and must read "-0.5
  // mm".
  std::string sign = tenths < 0 ? "-" : "";
  if (m % 10 == 0) return sign + Mm(m / 10);
  return sign + std::to_string(m / 10) + "." + std::to_string(m % 10) + " mm";
}

std::string FormatHundredths(int hundredths) {
  long long m = std::llabs(static_cast<long long>(hundredths));
  std::string sign = hundredths < 0 ? "-" : "";
  if (m % 100 == 0) return sign + Mm(m / 100);
  std::string whole = sign + std::to_string(m / 100) + "." + std::to_string((m % 100) / 10);
  if (m % 10 == 0) return whole + " mm";
  return whole + std::to_string(m % 10) + " mm";
}

std::string CellText(const PaperRecord& record, std::string_view listName, HeadForm form, int column) {
  const std::vector<Column>& columns = Columns(form);
  if (column < 0 || column >= static_cast<int>(columns.size())) return {};
  const Column& c = columns[column];
  // The name and thin-line columns have no field; their cases below do not use this 0.
  int value = c.field ? record.*c.field : 0;
  switch (c.cell) {
    // The name is taken from the caller's list, not from the record's own name field.
    case Cell::Name: return AnsiToUtf8(listName);
    // A stored type outside the labels shows no text rather than another string.
    case Cell::PaperType: return value >= 0 && value < 5 ? ToolString(kStrPaperTypeFirst + value) : std::string();
    case Cell::Ribbon: return value >= 0 && value < 6 ? ToolString(kStrRibbonTypeFirst + value) : std::string();
    // Integer division drops the part below a millimetre: 104900 reads "104 mm".
    case Cell::Micrometres: return Mm(value / 1000);
    case Cell::Millimetres: return Mm(value);
    case Cell::Tenths: return FormatTenths(value);
    case Cell::Hundredths: return FormatHundredths(value);
    case Cell::Number: return std::to_string(value);
    case Cell::OnOff: return value != 0 ? "ON" : "OFF";
    // The thin line is only part of the option bits, so it is read through the record's accessor
    // instead of a field.
    case Cell::ThinLine: return record.thinLineEmphasis() != 0 ? "ON" : "OFF";
  }
  return {};
}

int ListColumnWidth(int column, int headerWidth, int widestCellWidth, int labelStart) {
  constexpr int kNameWidth = 200, kHeaderGap = 15;
  const int given = column == 0 ? kNameWidth : headerWidth + kHeaderGap;
  // Example for column 3 with a 60 pixel header and a 90 pixel widest cell: given is 75, content
  // is 90 + 12 = 102, so the column gets 102. The icon's room counts for column 0 only.
  const int content = (column == 0 ? labelStart : 0) + widestCellWidth + 2 * CellInset(column);
  return std::max(given, content);
}

std::string ElideCellText(std::string_view utf8, int room, const std::function<int(std::string_view)>& widthOf) {
  if (widthOf(utf8) <= room) return std::string(utf8);
  // Characters are counted in the system code page, where a name lives; text without a
  // system code page form is cut on UTF-8 characters instead.
  std::optional<std::string> ansi = Utf8ToAnsi(utf8);
  // The empty prefix comes first and the full text is not among them, so a shortened text loses at
  // least one character.
  std::vector<std::string> prefixes;  // UTF-8 prefixes ending on whole characters, shortest first
  if (ansi) {
    // Steps by whole code page characters, then converts each prefix back, since widths are
    // measured on UTF-8.
    for (std::size_t at = 0; at < ansi->size(); at += CharLength(*ansi, at))
      prefixes.push_back(AnsiToUtf8(std::string_view(*ansi).substr(0, at)));
  } else {
    // Bytes of the form 10xxxxxx continue a UTF-8 character; a prefix may end only before a byte
    // that starts one.
    for (std::size_t at = 0; at < utf8.size(); ++at)
      if ((static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80) prefixes.emplace_back(utf8.substr(0, at));
  }
  // Goes from the longest prefix down and measures it with its dots, so the first that fits keeps
  // the most text.
  for (auto it = prefixes.rbegin(); it != prefixes.rend(); ++it) {
    std::string candidate = *it + "...";
    if (widthOf(candidate) <= room) return candidate;
  }
  // Returned even when the dots alone are wider than the room.
  return "...";
}

}  // namespace qv::papers
