// Names and ranges of the paper record's fields; a paper written as JSON.
#include "cli/paper_json.h"

#include <limits>

#include "platform/codepage/codepage.h"

namespace qv::cli {
namespace {

constexpr std::int64_t kLongMin = std::numeric_limits<LONG>::min();
constexpr std::int64_t kLongMax = std::numeric_limits<LONG>::max();

template <auto Member>
std::int64_t Get(const PaperRecord& paper) {
  return paper.*Member;
}

template <auto Member>
void Set(PaperRecord& paper, std::int64_t value) {
  paper.*Member = static_cast<std::remove_reference_t<decltype(paper.*Member)>>(value);
}

template <auto Member>
constexpr PaperField Number(const char* name, std::int64_t min = kLongMin, std::int64_t max = kLongMax) {
  return {name, false, min, max, &Get<Member>, &Set<Member>};
}

}  // namespace

const std::vector<PaperField>& PaperFields() {
  // Ranges are those of the record; sizes and margins are bounded by the paper checks of
  // whoever edits them, not here.
  static const std::vector<PaperField> fields = {
      Number<&PaperRecord::recordSize>("record_size", kPaperRecordSize, kPaperRecordSize),
      {"name", true, 0, 0, nullptr, nullptr},
      Number<&PaperRecord::width>("width"),
      Number<&PaperRecord::length>("length"),
      Number<&PaperRecord::topMargin>("top_margin"),
      Number<&PaperRecord::bottomMargin>("bottom_margin"),
      Number<&PaperRecord::leftMargin>("left_margin"),
      Number<&PaperRecord::rightMargin>("right_margin"),
      Number<&PaperRecord::paperType>("paper_type", 0, 4),
      Number<&PaperRecord::verticalAdjustment>("vertical_adjustment", -300, 100),
      Number<&PaperRecord::horizontalAdjustment>("horizontal_adjustment", -999, 999),
      Number<&PaperRecord::head1VerticalAdjustment>("head1_vertical_adjustment", -999, 999),
      Number<&PaperRecord::head1HorizontalAdjustment>("head1_horizontal_adjustment", -400, 400),
      Number<&PaperRecord::head2VerticalAdjustment>("head2_vertical_adjustment", -999, 999),
      Number<&PaperRecord::head2HorizontalAdjustment>("head2_horizontal_adjustment", -400, 400),
      Number<&PaperRecord::head1Density>("head1_density", -20, 20),
      Number<&PaperRecord::head2Density>("head2_density", -20, 20),
      Number<&PaperRecord::optionBits>("option_bits", 0, 0xFF),
      Number<&PaperRecord::whiteText>("white_text", 0, 1),
      Number<&PaperRecord::head1RibbonType>("head1_ribbon_type", 0, 1),
      Number<&PaperRecord::head1TakeupVoltage>("head1_takeup_voltage", -50, 50),
      Number<&PaperRecord::head1SupplyVoltage>("head1_supply_voltage", -50, 50),
      Number<&PaperRecord::head2RibbonType>("head2_ribbon_type", 0, 5),
      Number<&PaperRecord::head2TakeupVoltage>("head2_takeup_voltage", -50, 50),
      Number<&PaperRecord::head2SupplyVoltage>("head2_supply_voltage", -50, 50),
  };
  return fields;
}

const PaperField* FindPaperField(std::string_view name) {
  for (const PaperField& field : PaperFields()) {
    if (name == field.name) return &field;
  }
  return nullptr;
}

void WritePaperJson(JsonWriter& json, const PaperRecord& paper, std::optional<int> index) {
  json.beginObject();
  if (index) {
    json.key("index");
    json.number(*index);
    json.key("number");
    json.number(kFirstPaperNumber + *index);
  }
  for (const PaperField& field : PaperFields()) {
    json.key(field.name);
    if (field.isName) {
      // Bounded by the name field even when a stored record lacks its terminator.
      json.string(std::u16string_view(paper.name, WideLength(paper.name, kPaperNameUnits)));
    } else {
      json.number(field.get(paper));
    }
  }
  json.endObject();
}

}  // namespace qv::cli
