// The 112-byte paper record of the 98/Me driver: 16-bit fields, single-byte name, sizes in
// 0.1 mm, no count and no record size; stored as LabelData with the count in EntryLabelCount.
#pragma once

#include <array>
#include <span>

#include "common/paper_record.h"
#include "platform/base/wintypes.h"

namespace qv::papers {

inline constexpr std::size_t kLegacyRecordSize = 112;
inline constexpr char kEntryLabelCountValue[] = "EntryLabelCount";

using LegacyPaperRecord = std::array<BYTE, kLegacyRecordSize>;

// 160 → 112: name bytes up to their terminator, width and length ÷ 100 (truncating), every
// other field its low 16 bits, bytes 0–1 zero. The record's name field holds single bytes.
LegacyPaperRecord ToLegacyRecord(const PaperRecord& record);
// 112 → 160: record size 160, name bytes copied, width and length × 100, every other field
// sign-extended. bytes must hold at least 112 bytes.
PaperRecord FromLegacyRecord(std::span<const BYTE, kLegacyRecordSize> bytes);

}  // namespace qv::papers
