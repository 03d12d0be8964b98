// Names around the description file: the cache file's name and the stored path text.
#include <string>

#include "common/description_builder.h"

namespace qv {

// Only the file name is considered: a "." in a directory name ("/opt/qv-2.3/QV620") must not
// move the cache file into another directory or give it another file's name.
std::filesystem::path DescriptionCachePath(const std::filesystem::path& path) {
  const std::string& text = path.native();
  const std::string name = path.filename().native();
  if (name.empty()) return {};  // a directory, not a description file
  // The last dot decides: "a.b.PPD" becomes "a.b.BPD", and "QV620", which has no dot, becomes
  // "QV620.BPD".
  const std::size_t dot = name.rfind('.');
  const std::string cacheName = dot == std::string::npos ? name + ".BPD" : name.substr(0, dot + 1) + "BPD";
  // The native text ends with the name, so cutting its length off the end keeps the directory and
  // separator exactly as given.
  return std::filesystem::path(text.substr(0, text.size() - name.size()) + cacheName);
}

// Decodes UTF-8 into UTF-16 and never rejects the path: a byte that starts no valid sequence
// becomes U+FFFD.
std::u16string DescriptionPathText(const std::filesystem::path& path) {
  const std::string& bytes = path.native();
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    char32_t code = 0;
    // Smallest code this sequence length may carry; C1 81 would decode to 0x41, below 0x80, and is
    // refused as overlong.
    char32_t minimum = 0;
    if (lead < 0x80) {
      length = 1, code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07, minimum = 0x10000;
    }
    bool valid = length > 0 && i + length <= bytes.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      code = (code << 6) | (next & 0x3F);
    }
    valid = valid && code >= minimum && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    if (!valid) {
      out += u'\uFFFD';
      // Only the lead byte is passed over, so a valid character right after a broken sequence is
      // still decoded.
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600 here: the upper ten bits give 0xD83D and the lower ten 0xDE00.
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
    i += length;
  }
  return out;
}

// Either slash ends the directory part; the result is a view into the caller's text, empty after a
// trailing separator.
std::u16string_view DescriptionFileNamePart(std::u16string_view path) {
  const std::size_t separator = path.find_last_of(u"/\\");
  return separator == std::u16string_view::npos ? path : path.substr(separator + 1);
}

bool DescriptionFileNamesMatch(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  // Folds ASCII letters only; "é" and "É" stay different.
  auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace qv
