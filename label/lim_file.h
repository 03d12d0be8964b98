// The label image file (.lim): its bytes both ways. Reading checks every count and length
// against the bytes there are; the bitmap files its image objects name are not read here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "label/corner_marks.h"
#include "label/drawing_object.h"

namespace qv::image {

inline constexpr char kLimSignature[] = "ZAM QV-610 / QV-620\r\n";  // 21 bytes
inline constexpr char kLimVersion11[] = "Version 1.1\r\n";          // 13 bytes
inline constexpr std::size_t kLimPaperNameBytes = 32;
inline constexpr std::size_t kLimHeaderSize = 114;  // up to the first object

struct LimFile {
  int version = 11;                                  // 10 or 11 when read; always written as 1.1
  std::array<char, kLimPaperNameBytes> paperName{};  // system code page
  std::int32_t paperWidth = 0;                       // micrometres
  std::int32_t paperLength = 0;
  std::int16_t orientation = 1;      // 1 portrait, 2 landscape
  std::int32_t cornerMarkValue = 0;  // 0 off, 1 crosses, 2 edge rectangle
  std::array<float, 6> cornerDimensions{};
  std::vector<DrawingObject> objects;  // image objects without their bitmap data

  // The name up to its terminator, or all 32 bytes when it has none.
  std::string paperNameText() const;
  // The first 32 bytes of the name, the rest zero.
  void setPaperName(const std::string& name);
};

// The file's bytes (version 1.1). Run-time slots, unused bytes and the bytes after the paper
// name's terminator are written as zero, text objects followed by exactly their text.
std::vector<std::uint8_t> EncodeLimFile(const LimFile& file);

enum class LimStatus {
  Ok,
  Unusable,  // signature or version line wrong, or the file ends inside its header
  Damaged,   // the objects do not fit the file or hold values no object can have
};

// The header (signature to object count), as far as the paper check needs it. Status Unusable
// for a wrong signature or version (letter case ignored) or a file shorter than the header.
struct LimHeaderResult {
  LimStatus status = LimStatus::Unusable;
  LimFile file;  // header fields only
  std::int32_t objectCount = 0;
};
LimHeaderResult DecodeLimHeader(const std::vector<std::uint8_t>& bytes);

// The whole file. Damaged when a corner-mark value is not 0, 1 or 2, a dimension is not a
// finite 0 … 1000 mm, the count is negative or more than the bytes left can hold, a record
// is outside the record bounds (record_bounds.h: kind, rectangles, pen, corner sizes, font
// size, text length, image path), or a text runs past the end.
struct LimReadResult {
  LimStatus status = LimStatus::Unusable;
  LimFile file;
};
LimReadResult DecodeLimFile(const std::vector<std::uint8_t>& bytes);

}  // namespace qv::image
