// The two head forms' field rules and the one reader of them.
#include "common/paper_field_table.h"

#include <algorithm>
#include <array>

namespace qv {
namespace {

using R = PaperRecord;
using K = PaperFieldKind;
using U = PaperFieldUnit;
using S = PaperFieldStorage;

// Edit lengths count typed characters, sign included: three hold "300" or "-50", four hold "-999".
// A wider range in the table may need a longer length here.
constexpr int kSizeChars = 3;
constexpr int kPositionChars = 4;
constexpr int kStepChars = 3;
constexpr int kMicrometresPerMm = 1000;
constexpr int kLastRibbonType = 5;
constexpr int kLastNarrowOrWide = 1;

// The last argument is a row index, not a count: five paper types give rows 0 to 4.
constexpr PaperFieldRule List(LONG R::*record, int last) { return {record, K::List, U::None, 0, last, 0, S::AsShown}; }
constexpr PaperFieldRule Size(LONG R::*record, int low, int high, S storage = S::AsShown) {
  return {record, K::Unsigned, U::Millimetre, low, high, kSizeChars, storage};
}
constexpr PaperFieldRule Position(LONG R::*record, int low, int high, U unit) {
  return {record, K::Signed, unit, low, high, kPositionChars, S::AsShown};
}
// One limit gives a range symmetric about zero: 20 accepts -20 to 20.
constexpr PaperFieldRule Steps(LONG R::*record, int limit) {
  return {record, K::Signed, U::Step, -limit, limit, kStepChars, S::AsShown};
}
constexpr PaperFieldRule Check(LONG R::*record, S storage = S::AsShown) {
  return {record, K::Check, U::None, 0, 1, 0, storage};
}

constexpr int kDensityLimit = 20;
constexpr int kVoltageLimit = 50;

// Every field the two-head form edits.
constexpr PaperFieldRule kTwoHead[] = {
    Size(&R::width, 45, 120, S::Micrometres),
    Size(&R::length, 55, 300, S::Micrometres),
    Size(&R::topMargin, 0, 290),
    Size(&R::bottomMargin, 0, 290),
    Size(&R::leftMargin, 0, 110),
    Size(&R::rightMargin, 0, 110),
    List(&R::paperType, kPaperTypeCount - 1),
    Position(&R::verticalAdjustment, -300, 100, U::TenthMillimetre),
    Position(&R::horizontalAdjustment, -999, 999, U::TenthMillimetre),
    Position(&R::head1VerticalAdjustment, -999, 999, U::HundredthMillimetre),
    Position(&R::head1HorizontalAdjustment, -400, 400, U::HundredthMillimetre),
    Position(&R::head2VerticalAdjustment, -999, 999, U::HundredthMillimetre),
    Position(&R::head2HorizontalAdjustment, -400, 400, U::HundredthMillimetre),
    Steps(&R::head1Density, kDensityLimit),
    Steps(&R::head2Density, kDensityLimit),
    Check(&R::optionBits, S::ThinLineBits),
    Check(&R::whiteText),
    List(&R::head1RibbonType, kLastNarrowOrWide),
    Steps(&R::head1TakeupVoltage, kVoltageLimit),
    Steps(&R::head1SupplyVoltage, kVoltageLimit),
    List(&R::head2RibbonType, kLastRibbonType),
    Steps(&R::head2TakeupVoltage, kVoltageLimit),
    Steps(&R::head2SupplyVoltage, kVoltageLimit),
};

// The one-head form keeps its head's values in the Head 2 slots.
constexpr LONG R::*kOneHeadRecords[] = {
    &R::width, &R::length, &R::topMargin, &R::bottomMargin, &R::leftMargin, &R::rightMargin, &R::paperType,
    &R::verticalAdjustment, &R::horizontalAdjustment, &R::head2Density, &R::optionBits, &R::whiteText,
    &R::head2RibbonType, &R::head2TakeupVoltage, &R::head2SupplyVoltage,
};

// Rules are matched by member pointer. The result points into the caller's table, so that table
// must outlive it; both form tables have static storage.
const PaperFieldRule* Find(std::span<const PaperFieldRule> rules, LONG R::*record) {
  auto found = std::find_if(rules.begin(), rules.end(), [record](const PaperFieldRule& rule) { return rule.record == record; });
  return found == rules.end() ? nullptr : &*found;
}

// Built once, on the first call, by copying rules from the two-head table, so a range changed
// there reaches both forms.
const std::array<PaperFieldRule, std::size(kOneHeadRecords)>& OneHead() {
  static const auto rules = [] {
    std::array<PaperFieldRule, std::size(kOneHeadRecords)> own{};
    for (std::size_t i = 0; i < own.size(); ++i) {
      // The result is dereferenced unchecked, so each field listed in kOneHeadRecords must also
      // have a rule in kTwoHead.
      own[i] = *Find(kTwoHead, kOneHeadRecords[i]);
      // Only this copy is narrowed, from rows 0-5 to 0-1; the two-head rule keeps its six rows.
      if (own[i].record == &R::head2RibbonType) own[i].high = kLastNarrowOrWide;
    }
    return own;
  }();
  return rules;
}

}  // namespace

int PaperFieldRule::load(const PaperRecord& paper) const {
  switch (storage) {
    // The division drops any part of a millimetre: 85600 shows as 85, and storing that 85 writes
    // 85000.
    case S::Micrometres: return paper.*record / kMicrometresPerMm;
    case S::ThinLineBits: return paper.thinLineEmphasis();
    case S::AsShown: break;
  }
  return paper.*record;
}

// The range is not checked here; accepts() is the separate test for that.
void PaperFieldRule::store(PaperRecord& paper, int value) const {
  switch (storage) {
    case S::Micrometres: paper.*record = value * kMicrometresPerMm; return;
    // Only the low four bits of the value are used: with option bits 1, storing 1 gives 0x11 and
    // storing 0 gives 1 again.
    case S::ThinLineBits: paper.setThinLineEmphasis(value); return;
    case S::AsShown: break;
  }
  paper.*record = value;
}

// Any model other than OneHead gets the two-head table. The span views static storage, so callers
// may keep it.
std::span<const PaperFieldRule> PaperFieldRules(PrinterModel form) {
  if (form == PrinterModel::OneHead) return OneHead();
  return kTwoHead;
}

// The answer depends on the form: head1Density has a rule for two heads but gives null for one.
const PaperFieldRule* FindPaperFieldRule(PrinterModel form, LONG PaperRecord::*record) {
  return Find(PaperFieldRules(form), record);
}

}  // namespace qv
