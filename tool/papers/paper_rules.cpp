// The paper rules of the edit dialog and the new-paper wizard.
#include "tool/papers/paper_rules.h"

#include <cctype>
#include <algorithm>
#include <charconv>

#include "tool/papers/tool_texts.h"

namespace qv::papers {

namespace {
using V = PaperValues;

// Converts paper settings between table records and dialog values, and decides whether they are
// acceptable. For an existing paper, LoadPaperValues fills the values, ExchangeNumber checks typed
// text against limits such as those in EditFields, ValidatePaper checks the values together and
// StorePaperValues writes them back. For a new one, CheckNewPaperName and CheckNewPaperSize belong
// before NewPaperRecord, which takes the sizes as given. A refusal carries a caption and a text;
// an empty optional from a check means accepted. Records hold width and length multiplied by 1000,
// but margins unscaled.
Refusal AppMessage(std::string text) { return {ToolString(kStrAppTitle), std::move(text)}; }
Refusal RegisterMessage(const char* text) { return {text::kRegisterCaption, text}; }
Refusal CreateMessage(const char* text) { return {text::kCreateCaption, text}; }

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// Rules on a name common to the edit dialog and the wizard, after its emptiness check.
std::optional<const char*> NameRule(std::string_view name, const std::vector<std::string>& paperNames,
                                    int skipIndex) {
  // front() and back() need a non-empty name, so callers test for that first. Looking at the last
  // byte is enough, because 0x20 is never the second byte of a Shift-JIS character.
  if (name.front() == ' ' || name.back() == ' ') return text::kNameInvalid;
  TextMeasure measure = MeasureShiftJis(name);
  if (measure.characters > kPaperNameMaxChars || measure.bytes > kNameMaxBytes) return text::kNameTooLong;
  // skipIndex is the row being edited, which may keep its own name; -1 matches no row, so a new
  // paper is compared with every name.
  for (std::size_t i = 0; i < paperNames.size(); ++i)
    if (static_cast<int>(i) != skipIndex && paperNames[i] == name) return text::kNameDuplicate;
  return std::nullopt;
}

// At least 10 must remain each way inside the margins, and at most 104 across. Width 120 with side
// margins 8 and 8 leaves 104 and passes; 8 and 7 leave 105 and fail.
bool MarginsValid(int width, int length, int top, int bottom, int left, int right) {
  // 64-bit sums: the values come from outside and may be anything.
  long long printableLength = static_cast<long long>(length) - top - bottom;
  long long printableWidth = static_cast<long long>(width) - left - right;
  // (The printable length and width being at least 10 includes the margins fitting the paper.)
  return printableLength >= 10 && printableWidth >= 10 && printableWidth <= 104;
}

// The % operator keeps the dividend's sign: -1 % 2 is -1, and adding 2 and reducing again gives 1.
int NonNegativeModulo2(int value) { return ((value % 2) + 2) % 2; }
}  // namespace

// Each row ties a control number to the PaperValues member it edits, with its kind, lowest and
// highest value. The tables are static, so pointers from FindEditField stay valid. ValidatePaper
// and CheckNewPaperSize repeat many of these limits as literals, so a changed limit must be
// changed there too.
const std::vector<EditField>& EditFields(HeadForm form) {
  static const std::vector<EditField> twoHead = {
      {1000, &V::paperType, FieldKind::List, 0, 4},
      {1001, &V::head1RibbonType, FieldKind::List, 0, 1},
      {1002, &V::head2RibbonType, FieldKind::List, 0, 5},
      {1004, &V::width, FieldKind::Unsigned, 45, 120},
      {1005, &V::length, FieldKind::Unsigned, 55, 300},
      {1006, &V::topMargin, FieldKind::Unsigned, 0, 290},
      {1007, &V::bottomMargin, FieldKind::Unsigned, 0, 290},
      {1008, &V::leftMargin, FieldKind::Unsigned, 0, 110},
      {1009, &V::rightMargin, FieldKind::Unsigned, 0, 110},
      {1010, &V::verticalAdjustment, FieldKind::Signed, -300, 100},
      {1011, &V::horizontalAdjustment, FieldKind::Signed, -999, 999},
      {1012, &V::head1VerticalAdjustment, FieldKind::Signed, -999, 999},
      {1013, &V::head1HorizontalAdjustment, FieldKind::Signed, -400, 400},
      {1014, &V::head2VerticalAdjustment, FieldKind::Signed, -999, 999},
      {1015, &V::head2HorizontalAdjustment, FieldKind::Signed, -400, 400},
      {1016, &V::head1Density, FieldKind::Signed, -20, 20},
      {1017, &V::head2Density, FieldKind::Signed, -20, 20},
      {1018, &V::head1TakeupVoltage, FieldKind::Signed, -50, 50},
      {1019, &V::head1SupplyVoltage, FieldKind::Signed, -50, 50},
      {1020, &V::head2TakeupVoltage, FieldKind::Signed, -50, 50},
      {1044, &V::whiteText, FieldKind::Check, 0, 1},
      {1021, &V::head2SupplyVoltage, FieldKind::Signed, -50, 50},
      {1055, &V::thinLine, FieldKind::Check, 0, 1},
  };
  // Leaves out the head 1 settings and the head 2 position adjustments, and limits the head 2
  // ribbon type to 0 and 1 instead of 0 to 5.
  static const std::vector<EditField> oneHead = {
      {1004, &V::width, FieldKind::Unsigned, 45, 120},
      {1005, &V::length, FieldKind::Unsigned, 55, 300},
      {1006, &V::topMargin, FieldKind::Unsigned, 0, 290},
      {1007, &V::bottomMargin, FieldKind::Unsigned, 0, 290},
      {1008, &V::leftMargin, FieldKind::Unsigned, 0, 110},
      {1009, &V::rightMargin, FieldKind::Unsigned, 0, 110},
      {1010, &V::verticalAdjustment, FieldKind::Signed, -300, 100},
      {1011, &V::horizontalAdjustment, FieldKind::Signed, -999, 999},
      {1017, &V::head2Density, FieldKind::Signed, -20, 20},
      {1020, &V::head2TakeupVoltage, FieldKind::Signed, -50, 50},
      {1000, &V::paperType, FieldKind::List, 0, 4},
      {1002, &V::head2RibbonType, FieldKind::List, 0, 1},
      {1021, &V::head2SupplyVoltage, FieldKind::Signed, -50, 50},
      {1044, &V::whiteText, FieldKind::Check, 0, 1},
      {1055, &V::thinLine, FieldKind::Check, 0, 1},
  };
  return form == HeadForm::TwoHead ? twoHead : oneHead;
}

const EditField* FindEditField(HeadForm form, int control) {
  for (const EditField& field : EditFields(form))
    if (field.control == control) return &field;
  return nullptr;
}

// Refuses in two stages: text that is no whole number gets the integer message, a number outside
// low to high the range message. For a signed field of -20 to 20, " +12 " gives 12, "1.5" gets the
// first message and "21" the second.
Exchanged ExchangeNumber(std::string_view text, FieldKind kind, int low, int high) {
  Exchanged result;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  bool isUnsigned = kind == FieldKind::Unsigned;
  const char* notANumber = isUnsigned ? text::kEnterPositiveInteger : text::kEnterInteger;
  std::string_view digits = text;
  // An unsigned field keeps its sign in digits, so "-5" fails the digit test and gets the
  // positive-integer message rather than the range message.
  if (!isUnsigned && !digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    result.refusal = AppMessage(notANumber);
    return result;
  }
  // from_chars accepts a leading minus but not a plus. The digit test has passed, so text is not
  // empty here.
  if (text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits too long for long long make from_chars report an error, which ends in the range message
  // as well. The limits are compared before the value is narrowed to int.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    result.refusal = AppMessage(FormatRangeMessage(low, high));
    return result;
  }
  result.value = static_cast<int>(value);
  return result;
}

std::optional<Refusal> ExchangeName(std::string_view name) {
  if (name.size() > static_cast<std::size_t>(kNameMaxBytes)) return AppMessage(FormatLengthMessage(kNameMaxBytes));
  return std::nullopt;
}

PaperValues LoadPaperValues(const PaperRecord& record, std::string_view listName, HeadForm form) {
  PaperValues v;
  v.name = std::string(listName);
  v.paperType = record.paperType;
  v.head1RibbonType = record.head1RibbonType;
  // The one-head form knows only ribbon types 0 and 1, so other stored numbers are folded onto
  // them: 3 becomes 1.
  v.head2RibbonType = form == HeadForm::OneHead ? NonNegativeModulo2(record.head2RibbonType) : record.head2RibbonType;
  // Integer division drops the remainder: 100000 and 100999 both give 100.
  v.width = record.width / 1000;
  v.length = record.length / 1000;
  v.topMargin = record.topMargin;
  v.bottomMargin = record.bottomMargin;
  v.leftMargin = record.leftMargin;
  v.rightMargin = record.rightMargin;
  v.verticalAdjustment = record.verticalAdjustment;
  v.horizontalAdjustment = record.horizontalAdjustment;
  v.head1VerticalAdjustment = record.head1VerticalAdjustment;
  v.head1HorizontalAdjustment = record.head1HorizontalAdjustment;
  v.head2VerticalAdjustment = record.head2VerticalAdjustment;
  v.head2HorizontalAdjustment = record.head2HorizontalAdjustment;
  v.head1Density = record.head1Density;
  v.head2Density = record.head2Density;
  v.head1TakeupVoltage = record.head1TakeupVoltage;
  v.head1SupplyVoltage = record.head1SupplyVoltage;
  v.head2TakeupVoltage = record.head2TakeupVoltage;
  v.head2SupplyVoltage = record.head2SupplyVoltage;
  v.whiteText = record.whiteText;
  v.thinLine = (record.optionBits >> 4) & 0xF;
  return v;
}

// Compares with a fresh load of the record, not its raw fields, so dropped remainders and folded
// ribbon types do not count as changes. Besides the name, only members with a control in this form
// are compared.
bool IsModified(const PaperValues& values, const PaperRecord& record, std::string_view listName, HeadForm form) {
  PaperValues loaded = LoadPaperValues(record, listName, form);
  if (values.name != loaded.name) return true;
  for (const EditField& field : EditFields(form))
    if (values.*field.value != loaded.*field.value) return true;
  return false;
}

// Reports the first broken rule in the order name, width, length, margins, positions, densities,
// voltages. The empty name has to be caught before NameRule, which reads its first and last byte.
std::optional<Refusal> ValidatePaper(const PaperValues& v, int shownIndex,
                                     const std::vector<std::string>& paperNames, HeadForm form) {
  if (v.name.empty()) return RegisterMessage(text::kNameInvalid);
  if (auto rule = NameRule(v.name, paperNames, shownIndex)) return RegisterMessage(*rule);
  if (!InRange(v.width, 45, 120)) return RegisterMessage(text::kWidthOutOfRange);
  if (!InRange(v.length, 55, 300)) return RegisterMessage(text::kLengthOutOfRange);
  if (!MarginsValid(v.width, v.length, v.topMargin, v.bottomMargin, v.leftMargin, v.rightMargin))
    return RegisterMessage(text::kMarginsOutOfRange);
  bool two = form == HeadForm::TwoHead;
  bool positions = InRange(v.verticalAdjustment, -300, 100) && InRange(v.horizontalAdjustment, -999, 999);
  if (two)
    positions = positions && InRange(v.head1VerticalAdjustment, -999, 999) &&
                InRange(v.head1HorizontalAdjustment, -400, 400) && InRange(v.head2VerticalAdjustment, -999, 999) &&
                InRange(v.head2HorizontalAdjustment, -400, 400);
  if (!positions) return RegisterMessage(text::kPositionOutOfRange);
  bool densities = InRange(v.head2Density, -20, 20) && (!two || InRange(v.head1Density, -20, 20));
  if (!densities) return RegisterMessage(text::kDensityOutOfRange);
  bool voltages = InRange(v.head2TakeupVoltage, -50, 50) && InRange(v.head2SupplyVoltage, -50, 50);
  if (two) voltages = voltages && InRange(v.head1TakeupVoltage, -50, 50) && InRange(v.head1SupplyVoltage, -50, 50);
  if (!voltages) return RegisterMessage(text::kVoltageOutOfRange);
  return std::nullopt;
}

// Works on a copy, so a name that SetNameOfRecord refuses leaves the record and *sizeChanged
// untouched. The numbers are stored without a check; ValidatePaper has to come first.
bool StorePaperValues(PaperRecord& record, const PaperValues& v, HeadForm form, PlatformFamily family,
                      bool* sizeChanged) {
  PaperRecord updated = record;
  if (!SetNameOfRecord(updated, v.name, family)) return false;
  updated.paperType = v.paperType;
  updated.width = v.width * 1000;
  updated.length = v.length * 1000;
  updated.topMargin = v.topMargin;
  updated.bottomMargin = v.bottomMargin;
  updated.leftMargin = v.leftMargin;
  updated.rightMargin = v.rightMargin;
  updated.verticalAdjustment = v.verticalAdjustment;
  updated.horizontalAdjustment = v.horizontalAdjustment;
  // With one head these fields keep what the record already held, so saving there does not
  // overwrite the two-head settings.
  if (form == HeadForm::TwoHead) {
    updated.head1VerticalAdjustment = v.head1VerticalAdjustment;
    updated.head1HorizontalAdjustment = v.head1HorizontalAdjustment;
    updated.head2VerticalAdjustment = v.head2VerticalAdjustment;
    updated.head2HorizontalAdjustment = v.head2HorizontalAdjustment;
    updated.head1Density = v.head1Density;
    updated.head1RibbonType = v.head1RibbonType;
    updated.head1TakeupVoltage = v.head1TakeupVoltage;
    updated.head1SupplyVoltage = v.head1SupplyVoltage;
  }
  updated.head2Density = v.head2Density;
  // The thin-line value goes into bits 4 to 7 and the low four bits are kept: 1 over 0x03 gives
  // 0x13.
  updated.optionBits = ((v.thinLine & 0xF) << 4) | (record.optionBits & 0xF);
  updated.whiteText = v.whiteText;
  updated.head2RibbonType = v.head2RibbonType;
  updated.head2TakeupVoltage = v.head2TakeupVoltage;
  updated.head2SupplyVoltage = v.head2SupplyVoltage;
  // Needs the old record, so it must run before the assignment below. A changed name, type or
  // adjustment does not count as a size change.
  if (sizeChanged)
    *sizeChanged = updated.width != record.width || updated.length != record.length ||
                   updated.topMargin != record.topMargin || updated.bottomMargin != record.bottomMargin ||
                   updated.leftMargin != record.leftMargin || updated.rightMargin != record.rightMargin;
  record = updated;
  return true;
}

// A known type replaces the whole size, side margins included. For another number, width, length
// and side margins stay and only top and bottom become 0.
PaperSize SizeDefaultsForType(int paperType, PaperSize current) {
  static constexpr PaperSize kDefaults[kPaperTypeCount] = {
      {55, 91, 0, 0, 0, 0},  {100, 148, 0, 0, 0, 0}, {103, 154, 0, 0, 0, 0},
      {120, 235, 0, 0, 8, 8}, {50, 150, 0, 0, 0, 0}};
  if (paperType >= 0 && paperType < kPaperTypeCount) return kDefaults[paperType];
  current.topMargin = 0;
  current.bottomMargin = 0;
  return current;
}

int RibbonTypeForWidth(int widthMm) { return widthMm < 60 ? 1 : 0; }

// The byte limit comes first and uses the application caption, later refusals the creation
// caption. Emptiness must be tested before NameRule runs.
std::optional<Refusal> CheckNewPaperName(std::string_view name, const std::vector<std::string>& paperNames) {
  if (auto refusal = ExchangeName(name)) return refusal;
  if (name.empty()) return CreateMessage(text::kNameMissing);
  if (auto rule = NameRule(name, paperNames, -1)) return CreateMessage(*rule);
  return std::nullopt;
}

// Tests each value alone first and reports the range of the first one outside it. Only then the
// sums: width 45 with side margins 20 and 20 passes the single limits but leaves 5, below 10.
std::optional<Refusal> CheckNewPaperSize(const PaperSize& s) {
  struct Box {
    int value, low, high;
  };
  const Box boxes[] = {{s.width, 45, 120},       {s.length, 55, 300},     {s.topMargin, 0, 290},
                       {s.bottomMargin, 0, 290}, {s.leftMargin, 0, 110}, {s.rightMargin, 0, 110}};
  for (const Box& box : boxes)
    if (!InRange(box.value, box.low, box.high)) return AppMessage(FormatRangeMessage(box.low, box.high));
  long long printableWidth = static_cast<long long>(s.width) - s.leftMargin - s.rightMargin;
  long long printableLength = static_cast<long long>(s.length) - s.topMargin - s.bottomMargin;
  if (printableWidth < 10 || printableLength < 10 || printableWidth > 104) return CreateMessage(text::kMarginsOutOfRange);
  return std::nullopt;
}

std::optional<PaperRecord> NewPaperRecord(std::string_view name, int paperType, const PaperSize& size,
                                          PlatformFamily family) {
  // Value-initialised, because the adjustments, densities and voltages are not set below and must
  // not be indeterminate.
  PaperRecord record{};
  if (!SetNameOfRecord(record, name, family)) return std::nullopt;
  record.recordSize = kPaperRecordSize;
  record.paperType = paperType;
  record.width = size.width * 1000;
  record.length = size.length * 1000;
  record.topMargin = size.topMargin;
  record.bottomMargin = size.bottomMargin;
  record.leftMargin = size.leftMargin;
  record.rightMargin = size.rightMargin;
  record.optionBits = 1;
  record.whiteText = 1;
  record.head1RibbonType = RibbonTypeForWidth(size.width);
  record.head2RibbonType = record.head1RibbonType;
  return record;
}

}  // namespace qv::papers
