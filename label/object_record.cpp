// The 304-byte object record, field by field.
#include "label/object_record.h"

#include <algorithm>
#include <cstring>

#include "label/byte_fields.h"

namespace qv::image {

bool IsObjectKind(ObjectKind kind) { return kind >= ObjectKind::Image && kind <= ObjectKind::Text; }
bool HasPen(ObjectKind kind) { return kind >= ObjectKind::Line && kind <= ObjectKind::Ellipse; }
bool HasFill(ObjectKind kind) { return kind >= ObjectKind::Rectangle && kind <= ObjectKind::Ellipse; }

Rect Rect::normalized() const {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

std::string Font::face() const {
  const auto end = std::find(faceName.begin(), faceName.end(), '\0');
  return std::string(faceName.begin(), end);
}

void Font::setFace(std::string_view face) {
  faceName.fill('\0');
  std::size_t length = 0;
  while (length < face.size() && face[length] != '\0') {
    const auto byte = static_cast<unsigned char>(face[length]);
    const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    const std::size_t step = lead ? 2 : 1;
    if (length + step > kFaceNameBytes - 1) break;
    length += step;
  }
  std::copy_n(face.begin(), std::min(length, face.size()), faceName.begin());
}

Font DefaultFont() {
  Font font;
  font.setFace(kDefaultFaceAnsi);
  return font;
}

ObjectRecord ObjectRecord::FromBytes(const std::uint8_t* bytes) {
  ObjectRecord record;
  std::memcpy(record.bytes_.data(), bytes, kObjectRecordSize);
  return record;
}

ObjectKind ObjectRecord::kind() const { return static_cast<ObjectKind>(LoadI32(&bytes_[field::kKind])); }
void ObjectRecord::setKind(ObjectKind kind) { StoreI32(&bytes_[field::kKind], static_cast<std::int32_t>(kind)); }

Rect ObjectRecord::rectAt(std::size_t offset) const {
  const std::uint8_t* p = &bytes_[offset];
  return {LoadI32(p), LoadI32(p + 4), LoadI32(p + 8), LoadI32(p + 12)};
}

void ObjectRecord::setRectAt(std::size_t offset, const Rect& rect) {
  std::uint8_t* p = &bytes_[offset];
  StoreI32(p, rect.left);
  StoreI32(p + 4, rect.top);
  StoreI32(p + 8, rect.right);
  StoreI32(p + 12, rect.bottom);
}

float ObjectRecord::penWidth() const { return LoadF32(&bytes_[field::kPenWidth]); }
void ObjectRecord::setPenWidth(float millimetres) { StoreF32(&bytes_[field::kPenWidth], millimetres); }

Pen ObjectRecord::pen() const {
  const std::uint8_t* p = &bytes_[field::kPen];
  return {LoadU32(p), LoadI32(p + 4), LoadI32(p + 8), LoadU32(p + 12)};
}

void ObjectRecord::setPen(const Pen& pen) {
  std::uint8_t* p = &bytes_[field::kPen];
  StoreU32(p, pen.style);
  StoreI32(p + 4, pen.widthX);
  StoreI32(p + 8, pen.widthY);
  StoreU32(p + 12, pen.colour);
}

std::int32_t ObjectRecord::flag() const { return LoadI32(&bytes_[field::kFlag]); }
void ObjectRecord::setFlag(std::int32_t flag) { StoreI32(&bytes_[field::kFlag], flag); }

Brush ObjectRecord::brush() const {
  const std::uint8_t* p = &bytes_[field::kBrush];
  return {LoadU32(p), LoadU32(p + 4), LoadI32(p + 8)};
}

void ObjectRecord::setBrush(const Brush& brush) {
  std::uint8_t* p = &bytes_[field::kBrush];
  StoreU32(p, brush.style);
  StoreU32(p + 4, brush.colour);
  StoreI32(p + 8, brush.hatch);
}

std::int32_t ObjectRecord::cornerWidth() const { return LoadI32(&bytes_[field::kCornerWidth]); }
std::int32_t ObjectRecord::cornerHeight() const { return LoadI32(&bytes_[field::kCornerHeight]); }
void ObjectRecord::setCorner(std::int32_t width, std::int32_t height) {
  StoreI32(&bytes_[field::kCornerWidth], width);
  StoreI32(&bytes_[field::kCornerHeight], height);
}

Font ObjectRecord::font() const {
  const std::uint8_t* p = &bytes_[field::kFont];
  Font font;
  font.height = LoadI32(p);
  font.width = LoadI32(p + 4);
  font.escapement = LoadI32(p + 8);
  font.orientation = LoadI32(p + 12);
  font.weight = LoadI32(p + 16);
  font.italic = p[20];
  font.underline = p[21];
  font.strikeOut = p[22];
  font.charSet = p[23];
  font.outPrecision = p[24];
  font.clipPrecision = p[25];
  font.quality = p[26];
  font.pitchAndFamily = p[27];
  std::memcpy(font.faceName.data(), p + 28, kFaceNameBytes);
  return font;
}

void ObjectRecord::setFont(const Font& font) {
  std::uint8_t* p = &bytes_[field::kFont];
  StoreI32(p, font.height);
  StoreI32(p + 4, font.width);
  StoreI32(p + 8, font.escapement);
  StoreI32(p + 12, font.orientation);
  StoreI32(p + 16, font.weight);
  p[20] = font.italic;
  p[21] = font.underline;
  p[22] = font.strikeOut;
  p[23] = font.charSet;
  p[24] = font.outPrecision;
  p[25] = font.clipPrecision;
  p[26] = font.quality;
  p[27] = font.pitchAndFamily;
  std::memcpy(p + 28, font.faceName.data(), kFaceNameBytes);
}

std::uint32_t ObjectRecord::textColour() const { return LoadU32(&bytes_[field::kTextColour]); }
void ObjectRecord::setTextColour(std::uint32_t colour) { StoreU32(&bytes_[field::kTextColour], colour); }
std::uint32_t ObjectRecord::textFormat() const { return LoadU32(&bytes_[field::kTextFormat]); }
void ObjectRecord::setTextFormat(std::uint32_t format) { StoreU32(&bytes_[field::kTextFormat], format); }
std::int32_t ObjectRecord::textLength() const { return LoadI32(&bytes_[field::kTextLength]); }
void ObjectRecord::setTextLength(std::int32_t length) { StoreI32(&bytes_[field::kTextLength], length); }

std::string ObjectRecord::bitmapPath() const {
  const auto* begin = reinterpret_cast<const char*>(&bytes_[field::kBitmapPath]);
  const char* end = std::find(begin, begin + kBitmapPathBytes, '\0');
  return std::string(begin, end);
}

bool ObjectRecord::setBitmapPath(std::string_view path) {
  if (path.size() >= kBitmapPathBytes || path.find('\0') != std::string_view::npos) return false;
  std::uint8_t* p = &bytes_[field::kBitmapPath];
  std::fill_n(p, kBitmapPathBytes, 0);
  std::memcpy(p, path.data(), path.size());
  return true;
}

std::int32_t ObjectRecord::bitsOffset() const { return LoadI32(&bytes_[field::kBitsOffset]); }
void ObjectRecord::setBitsOffset(std::int32_t offset) { StoreI32(&bytes_[field::kBitsOffset], offset); }

void ObjectRecord::clearRuntimeSlots() {
  StoreU32(&bytes_[field::kTextSlot], 0);
  StoreU32(&bytes_[field::kBitmapSlot], 0);
}

}  // namespace qv::image
