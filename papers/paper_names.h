// Paper names in the tool: system code page (Shift-JIS) text, counted in characters and
// bytes, and carried in a record's name field as UTF-16 (NT family) or single bytes (98/Me).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/paper_record.h"

namespace qv::papers {

enum class PlatformFamily { Nt,
                            Win9x };

inline constexpr int kNameMaxBytes = 60;    // edit limit and byte rule of a paper name
inline constexpr int kNameFieldBytes = 64;  // the record's name field

// True for a byte that starts a double-byte Shift-JIS character.
constexpr bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

struct TextMeasure {
  int characters = 0;
  int bytes = 0;
};
// A lead byte counts as one character of two bytes (one byte when nothing follows it).
TextMeasure MeasureShiftJis(std::string_view text);

// Longest prefix of at most maxChars characters and maxBytes bytes, never splitting a
// double-byte character.
std::string CutShiftJis(std::string_view text, int maxChars, int maxBytes);

// The name field of a record as system code page text: converted from UTF-16 on the NT
// family, the bytes up to their terminator on 98/Me (both bounded by the field).
std::string NameOfRecord(const PaperRecord& record, PlatformFamily family);

// Writes a system code page name into the record's name field. NT family: converted to
// UTF-16, at most 32 units with the terminator; 98/Me: the bytes with their terminator, at
// most 63. The rest of the field is zero. False when the name does not fit or convert.
bool SetNameOfRecord(PaperRecord& record, std::string_view name, PlatformFamily family);

// Conversions of a name field between the families, for files written on the other one.
// nullopt when the name is not terminated inside the field, holds bytes or characters the
// other family cannot represent, or does not fit (NT: 31 units; 98/Me: cut to whole
// characters within 63 bytes, as the single-byte form allows).
std::optional<PaperRecord> NameFieldToWide(const PaperRecord& record);
std::optional<PaperRecord> NameFieldToAnsi(const PaperRecord& record);
// True when the field holds a terminated name of its family.
bool NameFieldTerminated(const PaperRecord& record, PlatformFamily family);

// Conversions for text shown or typed outside the tool (UTF-8 widgets, terminals).
std::string AnsiToUtf8(std::string_view ansi);
// nullopt when a character has no system code page form.
std::optional<std::string> Utf8ToAnsi(std::string_view utf8);

}  // namespace qv::papers
