// The paper table stored as LabelData: a 32-bit count followed by the paper records.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/paper_record.h"
#include "platform/base/wintypes.h"

namespace qv {

inline constexpr char16_t kLabelDataValue[] = u"LabelData";

class PaperTable {
 public:
  PaperTable() = default;
  explicit PaperTable(std::vector<PaperRecord> records) : records_(std::move(records)) {}

  // The 13 built-in papers in order.
  static PaperTable BuiltIn();
  // Parses a LabelData value. Absent (nullopt) when it is shorter than a count and one record,
  // when the first record's size field is not 160 or when the stored count is 0. A stored count
  // larger than the records present is cut to the records present.
  static std::optional<PaperTable> FromLabelData(std::span<const BYTE> value);
  // The first count records of a LabelData value, whatever count it stores (a reader that
  // already knows how many papers there are). Absent when the value is shorter than its count
  // field or holds fewer whole records, or when the first record's size field is not 160; no
  // records of a value with a count field is an empty table.
  static std::optional<PaperTable> FromLabelData(std::span<const BYTE> value, std::size_t count);

  DWORD count() const { return static_cast<DWORD>(records_.size()); }
  const std::vector<PaperRecord>& records() const { return records_; }
  std::vector<PaperRecord>& records() { return records_; }
  const PaperRecord& operator[](std::size_t index) const { return records_[index]; }
  PaperRecord& operator[](std::size_t index) { return records_[index]; }

  // The LabelData bytes: 4 + 160 × count.
  std::vector<BYTE> toLabelData() const;

  // Record for a paper-size number already validated against the table (257 + index).
  const PaperRecord& byNumber(int paperNumber) const { return records_[paperNumber - kFirstPaperNumber]; }
  // Index selected for a paper-size number: number − 257 when it names a paper, else 0.
  int indexForNumber(int paperNumber) const;

 private:
  std::vector<PaperRecord> records_;
};

// Reads LabelData of the printer; the built-in table when it is missing or malformed.
// nullopt only when memory runs out.
std::optional<PaperTable> ReadPaperTable(HANDLE printer);
// Stores LabelData (REG_BINARY). Reports success whenever a printer handle was given.
BOOL WritePaperTable(HANDLE printer, const PaperTable& table);

}  // namespace qv
