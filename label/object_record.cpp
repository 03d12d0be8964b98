// The 304-byte object record, field by field.
#include "label/object_record.h"

#include <algorithm>
#include <cstring>

#include "label/byte_fields.h"

namespace qv::image {

// Keeps a drawing object as raw bytes and decodes a field only when it is asked for, so bytes that
// no setter touches stay exactly as FromBytes copied them. Getters and setters go in pairs over
// one offset and must agree on order and width. Fields of different kinds share bytes: the pen
// width at 36 is also the start of the bitmap path, so calling a setter meant for another kind
// overwrites live data. Nothing here checks the kind first; callers choose by kind(), HasPen,
// HasFill or KindIn.
bool IsObjectKind(ObjectKind kind) { return kind >= ObjectKind::Image && kind <= ObjectKind::Text; }
// The range test must come before KindBit, since shifting by a stored kind such as 40 or -1 would
// be undefined. Kind 4 gives bit 16, which is in kFillKinds (8 + 16 + 32 = 56); kind 2 gives bit
// 4, which is not.
bool KindIn(std::int32_t kind, KindSet kinds) {
  return IsObjectKind(static_cast<ObjectKind>(kind)) && (KindBit(static_cast<ObjectKind>(kind)) & kinds) != 0;
}
bool HasPen(ObjectKind kind) { return KindIn(static_cast<std::int32_t>(kind), kPenKinds); }
bool HasFill(ObjectKind kind) { return KindIn(static_cast<std::int32_t>(kind), kFillKinds); }

// Swaps edges only where they are reversed: left 50, right 20 becomes 20 and 50.
Rect Rect::normalized() const {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

std::string Font::face() const {
  // Without a zero byte the search ends at the array's end, so a name using all 32 bytes is still
  // read within bounds.
  const auto end = std::find(faceName.begin(), faceName.end(), '\0');
  return std::string(faceName.begin(), end);
}

// Walks the name character by character to find how many bytes fit, then copies them at once. The
// array is cleared first, so face must not be a view into this same faceName.
void Font::setFace(std::string_view face) {
  faceName.fill('\0');
  std::size_t length = 0;
  while (length < face.size() && face[length] != '\0') {
    const auto byte = static_cast<unsigned char>(face[length]);
    // Lead bytes of Shift-JIS double-byte characters; the byte after one belongs to it.
    const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    const std::size_t step = lead ? 2 : 1;
    // The last byte is kept for the terminator. With 30 bytes taken, a double-byte character would
    // need 32, so the name ends at 30 rather than holding half a character.
    if (length + step > kFaceNameBytes - 1) break;
    length += step;
  }
  // A name ending in a lone lead byte makes length one more than its size; the minimum keeps the
  // copy inside face.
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

// The stored number is not checked, so the result may lie outside the named kinds; test it with
// IsObjectKind before relying on it.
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

// The 16 bytes run from 40 to 55, right up to the flag at 56.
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

namespace {

// The font's fields at their offsets inside the font, for reading and writing alike; the face
// name follows at 28.
template <typename Value>
struct FontField {
  // Pairs a byte offset with a member pointer, so font() and setFont() walk the same tables and
  // cannot disagree on the layout.
  std::size_t offset;
  Value Font::*field;
};
constexpr FontField<std::int32_t> kFontIntegers[] = {
    {0, &Font::height},
    {4, &Font::width},
    {8, &Font::escapement},
    {12, &Font::orientation},
    {16, &Font::weight},
};
constexpr FontField<std::uint8_t> kFontBytes[] = {
    {20, &Font::italic},
    {21, &Font::underline},
    {22, &Font::strikeOut},
    {23, &Font::charSet},
    {24, &Font::outPrecision},
    {25, &Font::clipPrecision},
    {26, &Font::quality},
    {27, &Font::pitchAndFamily},
};
constexpr std::size_t kFaceNameOffset = 28;
// Five integers (20 bytes), eight single bytes and the 32-byte face make 60. A longer font would
// run into the text colour, which starts at 100 = 40 + 60.
static_assert(kFaceNameOffset + kFaceNameBytes == 60);

}  // namespace

Font ObjectRecord::font() const {
  const std::uint8_t* p = &bytes_[field::kFont];
  Font font;
  for (const auto& f : kFontIntegers) font.*f.field = LoadI32(p + f.offset);
  for (const auto& f : kFontBytes) font.*f.field = p[f.offset];
  // Copies all 32 bytes, including those after the terminator, so font() followed by setFont()
  // leaves the record unchanged.
  std::memcpy(font.faceName.data(), p + kFaceNameOffset, kFaceNameBytes);
  return font;
}

void ObjectRecord::setFont(const Font& font) {
  std::uint8_t* p = &bytes_[field::kFont];
  for (const auto& f : kFontIntegers) StoreI32(p + f.offset, font.*f.field);
  for (const auto& f : kFontBytes) p[f.offset] = font.*f.field;
  std::memcpy(p + kFaceNameOffset, font.faceName.data(), kFaceNameBytes);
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
  // A path of 260 bytes would leave no room for the terminator, and one with a zero inside would
  // be read back cut short by bitmapPath().
  if (path.size() >= kBitmapPathBytes || path.find('\0') != std::string_view::npos) return false;
  std::uint8_t* p = &bytes_[field::kBitmapPath];
  // Clears the remains of a longer earlier path, which would otherwise still count when records
  // are compared byte by byte.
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
