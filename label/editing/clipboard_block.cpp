// The label editor's private clipboard block.
#include "label/editing/clipboard_block.h"

#include <cstring>

#include "label/record_bounds.h"
#include "platform/base/little_endian.h"

namespace qv::image {
namespace {

// Packs one object record, plus the characters of a text object, into a flat byte block led by a
// 32-bit little-endian length, and unpacks such a block again. Encoding works on a copy, in which
// it sets the text length and clears the run-time slots. Decoding checks the sizes first, then the
// record's bounds, and only then uses the record's text length to copy characters.
constexpr std::size_t kLengthSize = 4;

bool IsText(const ObjectRecord& record) { return record.kind() == ObjectKind::Text; }

}  // namespace

std::vector<std::uint8_t> EncodeClipboardBlock(const ClipRecordBytes& record, std::string_view text) {
  ObjectRecord copy = ObjectRecord::FromBytes(record.data());
  copy.clearRuntimeSlots();
  const bool isText = IsText(copy);
  if (!isText) text = {};
  if (isText) copy.setTextLength(static_cast<std::int32_t>(text.size()));
  // The length does not count its own four bytes. A text of three characters gives kClipRecordSize
  // + 4: the record, the characters and the terminator.
  const std::size_t length = isText ? kClipRecordSize + 1 + text.size() : kClipRecordSize;

  std::vector<std::uint8_t> block(kLengthSize + length, 0);
  le::Write(block.data(), static_cast<std::int32_t>(length));
  std::memcpy(block.data() + kLengthSize, copy.bytes().data(), kClipRecordSize);
  if (!text.empty()) std::memcpy(block.data() + kLengthSize + kClipRecordSize, text.data(), text.size());
  return block;  // the text's terminator is the last zero byte
}

std::optional<ClipboardObject> DecodeClipboardBlock(std::span<const std::uint8_t> block) {
  // Has to come first: it keeps the length read inside the block and the subtraction from
  // block.size() below from wrapping.
  if (block.size() < kLengthSize + kClipRecordSize) return std::nullopt;
  const std::int32_t length = le::ReadSigned32(block.data());
  // Compared as signed, so a negative length is refused before the cast to std::size_t could make
  // it huge.
  if (length < static_cast<std::int32_t>(kClipRecordSize)) return std::nullopt;
  // The platform may hand over more than was put there; never less.
  if (static_cast<std::size_t>(length) > block.size() - kLengthSize) return std::nullopt;

  ObjectRecord record = ObjectRecord::FromBytes(block.data() + kLengthSize);
  if (!WithinBounds(record.bytes())) return std::nullopt;
  ClipboardObject object;
  if (IsText(record)) {
    const std::int32_t textLength = record.textLength();  // not negative: within the bounds
    // Summed in 64 bits, because a text length near the 32-bit maximum would overflow otherwise.
    if (static_cast<std::int64_t>(length) != static_cast<std::int64_t>(kClipRecordSize) + 1 + textLength)
      return std::nullopt;
    const auto* text = block.data() + kLengthSize + kClipRecordSize;
    object.text.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(textLength));
  } else if (static_cast<std::size_t>(length) != kClipRecordSize) {
    return std::nullopt;
  }
  record.clearRuntimeSlots();
  object.record = record.bytes();
  return object;
}

}  // namespace qv::image
