// Conversion between the 160-byte paper record and the 98/Me driver's 112-byte record.
#include "papers/legacy_paper_record.h"

#include <iterator>

#include "platform/base/little_endian.h"

namespace qv::papers {

namespace {
constexpr std::size_t kLegacyNameOffset = 2;
constexpr std::size_t kLegacyNameBytes = 64;
constexpr std::size_t kLegacyWidthOffset = 66;

// The 32-bit fields from width to Head 2 supply voltage, in record order; the 112-byte form
// keeps them in the same order from offset 66, two bytes each.
constexpr LONG PaperRecord::*kNumericFields[] = {
    &PaperRecord::width, &PaperRecord::length, &PaperRecord::topMargin, &PaperRecord::bottomMargin,
    &PaperRecord::leftMargin, &PaperRecord::rightMargin, &PaperRecord::paperType,
    &PaperRecord::verticalAdjustment, &PaperRecord::horizontalAdjustment,
    &PaperRecord::head1VerticalAdjustment, &PaperRecord::head1HorizontalAdjustment,
    &PaperRecord::head2VerticalAdjustment, &PaperRecord::head2HorizontalAdjustment,
    &PaperRecord::head1Density, &PaperRecord::head2Density, &PaperRecord::optionBits,
    &PaperRecord::whiteText, &PaperRecord::head1RibbonType, &PaperRecord::head1TakeupVoltage,
    &PaperRecord::head1SupplyVoltage, &PaperRecord::head2RibbonType,
    &PaperRecord::head2TakeupVoltage, &PaperRecord::head2SupplyVoltage};
constexpr std::size_t kNumericFieldCount = std::size(kNumericFields);
static_assert(kLegacyWidthOffset + 2 * kNumericFieldCount == kLegacyRecordSize);
}  // namespace

LegacyPaperRecord ToLegacyRecord(const PaperRecord& record) {
  LegacyPaperRecord bytes{};
  const BYTE* name = reinterpret_cast<const BYTE*>(record.name);
  for (std::size_t i = 0; i < kLegacyNameBytes - 1 && name[i] != 0; ++i) bytes[kLegacyNameOffset + i] = name[i];
  for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
    LONG value = record.*kNumericFields[i];
    if (i < 2) value /= 100;                                                                    // width and length: micrometres → 0.1 mm
    le::Write16(bytes.data() + kLegacyWidthOffset + 2 * i, static_cast<std::uint16_t>(value));  // low 16 bits
  }
  return bytes;
}

PaperRecord FromLegacyRecord(std::span<const BYTE, kLegacyRecordSize> bytes) {
  PaperRecord record{};
  record.recordSize = kPaperRecordSize;
  BYTE* name = reinterpret_cast<BYTE*>(record.name);
  // The last byte of the field stays zero so that the name is always terminated.
  for (std::size_t i = 0; i < kLegacyNameBytes - 1 && bytes[kLegacyNameOffset + i] != 0; ++i)
    name[i] = bytes[kLegacyNameOffset + i];
  for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
    LONG value = le::ReadSigned16(bytes.data() + kLegacyWidthOffset + 2 * i);
    if (i < 2) value *= 100;
    record.*kNumericFields[i] = value;
  }
  return record;
}

}  // namespace qv::papers
