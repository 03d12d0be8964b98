// The label editor's private clipboard block: a length, one object record and, for a text
// object, its text with a terminating zero. Reading treats the block as outside input.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "label/object_record.h"

namespace qv::image {

inline constexpr std::size_t kClipRecordSize = kObjectRecordSize;
using ClipRecordBytes = ObjectRecord::Bytes;

struct ClipboardObject {
  ClipRecordBytes record{};  // run-time slots zeroed
  std::string text;          // text objects: exactly the record's text length, system code page
};

// Block for one object. A text object's length field is set from text; other kinds carry no
// text. The run-time slots are written as zero.
std::vector<std::uint8_t> EncodeClipboardBlock(const ClipRecordBytes& record, std::string_view text);

// The object of a block, or nothing when the block is short, its length does not fit the
// record's kind and text length, or the record is outside the record bounds (the same ones
// a label image file is read with, so any object of a file that loads can be pasted).
std::optional<ClipboardObject> DecodeClipboardBlock(std::span<const std::uint8_t> block);

}  // namespace qv::image
