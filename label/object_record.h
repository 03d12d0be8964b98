// The 304-byte drawing-object record of a label image, the same bytes in memory, in the image
// file and on the clipboard, read and written field by field at fixed offsets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv::image {

inline constexpr std::size_t kObjectRecordSize = 304;

enum class ObjectKind : std::int32_t {
  Image = 1,
  Line = 2,
  Rectangle = 3,
  RoundRectangle = 4,
  Ellipse = 5,
  Text = 6,
};
// A set of object kinds, one bit a kind.
using KindSet = std::uint32_t;
constexpr KindSet KindBit(ObjectKind kind) { return KindSet{1} << static_cast<int>(kind); }
// Kinds 3–5: the shapes with a fill.
inline constexpr KindSet kFillKinds =
    KindBit(ObjectKind::Rectangle) | KindBit(ObjectKind::RoundRectangle) | KindBit(ObjectKind::Ellipse);
// Kinds 2–5: the shapes with a pen.
inline constexpr KindSet kPenKinds = KindBit(ObjectKind::Line) | kFillKinds;
inline constexpr KindSet kAllKinds = KindBit(ObjectKind::Image) | kPenKinds | KindBit(ObjectKind::Text);

// True for 1 … 6.
bool IsObjectKind(ObjectKind kind);
// Whether a stored kind, known or not, is in the set.
bool KindIn(std::int32_t kind, KindSet kinds);
bool HasPen(ObjectKind kind);
bool HasFill(ObjectKind kind);

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int64_t width() const { return std::int64_t{right} - left; }
  std::int64_t height() const { return std::int64_t{bottom} - top; }
  Rect normalized() const;
  Rect grown(std::int32_t by) const { return {left - by, top - by, right + by, bottom + by}; }
  bool contains(std::int32_t x, std::int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool operator==(const Rect&) const = default;
};

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const Point&) const = default;
};

// Pen styles of shapes; only the solid one uses the pen width.
enum PenStyle : std::uint32_t {
  kPenSolid = 0,
  kPenDash = 1,
  kPenDot = 2,
  kPenDashDot = 3,
  kPenDashDotDot = 4,
  kPenNone = 5,
};

// LOGPEN: 16 bytes.
struct Pen {
  std::uint32_t style = kPenSolid;
  std::int32_t widthX = 1;
  std::int32_t widthY = 0;
  std::uint32_t colour = 0;  // 0x00BBGGRR
  bool operator==(const Pen&) const = default;
};

// LOGBRUSH: 12 bytes. Style 0 is solid.
struct Brush {
  std::uint32_t style = 0;
  std::uint32_t colour = 0xffffff;
  std::int32_t hatch = 0;
  bool operator==(const Brush&) const = default;
};

inline constexpr std::size_t kFaceNameBytes = 32;

// LOGFONTA: 60 bytes; height holds the size in points. The face name is system code page text.
struct Font {
  std::int32_t height = 18;
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 400;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = 128;  // Shift-JIS
  std::uint8_t outPrecision = 1;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 2;
  std::uint8_t pitchAndFamily = 2;
  std::array<char, kFaceNameBytes> faceName{};  // zero-terminated unless all 32 are used

  // The face up to its terminator (at most 32 bytes).
  std::string face() const;
  // Cut to 31 bytes, never splitting a double-byte character; the rest zero.
  void setFace(std::string_view face);
  bool operator==(const Font&) const = default;
};

// "ＭＳ Ｐゴシック" in the system code page: the default font's face.
inline constexpr char kDefaultFaceAnsi[] = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
Font DefaultFont();

inline constexpr std::size_t kBitmapPathBytes = 260;

// Field offsets inside the record.
namespace field {
inline constexpr std::size_t kKind = 0;
inline constexpr std::size_t kViewRect = 4;
inline constexpr std::size_t kPosition = 20;
inline constexpr std::size_t kPenWidth = 36;    // kinds 2–5
inline constexpr std::size_t kBitmapPath = 36;  // kind 1, 260 bytes
inline constexpr std::size_t kPen = 40;         // kinds 2–5
inline constexpr std::size_t kFont = 40;        // kind 6, 60 bytes
inline constexpr std::size_t kFlag = 56;
inline constexpr std::size_t kBrush = 60;
inline constexpr std::size_t kCornerWidth = 72;
inline constexpr std::size_t kCornerHeight = 76;
inline constexpr std::size_t kTextColour = 100;
inline constexpr std::size_t kTextFormat = 104;
inline constexpr std::size_t kTextLength = 108;
inline constexpr std::size_t kTextSlot = 112;    // run-time reference, never interpreted
inline constexpr std::size_t kBitmapSlot = 296;  // run-time reference, never interpreted
inline constexpr std::size_t kBitsOffset = 300;
}  // namespace field

// One record as its 304 bytes. Every accessor reads or writes its field at its offset; the
// fields of different kinds overlap, so each is meaningful only for its kinds.
class ObjectRecord {
 public:
  using Bytes = std::array<std::uint8_t, kObjectRecordSize>;

  ObjectRecord() = default;  // all zero
  explicit ObjectRecord(ObjectKind kind) { setKind(kind); }
  // The record from exactly 304 bytes.
  static ObjectRecord FromBytes(const std::uint8_t* bytes);

  const Bytes& bytes() const { return bytes_; }

  ObjectKind kind() const;
  void setKind(ObjectKind kind);
  Rect viewRect() const { return rectAt(field::kViewRect); }
  void setViewRect(const Rect& rect) { setRectAt(field::kViewRect, rect); }
  Rect position() const { return rectAt(field::kPosition); }
  void setPosition(const Rect& rect) { setRectAt(field::kPosition, rect); }

  float penWidth() const;  // millimetres
  void setPenWidth(float millimetres);
  Pen pen() const;
  void setPen(const Pen& pen);
  // Line: 1 = drawn from top-right to bottom-left. Shapes: 1 = filled.
  std::int32_t flag() const;
  void setFlag(std::int32_t flag);
  Brush brush() const;
  void setBrush(const Brush& brush);
  std::int32_t cornerWidth() const;  // millimetres
  std::int32_t cornerHeight() const;
  void setCorner(std::int32_t width, std::int32_t height);

  Font font() const;
  void setFont(const Font& font);
  std::uint32_t textColour() const;
  void setTextColour(std::uint32_t colour);
  std::uint32_t textFormat() const;
  void setTextFormat(std::uint32_t format);
  std::int32_t textLength() const;  // bytes, without terminator
  void setTextLength(std::int32_t length);

  // The path up to its terminator; all 260 bytes when there is none.
  std::string bitmapPath() const;
  // False (nothing changed) when the path needs more than 259 bytes or holds a zero byte.
  bool setBitmapPath(std::string_view path);
  std::int32_t bitsOffset() const;
  void setBitsOffset(std::int32_t offset);

  // Zeroes the two run-time slots (what this program writes into them).
  void clearRuntimeSlots();

  bool operator==(const ObjectRecord&) const = default;

 private:
  Rect rectAt(std::size_t offset) const;
  void setRectAt(std::size_t offset, const Rect& rect);
  Bytes bytes_{};
};

static_assert(sizeof(ObjectRecord::Bytes) == kObjectRecordSize);
static_assert(field::kBitmapPath + kBitmapPathBytes == field::kBitmapSlot);
static_assert(field::kFont + 60 == field::kTextColour);
static_assert(field::kBitsOffset + 4 == kObjectRecordSize);

}  // namespace qv::image
