// The label image file's bytes both ways, every length checked against the bytes read.
#include "label/lim_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "label/byte_fields.h"
#include "label/record_bounds.h"

namespace qv::image {
namespace {

// Turns a LimFile into the bytes of a label image file and back. The header has fixed offsets: 21
// signature bytes, 13 version bytes and a 32-byte paper name with its line end put the paper width
// at 68, and so on to the object count at 108. Fixed-size records follow, a text record with its
// text right behind it. EncodeLimFile appends fields in exactly this order, while DecodeLimFile
// runs DecodeLimHeader first and then walks the records with one running position, so both
// directions must change together.
constexpr std::size_t kSignatureSize = 21;
constexpr std::size_t kVersionSize = 13;
constexpr std::size_t kPaperNameOffset = 34;
constexpr std::size_t kPaperWidthOffset = 68;
constexpr std::size_t kPaperLengthOffset = 72;
constexpr std::size_t kOrientationOffset = 76;
constexpr std::size_t kCornerValueOffset = 78;
constexpr std::size_t kDimensionsOffset = 82;
constexpr std::size_t kCountOffset = 108;
// Leaves out the signature's CR LF, so the line end is written but not compared when reading.
constexpr char kSignatureCompared[] = "ZAM QV-610 / QV-620";  // 19 bytes
constexpr char kVersion10[] = "Version 1.0";
constexpr char kVersion11[] = "Version 1.1";
constexpr char kCrLf[] = "\r\n";

// The corner-mark dimensions are millimetres on a paper: 1 m is beyond any.
constexpr float kLargestCornerDimension = 1000;

// The caller makes sure that length bytes exist on both sides; text goes through unsigned char
// because tolower is undefined for negative values.
bool EqualsIgnoringCase(const std::uint8_t* bytes, const char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (std::tolower(bytes[i]) != std::tolower(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

void Append(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

void AppendI32(std::vector<std::uint8_t>& out, std::int32_t value) {
  std::uint8_t field[4];
  StoreI32(field, value);
  Append(out, field, 4);
}

bool FiniteWithin(float value, float low, float high) { return std::isfinite(value) && value >= low && value <= high; }

}  // namespace

std::string LimFile::paperNameText() const {
  const auto end = std::find(paperName.begin(), paperName.end(), '\0');
  return std::string(paperName.begin(), end);
}

// A name of 32 bytes or more fills the array without a terminator, which paperNameText allows for.
void LimFile::setPaperName(const std::string& name) {
  paperName.fill('\0');
  std::copy_n(name.begin(), std::min(name.size(), paperName.size()), paperName.begin());
}

std::vector<std::uint8_t> EncodeLimFile(const LimFile& file) {
  std::vector<std::uint8_t> out;
  out.reserve(kLimHeaderSize + file.objects.size() * kObjectRecordSize);
  Append(out, kLimSignature, kSignatureSize);
  Append(out, kLimVersion11, kVersionSize);
  Append(out, file.paperName.data(), kLimPaperNameBytes);
  Append(out, kCrLf, 2);
  AppendI32(out, file.paperWidth);
  AppendI32(out, file.paperLength);
  std::uint8_t orientation[2];
  StoreU16(orientation, static_cast<std::uint16_t>(file.orientation));
  Append(out, orientation, 2);
  AppendI32(out, file.cornerMarkValue);
  for (float dimension : file.cornerDimensions) {
    std::uint8_t field[4];
    StoreF32(field, dimension);
    Append(out, field, 4);
  }
  Append(out, kCrLf, 2);
  AppendI32(out, static_cast<std::int32_t>(file.objects.size()));
  Append(out, kCrLf, 2);
  for (const DrawingObject& object : file.objects) {
    // Works on a copy, so the caller's object keeps its run-time slots after saving.
    ObjectRecord record = object.record;
    record.clearRuntimeSlots();
    const bool text = record.kind() == ObjectKind::Text;
    // The length field is taken from the text actually written, because the reader finds the next
    // record by it.
    if (text) record.setTextLength(static_cast<std::int32_t>(object.text.size()));
    Append(out, record.bytes().data(), kObjectRecordSize);
    if (text) Append(out, object.text.data(), object.text.size());
  }
  return out;
}

LimHeaderResult DecodeLimHeader(const std::vector<std::uint8_t>& bytes) {
  LimHeaderResult result;
  // This one test covers all the fixed-offset reads below; the result starts as Unusable, so early
  // returns need not set a status.
  if (bytes.size() < kLimHeaderSize) return result;
  const std::uint8_t* p = bytes.data();
  if (!EqualsIgnoringCase(p, kSignatureCompared, 19)) return result;
  const std::uint8_t* version = p + kSignatureSize;
  if (EqualsIgnoringCase(version, kVersion11, 11)) {
    result.file.version = 11;
  } else if (EqualsIgnoringCase(version, kVersion10, 11)) {
    result.file.version = 10;
  } else {
    return result;
  }
  std::memcpy(result.file.paperName.data(), p + kPaperNameOffset, kLimPaperNameBytes);
  result.file.paperWidth = LoadI32(p + kPaperWidthOffset);
  result.file.paperLength = LoadI32(p + kPaperLengthOffset);
  result.file.orientation = LoadI16(p + kOrientationOffset);
  result.file.cornerMarkValue = LoadI32(p + kCornerValueOffset);
  for (std::size_t i = 0; i < result.file.cornerDimensions.size(); ++i) {
    result.file.cornerDimensions[i] = LoadF32(p + kDimensionsOffset + 4 * i);
  }
  // Passed on as read, even if negative or huge; DecodeLimFile checks it against the file size.
  result.objectCount = LoadI32(p + kCountOffset);
  result.status = LimStatus::Ok;
  return result;
}

LimReadResult DecodeLimFile(const std::vector<std::uint8_t>& bytes) {
  LimReadResult result;
  LimHeaderResult header = DecodeLimHeader(bytes);
  if (header.status != LimStatus::Ok) return result;
  result.file = std::move(header.file);
  // The header is good, so from here each early return means Damaged until the last object has
  // been read.
  result.status = LimStatus::Damaged;
  if (result.file.cornerMarkValue < 0 || result.file.cornerMarkValue > 2) return result;
  for (float dimension : result.file.cornerDimensions) {
    if (!FiniteWithin(dimension, 0, kLargestCornerDimension)) return result;
  }
  // Every object takes at least its record: a count beyond the bytes left is a damaged file,
  // found before anything is allocated for it.
  const std::size_t left = bytes.size() - kLimHeaderSize;
  // Dividing the bytes left avoids a product that could overflow. With less than one record left
  // the quotient is 0, and only a count of 0 passes.
  if (header.objectCount < 0 || static_cast<std::size_t>(header.objectCount) > left / kObjectRecordSize) return result;
  result.file.objects.reserve(static_cast<std::size_t>(header.objectCount));
  std::size_t at = kLimHeaderSize;
  for (std::int32_t i = 0; i < header.objectCount; ++i) {
    // Texts of earlier objects also use up bytes, so the count check alone does not prove room for
    // this record. The position never passes the end, so the subtraction cannot wrap.
    if (bytes.size() - at < kObjectRecordSize) return result;
    DrawingObject object;
    object.record = ObjectRecord::FromBytes(bytes.data() + at);
    at += kObjectRecordSize;
    if (!WithinBounds(object.record.bytes())) return result;
    object.record.clearRuntimeSlots();
    if (object.kind() == ObjectKind::Text) {
      const auto length = static_cast<std::size_t>(object.record.textLength());
      // Compared with the remainder rather than added to the position, so a huge length cannot
      // wrap around and pass.
      if (length > bytes.size() - at) return result;
      object.text.assign(reinterpret_cast<const char*>(bytes.data() + at), length);
      at += length;
    }
    result.file.objects.push_back(std::move(object));
  }
  // Bytes after the last object are ignored.
  result.status = LimStatus::Ok;
  return result;
}

}  // namespace qv::image
