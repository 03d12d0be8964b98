// The label editor's private clipboard block.
#include "label/editing/clipboard_block.h"

#include <cmath>
#include <cstring>

#include "platform/base/little_endian.h"

namespace qv::image {
namespace {

constexpr std::size_t kLengthSize = 4;
constexpr std::size_t kKindOffset = 0;
constexpr std::size_t kViewRectOffset = 4;
constexpr std::size_t kPositionRectOffset = 20;
constexpr std::size_t kPenWidthOffset = 36;
constexpr std::size_t kPathOffset = 36;
constexpr std::size_t kPathSize = 260;
constexpr std::size_t kFontHeightOffset = 40;
constexpr std::size_t kCornerWidthOffset = 72;
constexpr std::size_t kCornerHeightOffset = 76;
constexpr std::size_t kTextLengthOffset = 108;
constexpr std::size_t kTextSlotOffset = 112;
constexpr std::size_t kBitmapSlotOffset = 296;

constexpr std::int32_t kKindImage = 1;
constexpr std::int32_t kKindLine = 2;
constexpr std::int32_t kKindEllipse = 5;
constexpr std::int32_t kKindText = 6;
constexpr std::int32_t kKindRoundRect = 4;

// Bounds that keep every later conversion (to view pixels, printer dots, font heights) inside
// int range: far beyond any paper, far below overflow.
constexpr std::int32_t kMaxPositionTenths = 100000;  // 10 m
constexpr std::int32_t kMaxViewPixels = 1000000;
constexpr float kMaxPenWidthMm = 20.0f;
constexpr std::int32_t kMaxCornerMm = 1000;
constexpr std::int32_t kMaxFontPoints = 10000;

std::int32_t ReadInt(const std::uint8_t* at) { return le::ReadSigned32(at); }
void WriteInt(std::uint8_t* at, std::int32_t value) { le::Write(at, value); }

float ReadFloat(const std::uint8_t* at) {
  const auto bits = static_cast<std::uint32_t>(ReadInt(at));
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool RectWithin(const std::uint8_t* rect, std::int32_t limit) {
  for (int i = 0; i < 4; ++i) {
    const std::int32_t value = ReadInt(rect + 4 * i);
    if (value < -limit || value > limit) return false;
  }
  return true;
}

bool Plausible(const ClipRecordBytes& record) {
  const std::int32_t kind = ReadInt(&record[kKindOffset]);
  if (kind < kKindImage || kind > kKindText) return false;
  if (!RectWithin(&record[kViewRectOffset], kMaxViewPixels)) return false;
  if (!RectWithin(&record[kPositionRectOffset], kMaxPositionTenths)) return false;
  if (kind == kKindImage) {
    const auto* path = &record[kPathOffset];
    return std::memchr(path, 0, kPathSize) != nullptr && path[0] != 0;
  }
  if (kind >= kKindLine && kind <= kKindEllipse) {
    const float width = ReadFloat(&record[kPenWidthOffset]);
    if (!std::isfinite(width) || width < 0.0f || width > kMaxPenWidthMm) return false;
  }
  if (kind == kKindRoundRect) {
    for (std::size_t offset : {kCornerWidthOffset, kCornerHeightOffset}) {
      const std::int32_t mm = ReadInt(&record[offset]);
      if (mm < 0 || mm > kMaxCornerMm) return false;
    }
  }
  if (kind == kKindText) {
    const std::int32_t points = ReadInt(&record[kFontHeightOffset]);
    if (points < -kMaxFontPoints || points > kMaxFontPoints) return false;
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeClipboardBlock(const ClipRecordBytes& record, std::string_view text) {
  ClipRecordBytes copy = record;
  WriteInt(&copy[kTextSlotOffset], 0);
  WriteInt(&copy[kBitmapSlotOffset], 0);
  const bool isText = ReadInt(&copy[kKindOffset]) == kKindText;
  if (!isText) text = {};
  if (isText) WriteInt(&copy[kTextLengthOffset], static_cast<std::int32_t>(text.size()));
  const std::size_t length = isText ? kClipRecordSize + 1 + text.size() : kClipRecordSize;

  std::vector<std::uint8_t> block(kLengthSize + length, 0);
  WriteInt(block.data(), static_cast<std::int32_t>(length));
  std::memcpy(block.data() + kLengthSize, copy.data(), kClipRecordSize);
  if (!text.empty()) std::memcpy(block.data() + kLengthSize + kClipRecordSize, text.data(), text.size());
  return block;  // the text's terminator is the last zero byte
}

std::optional<ClipboardObject> DecodeClipboardBlock(std::span<const std::uint8_t> block) {
  if (block.size() < kLengthSize + kClipRecordSize) return std::nullopt;
  const std::int32_t length = ReadInt(block.data());
  if (length < static_cast<std::int32_t>(kClipRecordSize)) return std::nullopt;
  // The platform may hand over more than was put there; never less.
  if (static_cast<std::size_t>(length) > block.size() - kLengthSize) return std::nullopt;

  ClipboardObject object;
  std::memcpy(object.record.data(), block.data() + kLengthSize, kClipRecordSize);
  if (!Plausible(object.record)) return std::nullopt;
  if (ReadInt(&object.record[kKindOffset]) == kKindText) {
    const std::int32_t textLength = ReadInt(&object.record[kTextLengthOffset]);
    if (textLength < 0 || static_cast<std::int64_t>(length) != 305 + static_cast<std::int64_t>(textLength))
      return std::nullopt;
    const auto* text = block.data() + kLengthSize + kClipRecordSize;
    object.text.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(textLength));
  } else if (static_cast<std::size_t>(length) != kClipRecordSize) {
    return std::nullopt;
  }
  WriteInt(&object.record[kTextSlotOffset], 0);
  WriteInt(&object.record[kBitmapSlotOffset], 0);
  return object;
}

}  // namespace qv::image
