// Shift-JIS measuring and the record's name field in both platform families.
#include "papers/paper_names.h"

#include <cstring>
#include <vector>

#include "platform/codepage/codepage.h"
#include "platform/codepage/system_text.h"

namespace qv::papers {

namespace {
// Reads, writes and converts the fixed name field of a paper record, which holds system code page
// bytes on Win9x and UTF-16 units on Nt. Both views share the same memory, so a caller must pass
// the family the record was written for. Outside the record a name is a code page string,
// whichever family it came from. The two converters work on a copy and give nothing when the name
// cannot be carried over.
constexpr DWORD kPrecomposed = 0x00000001;  // MB_PRECOMPOSED

BYTE* FieldBytes(PaperRecord& record) { return reinterpret_cast<BYTE*>(record.name); }
const BYTE* FieldBytes(const PaperRecord& record) { return reinterpret_cast<const BYTE*>(record.name); }

// Without a terminator the result is the full field size, which is how NameFieldTerminated
// recognises such a field.
std::size_t AnsiFieldLength(const PaperRecord& record) {
  const BYTE* bytes = FieldBytes(record);
  std::size_t length = 0;
  while (length < kNameFieldBytes && bytes[length] != 0) ++length;
  return length;
}
std::size_t WideFieldLength(const PaperRecord& record) {
  std::size_t length = 0;
  while (length < kPaperNameUnits && record.name[length] != 0) ++length;
  return length;
}
}  // namespace

// A double-byte character followed by "A" measures 2 characters and 3 bytes; a lead byte with
// nothing after it counts as one single-byte character.
TextMeasure MeasureShiftJis(std::string_view text) {
  TextMeasure measure;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t width = IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
    ++measure.characters;
    measure.bytes += static_cast<int>(width);
    at += width;
  }
  return measure;
}

// Stops at whichever limit comes first and never splits a character: two double-byte characters
// with maxBytes 3 leave only the first. maxBytes must not be negative, as it is compared unsigned.
std::string CutShiftJis(std::string_view text, int maxChars, int maxBytes) {
  std::size_t at = 0;
  int characters = 0;
  while (at < text.size() && characters < maxChars) {
    std::size_t width = IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
    if (at + width > static_cast<std::size_t>(maxBytes)) break;
    at += width;
    ++characters;
  }
  return std::string(text.substr(0, at));
}

std::string NameOfRecord(const PaperRecord& record, PlatformFamily family) {
  if (family == PlatformFamily::Win9x)
    return std::string(reinterpret_cast<const char*>(FieldBytes(record)), AnsiFieldLength(record));
  return WideToAnsi(std::u16string_view(record.name, WideFieldLength(record)));
}

bool SetNameOfRecord(PaperRecord& record, std::string_view name, PlatformFamily family) {
  // Clearing the whole field first supplies the terminator and removes the rest of a longer old
  // name. After a false return the name is therefore empty, not the old one.
  std::memset(record.name, 0, sizeof record.name);
  // An embedded zero would end the name early when it is read back.
  if (name.find('\0') != std::string_view::npos) return false;
  if (family == PlatformFamily::Win9x) {
    if (name.size() > kNameFieldBytes - 1) return false;
    std::memcpy(FieldBytes(record), name.data(), name.size());
    return true;
  }
  // MultiByteToWideChar returns 0 for an empty input, which would look like a failure below.
  if (name.empty()) return true;
  WCHAR units[kPaperNameUnits] = {};
  // One unit is held back for the terminator. A name that needs more makes the call fail instead
  // of being cut, and the local buffer keeps partial output out of the record.
  int written = MultiByteToWideChar(CP_ACP, kPrecomposed, name.data(), static_cast<int>(name.size()),
                                    units, kPaperNameUnits - 1);
  if (written <= 0) return false;
  std::memcpy(record.name, units, sizeof units);
  return true;
}

bool NameFieldTerminated(const PaperRecord& record, PlatformFamily family) {
  return family == PlatformFamily::Win9x ? AnsiFieldLength(record) < kNameFieldBytes
                                         : WideFieldLength(record) < kPaperNameUnits;
}

std::optional<PaperRecord> NameFieldToWide(const PaperRecord& record) {
  if (!NameFieldTerminated(record, PlatformFamily::Win9x)) return std::nullopt;
  PaperRecord converted = record;
  std::memset(converted.name, 0, sizeof converted.name);
  std::size_t length = AnsiFieldLength(record);
  if (length == 0) return converted;
  // MB_ERR_INVALID_CHARS makes bytes that are no valid character fail the conversion rather than
  // turn into substitutes.
  int written = MultiByteToWideChar(CP_ACP, kPrecomposed | MB_ERR_INVALID_CHARS,
                                    reinterpret_cast<const char*>(FieldBytes(record)),
                                    static_cast<int>(length), converted.name, kPaperNameUnits - 1);
  if (written <= 0) return std::nullopt;
  return converted;
}

std::optional<PaperRecord> NameFieldToAnsi(const PaperRecord& record) {
  if (!NameFieldTerminated(record, PlatformFamily::Nt)) return std::nullopt;
  std::size_t length = WideFieldLength(record);
  PaperRecord converted = record;
  std::memset(converted.name, 0, sizeof converted.name);
  if (length == 0) return converted;
  BOOL usedDefault = FALSE;
  // This call only measures. usedDefault reports characters the code page lacks; such a name is
  // refused rather than stored with replacements.
  int needed = WideCharToMultiByte(CP_ACP, 0, record.name, static_cast<int>(length), nullptr, 0,
                                   nullptr, &usedDefault);
  if (needed <= 0 || usedDefault) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(needed), '\0');
  if (WideCharToMultiByte(CP_ACP, 0, record.name, static_cast<int>(length), bytes.data(), needed,
                          nullptr, &usedDefault) != needed ||
      usedDefault)
    return std::nullopt;
  // A unit can become two bytes, so the result may outgrow the field. It is cut on a whole
  // character with the last byte left zero; the character limit never applies before the byte
  // limit.
  bytes = CutShiftJis(bytes, kNameFieldBytes, kNameFieldBytes - 1);
  std::memcpy(FieldBytes(converted), bytes.data(), bytes.size());
  return converted;
}

std::string AnsiToUtf8(std::string_view ansi) { return SystemText(std::string(ansi)).toUtf8(); }

std::optional<std::string> Utf8ToAnsi(std::string_view utf8) {
  std::optional<SystemText> text = SystemText::FromUtf8(utf8);
  if (!text) return std::nullopt;
  return text->bytes();
}

}  // namespace qv::papers
