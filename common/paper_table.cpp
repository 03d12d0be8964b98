// The paper table: the built-in table, parsing and making the LabelData bytes, paper selection.
#include "common/paper_table.h"

#include <algorithm>
#include <cstring>

#include "platform/base/little_endian.h"

namespace qv {
namespace {

constexpr std::size_t kCountSize = 4;

DWORD ReadDword(const BYTE* bytes) { return le::Read32(bytes); }
void WriteDword(BYTE* bytes, DWORD value) { le::Write32(bytes, value); }

}  // namespace

PaperTable PaperTable::BuiltIn() {
  std::vector<PaperRecord> records;
  records.reserve(kBuiltInPaperCount);
  for (int i = 0; i < kBuiltInPaperCount; ++i) records.push_back(BuiltInPaper(i));
  return PaperTable(std::move(records));
}

std::optional<PaperTable> PaperTable::FromLabelData(std::span<const BYTE> value) {
  if (value.size() < kCountSize + kPaperRecordSize) return std::nullopt;
  // The stored count is not trusted: a count beyond the records actually present would read
  // past the value, so it is cut to the whole records that are there.
  const std::size_t present = (value.size() - kCountSize) / kPaperRecordSize;
  const std::size_t count = std::min<std::size_t>(ReadDword(value.data()), present);
  // A table without papers cannot serve any job; it counts as absent like any malformed value.
  if (count == 0) return std::nullopt;
  return FromLabelData(value, count);
}

std::optional<PaperTable> PaperTable::FromLabelData(std::span<const BYTE> value, std::size_t count) {
  if (value.size() < kCountSize || (value.size() - kCountSize) / kPaperRecordSize < count) return std::nullopt;
  if (count == 0) return PaperTable();
  if (ReadDword(value.data() + kCountSize) != kPaperRecordSize) return std::nullopt;
  std::vector<PaperRecord> records(count);
  // The record layout is asserted byte for byte in its header.
  std::memcpy(records.data(), value.data() + kCountSize, count * kPaperRecordSize);
  return PaperTable(std::move(records));
}

std::vector<BYTE> PaperTable::toLabelData() const {
  std::vector<BYTE> bytes(kCountSize + records_.size() * kPaperRecordSize);
  WriteDword(bytes.data(), count());
  if (!records_.empty())
    std::memcpy(bytes.data() + kCountSize, records_.data(), records_.size() * kPaperRecordSize);
  return bytes;
}

int PaperTable::indexForNumber(int paperNumber) const {
  const long long index = static_cast<long long>(paperNumber) - kFirstPaperNumber;
  if (index >= 0 && index < static_cast<long long>(records_.size())) return static_cast<int>(index);
  return 0;
}

}  // namespace qv
