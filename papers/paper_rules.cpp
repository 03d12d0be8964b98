// The paper rules of the edit dialog and the new-paper wizard.
#include "papers/paper_rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "common/new_paper_record.h"
#include "papers/tool_texts.h"

namespace qv::papers {

namespace {
// Carries a paper's values between typed text, working values and the printer record.
// LoadPaperValues fills the working values, IsModified compares them with a fresh load,
// ValidatePaper checks them and StorePaperValues writes them back; the wizard's path runs through
// CheckNewPaperName, CheckNewPaperSize and NewPaperRecord. Both paths share NameRule and
// MarginsValid, so a name or margin limit changed there changes for both. The checks return the
// first refusal found, or nullopt when the input passes, and nothing here keeps state between
// calls.
Refusal AppMessage(std::string text) { return {ToolString(kStrAppTitle), std::move(text)}; }
// The parameter hides nothing here: a name before :: is looked up among namespaces and types only,
// so text::kRegisterCaption still finds the namespace.
Refusal RegisterMessage(const char* text) { return {text::kRegisterCaption, text}; }
Refusal CreateMessage(const char* text) { return {text::kCreateCaption, text}; }

// Rules on a name common to the edit dialog and the wizard, after its emptiness check.
std::optional<const char*> NameRule(std::string_view name, const std::vector<std::string>& paperNames,
                                    int skipIndex) {
  // front() and back() need a non-empty name, which is why both callers refuse an empty one first.
  // Comparing single bytes is enough, as a space can never be the second byte of a Shift-JIS
  // character.
  if (name.front() == ' ' || name.back() == ' ') return text::kNameInvalid;
  TextMeasure measure = MeasureShiftJis(name);
  if (measure.characters > kPaperNameMaxChars || measure.bytes > kNameMaxBytes) return text::kNameTooLong;
  // Names are compared byte for byte. The edit dialog skips the paper's own row, so keeping its
  // name is no duplicate; the wizard passes -1, which matches no row.
  for (std::size_t i = 0; i < paperNames.size(); ++i)
    if (static_cast<int>(i) != skipIndex && paperNames[i] == name) return text::kNameDuplicate;
  return std::nullopt;
}

bool MarginsValid(int width, int length, int top, int bottom, int left, int right) {
  // 64-bit sums: the values come from outside and may be anything.
  long long printableLength = static_cast<long long>(length) - top - bottom;
  // A width of 120 with 8 on each side leaves 104, exactly the upper limit; with 7 on one side it
  // leaves 105 and fails.
  long long printableWidth = static_cast<long long>(width) - left - right;
  // (The printable length and width being at least 10 includes the margins fitting the paper.)
  return printableLength >= 10 && printableWidth >= 10 && printableWidth <= 104;
}

// In C++ the remainder takes the sign of the dividend: -3 % 2 is -1, and adding 2 before the
// second remainder turns it into 1.
int NonNegativeModulo2(int value) { return ((value % 2) + 2) % 2; }
}  // namespace

// Works in two stages so that each failure gets its own message: text that is not a number is
// refused by its characters, and only then is the value converted and compared with the range.
Exchanged ExchangeNumber(std::string_view text, FieldKind kind, int low, int high) {
  Exchanged result;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  bool isUnsigned = kind == FieldKind::Unsigned;
  const char* notANumber = isUnsigned ? text::kEnterPositiveInteger : text::kEnterInteger;
  std::string_view digits = text;
  // The sign is dropped only from the view being checked; text keeps its minus for the conversion.
  // A lone sign leaves no digits and is refused, as is any sign on an unsigned field.
  if (!isUnsigned && !digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    result.refusal = AppMessage(notANumber);
    return result;
  }
  // from_chars reads a minus but rejects a leading plus, so "+5" must lose it here.
  if (text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A digit string too long for long long sets error and so gets the range message too. Since low
  // and high are ints, a value that passes fits the cast below.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    result.refusal = AppMessage(FormatRangeMessage(low, high));
    return result;
  }
  result.value = static_cast<int>(value);
  return result;
}

std::optional<Refusal> ExchangeName(std::string_view name) {
  // Counts bytes, so 31 double-byte characters (62 bytes) are refused. An empty name passes and is
  // left to the callers' own checks.
  if (name.size() > static_cast<std::size_t>(kNameMaxBytes)) return AppMessage(FormatLengthMessage(kNameMaxBytes));
  return std::nullopt;
}

PaperValues LoadPaperValues(const PaperRecord& record, std::string_view listName, HeadForm form) {
  PaperValues v;
  v.name = std::string(listName);
  // Every value is loaded whatever the form; the form decides what is shown and compared.
  for (const EditField& field : EditFields(HeadForm::TwoHead)) v.*field.value = field.load(record);
  // Must follow the loop, which has just loaded the unreduced value. IsModified loads through here
  // as well, so a stored 3 shown as 1 does not by itself count as a change.
  if (form == HeadForm::OneHead) v.head2RibbonType = NonNegativeModulo2(record.head2RibbonType);
  return v;
}

bool IsModified(const PaperValues& values, const PaperRecord& record, std::string_view listName, HeadForm form) {
  PaperValues loaded = LoadPaperValues(record, listName, form);
  if (values.name != loaded.name) return true;
  // Only the fields of this form are compared; a difference in a value it does not show goes
  // unnoticed.
  for (const EditField& field : EditFields(form))
    if (values.*field.value != loaded.*field.value) return true;
  return false;
}

std::optional<Refusal> ValidatePaper(const PaperValues& v, int shownIndex,
                                     const std::vector<std::string>& paperNames, HeadForm form) {
  if (v.name.empty()) return RegisterMessage(text::kNameInvalid);
  if (auto rule = NameRule(v.name, paperNames, shownIndex)) return RegisterMessage(*rule);
  // The order of this list decides which message appears when several rules fail; within one rule
  // the field table's order decides.
  for (FieldRule rule : {FieldRule::Width, FieldRule::Length, FieldRule::Margins, FieldRule::Position,
                         FieldRule::Density, FieldRule::Voltage}) {
    // The margin rule needs six values together, so it cannot be a check on a single field like
    // the others.
    if (rule == FieldRule::Margins) {
      if (!MarginsValid(v.width, v.length, v.topMargin, v.bottomMargin, v.leftMargin, v.rightMargin))
        return RegisterMessage(text::kMarginsOutOfRange);
      continue;
    }
    for (const EditField& field : EditFields(form))
      if (field.rule == rule && !field.accepts(v.*field.value))
        return RegisterMessage(field.message);
  }
  return std::nullopt;
}

bool StorePaperValues(PaperRecord& record, const PaperValues& v, HeadForm form, PlatformFamily family,
                      bool* sizeChanged) {
  // All changes go to a copy, so a name that does not fit leaves both the record and *sizeChanged
  // untouched.
  PaperRecord updated = record;
  if (!SetNameOfRecord(updated, v.name, family)) return false;
  // Only the fields the form shows are written; the one-head form keeps the Head 1 slots.
  for (const EditField& field : EditFields(form)) field.store(updated, v.*field.value);
  // Compares stored values, not typed ones, and must run before record is overwritten below. The
  // pointer may be null.
  if (sizeChanged)
    *sizeChanged = updated.width != record.width || updated.length != record.length ||
                   updated.topMargin != record.topMargin || updated.bottomMargin != record.bottomMargin ||
                   updated.leftMargin != record.leftMargin || updated.rightMargin != record.rightMargin;
  record = updated;
  return true;
}

PaperSize SizeDefaultsForType(int paperType, PaperSize current) {
  static constexpr PaperSize kDefaults[kPaperTypeCount] = {
      {55, 91, 0, 0, 0, 0}, {100, 148, 0, 0, 0, 0}, {103, 154, 0, 0, 0, 0}, {120, 235, 0, 0, 8, 8}, {50, 150, 0, 0, 0, 0}};
  if (paperType >= 0 && paperType < kPaperTypeCount) return kDefaults[paperType];
  // An unlisted type has no row in the table, so width, length and the side margins stay as the
  // caller passed them.
  current.topMargin = 0;
  current.bottomMargin = 0;
  return current;
}

// The limit itself counts as wide: 59 gives 1, 60 gives 0.
int RibbonTypeForWidth(int widthMm) { return widthMm < 60 ? 1 : 0; }

std::optional<Refusal> CheckNewPaperName(std::string_view name, const std::vector<std::string>& paperNames) {
  // Running this first means a name over 60 bytes gets the application's length message; after it,
  // NameRule's length test can fail only on the character count.
  if (auto refusal = ExchangeName(name)) return refusal;
  if (name.empty()) return CreateMessage(text::kNameMissing);
  if (auto rule = NameRule(name, paperNames, -1)) return CreateMessage(*rule);
  return std::nullopt;
}

std::optional<Refusal> CheckNewPaperSize(const PaperSize& s) {
  // Each box is checked alone before the margins are weighed together, so an out-of-range box is
  // reported by its own range.
  for (const SizeField& box : NewPaperSizeFields())
    if (!box.field->accepts(s.*box.value))
      return AppMessage(FormatRangeMessage(box.field->low, box.field->high));
  if (!MarginsValid(s.width, s.length, s.topMargin, s.bottomMargin, s.leftMargin, s.rightMargin))
    return CreateMessage(text::kMarginsOutOfRange);
  return std::nullopt;
}

std::optional<PaperRecord> NewPaperRecord(std::string_view name, int paperType, const PaperSize& size,
                                          PlatformFamily family) {
  const int ribbon = RibbonTypeForWidth(size.width);
  // Does no checking of its own: name and size are taken as given. The values are matched by
  // position, and the last two give both heads the same ribbon type.
  PaperRecord record = BlankPaperRecord({size.width, size.length, size.topMargin, size.bottomMargin, size.leftMargin,
                                         size.rightMargin, paperType, ribbon, ribbon});
  if (!SetNameOfRecord(record, name, family)) return std::nullopt;
  return record;
}

}  // namespace qv::papers
