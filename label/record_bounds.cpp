// Checking an object record against the bounds table.
#include "label/record_bounds.h"

#include <cstring>

#include "label/byte_fields.h"

namespace qv::image {
namespace {

// Tests one record against the bounds table. WithinBounds refuses an unknown kind first, then
// hands each table row that applies to the kind to FieldWithin, which measures a zero-ended field
// itself and reads numbers through ValueAt. A double holds every 32-bit integer and float exactly,
// so one comparison serves all number types.
double ValueAt(const std::uint8_t* at, FieldType type) {
  switch (type) {
    case FieldType::Int32: return LoadI32(at);
    case FieldType::UInt32: return LoadU32(at);
    case FieldType::Float32: return LoadF32(at);  // NaN fails every comparison
    case FieldType::ZeroEnded: break;
  }
  return 0;
}

bool FieldWithin(const ObjectRecord::Bytes& record, const FieldBound& bound) {
  const std::uint8_t* at = &record[bound.offset];
  if (bound.type == FieldType::ZeroEnded) {
    const void* end = std::memchr(at, 0, bound.bytes);
    if (end == nullptr) return false;
    const auto length = static_cast<double>(static_cast<const std::uint8_t*>(end) - at);
    return length >= bound.lowest && length <= bound.highest;
  }
  for (std::size_t i = 0; i < bound.bytes; i += 4) {
    const double value = ValueAt(at + i, bound.type);
    // Negating the pair of comparisons refuses NaN; testing value < lowest || value > highest
    // would let it through.
    if (!(value >= bound.lowest && value <= bound.highest)) return false;
  }
  return true;
}

}  // namespace

bool WithinBounds(const ObjectRecord::Bytes& record) {
  const std::int32_t kind = LoadI32(&record[field::kKind]);
  if (!IsObjectKind(static_cast<ObjectKind>(kind))) return false;
  for (const FieldBound& bound : kRecordBounds) {
    if (KindIn(kind, bound.kinds) && !FieldWithin(record, bound)) return false;
  }
  return true;
}

}  // namespace qv::image
