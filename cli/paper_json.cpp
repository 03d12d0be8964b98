// Names and ranges of the paper record's fields; a paper written as JSON.
#include "cli/paper_json.h"

#include <limits>

#include "platform/codepage/codepage.h"
#include "papers/paper_fields.h"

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
constexpr PaperField Number(const char* name, std::int64_t min, std::int64_t max) {
  return {name, false, min, max, &Get<Member>, &Set<Member>};
}

// A field the paper edit dialog edits, under its name there. The record bounds its lists, checks
// and adjustments by the dialog's ranges; sizes and margins are bounded by the paper checks of
// whoever edits them, not here.
template <auto Member>
PaperField Edited() {
  const papers::EditField& field = *papers::EditFieldOfRecord(Member);
  const bool bounded = field.kind != papers::FieldKind::Unsigned;
  return Number<Member>(field.name, bounded ? field.low : kLongMin, bounded ? field.high : kLongMax);
}

}  // namespace

const std::vector<PaperField>& PaperFields() {
  using R = PaperRecord;
  static const std::vector<PaperField> fields = {
      Number<&R::recordSize>("record_size", kPaperRecordSize, kPaperRecordSize),
      {papers::kPaperNameField, true, 0, 0, nullptr, nullptr},
      Edited<&R::width>(),
      Edited<&R::length>(),
      Edited<&R::topMargin>(),
      Edited<&R::bottomMargin>(),
      Edited<&R::leftMargin>(),
      Edited<&R::rightMargin>(),
      Edited<&R::paperType>(),
      Edited<&R::verticalAdjustment>(),
      Edited<&R::horizontalAdjustment>(),
      Edited<&R::head1VerticalAdjustment>(),
      Edited<&R::head1HorizontalAdjustment>(),
      Edited<&R::head2VerticalAdjustment>(),
      Edited<&R::head2HorizontalAdjustment>(),
      Edited<&R::head1Density>(),
      Edited<&R::head2Density>(),
      Number<&R::optionBits>("option_bits", 0, 0xFF),
      Edited<&R::whiteText>(),
      Edited<&R::head1RibbonType>(),
      Edited<&R::head1TakeupVoltage>(),
      Edited<&R::head1SupplyVoltage>(),
      Edited<&R::head2RibbonType>(),
      Edited<&R::head2TakeupVoltage>(),
      Edited<&R::head2SupplyVoltage>(),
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
