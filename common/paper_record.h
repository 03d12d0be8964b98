// The 160-byte paper record: one registered card or label format with its print adjustments.
#pragma once

#include <cstddef>
#include <string>

#include "platform/base/devmode.h"
#include "platform/base/wintypes.h"

namespace qv {

inline constexpr DWORD kPaperRecordSize = 160;
inline constexpr int kFirstPaperNumber = DMPAPER_USER + 1;  // 257: paper index 0
inline constexpr int kPaperNameUnits = 32;                  // UTF-16 units incl. terminator
inline constexpr int kPaperNameMaxChars = 30;

// Layout asserted byte for byte below; sizes in micrometres, margins in mm, overall adjustments
// in 0.1 mm, per-head adjustments in 0.01 mm. The single-head model keeps its head's values in
// the Head 2 slots.
struct PaperRecord {
  DWORD recordSize;
  WCHAR name[kPaperNameUnits];
  LONG width;
  LONG length;
  LONG topMargin;
  LONG bottomMargin;
  LONG leftMargin;
  LONG rightMargin;
  LONG paperType;
  LONG verticalAdjustment;
  LONG horizontalAdjustment;
  LONG head1VerticalAdjustment;
  LONG head1HorizontalAdjustment;
  LONG head2VerticalAdjustment;
  LONG head2HorizontalAdjustment;
  LONG head1Density;
  LONG head2Density;
  LONG optionBits;  // bits 4-7 thin-line emphasis, bits 0-3 preserved as stored
  LONG whiteText;
  LONG head1RibbonType;
  LONG head1TakeupVoltage;
  LONG head1SupplyVoltage;
  LONG head2RibbonType;
  LONG head2TakeupVoltage;
  LONG head2SupplyVoltage;

  std::u16string nameString() const;
  void setName(std::u16string_view text);  // truncated to 31 units, rest zero-filled
  int thinLineEmphasis() const { return (optionBits >> 4) & 0xF; }
  // Bits 8-31 are cleared, bits 0-3 keep what they held.
  void setThinLineEmphasis(int value) { optionBits = ((value & 0xF) << 4) | (optionBits & 0xF); }
};

static_assert(sizeof(PaperRecord) == 160);
static_assert(offsetof(PaperRecord, name) == 4);
static_assert(offsetof(PaperRecord, width) == 68);
static_assert(offsetof(PaperRecord, topMargin) == 76);
static_assert(offsetof(PaperRecord, paperType) == 92);
static_assert(offsetof(PaperRecord, verticalAdjustment) == 96);
static_assert(offsetof(PaperRecord, head1VerticalAdjustment) == 104);
static_assert(offsetof(PaperRecord, head1Density) == 120);
static_assert(offsetof(PaperRecord, head2Density) == 124);
static_assert(offsetof(PaperRecord, optionBits) == 128);
static_assert(offsetof(PaperRecord, whiteText) == 132);
static_assert(offsetof(PaperRecord, head1RibbonType) == 136);
static_assert(offsetof(PaperRecord, head2RibbonType) == 148);
static_assert(offsetof(PaperRecord, head2SupplyVoltage) == 156);

// Imageable area of a paper in micrometres (margins clipped to the paper).
struct ImageableArea {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
  LONG width;   // page width
  LONG length;  // page length
};
ImageableArea ImageableAreaOf(const PaperRecord& paper);

// The 13 built-in papers, used whenever a printer has no readable table.
inline constexpr int kBuiltInPaperCount = 13;
const PaperRecord& BuiltInPaper(int index);

}  // namespace qv
