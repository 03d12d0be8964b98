// The values a label object record may hold, field by field: one table that the image file
// reader and the clipboard reader both apply, so an object one accepts the other accepts too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "label/object_record.h"

namespace qv::image {

// How a bounded field is read.
enum class FieldType {
  Int32,
  UInt32,
  Float32,    // finite as well as in range
  ZeroEnded,  // bytes up to a zero byte; the range bounds that length
};

struct FieldBound {
  std::size_t offset;
  std::size_t bytes;  // a rectangle's 16 bytes are four values under the same bounds
  FieldType type;
  KindSet kinds;  // the kinds that use the field
  double lowest;
  double highest;
};

// Bounds that keep every conversion (to view pixels, printer dots, font heights) inside its
// integers: far beyond any paper, far below overflow.
inline constexpr std::int32_t kLargestViewCoordinate = 1000000;
inline constexpr std::int32_t kLargestPosition = 100000;  // tenths of a millimetre: 10 m
inline constexpr std::int32_t kLargestCornerSize = 1000;  // millimetres
inline constexpr std::int32_t kLargestFontSize = 10000;   // points, either sign
// The widest pen the pen page gives a line or shape.
inline constexpr float kLargestPenWidth = 20;  // millimetres

inline constexpr FieldBound kRecordBounds[] = {
    {field::kViewRect, 16, FieldType::Int32, kAllKinds, -kLargestViewCoordinate, kLargestViewCoordinate},
    {field::kPosition, 16, FieldType::Int32, kAllKinds, -kLargestPosition, kLargestPosition},
    {field::kBitmapPath, kBitmapPathBytes, FieldType::ZeroEnded, KindBit(ObjectKind::Image), 1, kBitmapPathBytes - 1},
    {field::kPenWidth, 4, FieldType::Float32, kPenKinds, 0, kLargestPenWidth},
    {field::kPen, 4, FieldType::UInt32, kPenKinds, kPenSolid, kPenNone},  // the pen's style
    {field::kCornerWidth, 4, FieldType::Int32, KindBit(ObjectKind::RoundRectangle), 0, kLargestCornerSize},
    {field::kCornerHeight, 4, FieldType::Int32, KindBit(ObjectKind::RoundRectangle), 0, kLargestCornerSize},
    {field::kFont, 4, FieldType::Int32, KindBit(ObjectKind::Text), -kLargestFontSize, kLargestFontSize},  // height
    {field::kTextLength, 4, FieldType::Int32, KindBit(ObjectKind::Text), 0, std::numeric_limits<std::int32_t>::max()},
};

constexpr bool BoundsInsideTheRecord() {
  for (const FieldBound& bound : kRecordBounds) {
    if (bound.offset + bound.bytes > kObjectRecordSize) return false;
    if (bound.type != FieldType::ZeroEnded && bound.bytes % 4 != 0) return false;
  }
  return true;
}
static_assert(BoundsInsideTheRecord());

// True when the record's kind is known and every field its kind uses lies within its bounds.
bool WithinBounds(const ObjectRecord::Bytes& record);

}  // namespace qv::image
