// Paper records as PPD attribute lines and back, every line checked before it is used.
#include "cups/ppd_papers.h"

#include <cstring>

#include "platform/base/little_endian.h"

namespace qv::cups {
namespace {

// Carries paper records through a PPD as hex text and reads them back. PaperAttributeLines numbers
// the records in table order and dumps their bytes; ReadPaperAttributes finds those lines, undoes
// the hex and rejects the whole set at the first damaged record, so a caller never gets part of a
// table. The two must agree on the numbering, the quoting and the record size.
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr std::size_t kMostPapers = 4096;  // far more than any printer's table
// Gives 80 digits a line, so a 160-byte record takes four; the first also holds the 18 characters
// of keyword, number and quote, 98 in all.
constexpr std::size_t kBytesPerLine = 40;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string PaperAttributeLines(const std::vector<PaperRecord>& papers) {
  std::string lines;
  for (std::size_t i = 0; i < papers.size(); ++i) {
    BYTE bytes[sizeof(PaperRecord)];
    std::memcpy(bytes, &papers[i], sizeof bytes);  // the record's layout is asserted byte for byte
    lines.append(1, '*').append(kPaperAttribute).append(1, ' ').append(std::to_string(kFirstPaperNumber + i)).append(": \"");
    for (std::size_t at = 0; at < sizeof bytes; ++at) {
      // PPD lines are at most 255 characters; a quoted value may go on over several.
      if (at > 0 && at % kBytesPerLine == 0) lines += '\n';
      lines += kHexDigits[bytes[at] >> 4];
      lines += kHexDigits[bytes[at] & 0xF];
    }
    lines += "\"\n";
  }
  return lines;
}

std::optional<std::vector<PaperRecord>> ReadPaperAttributes(std::string_view ppd, std::string& error) {
  const std::string key = std::string(1, '*').append(kPaperAttribute).append(1, ' ');
  std::vector<PaperRecord> papers;
  for (std::size_t at = 0; (at = ppd.find(key, at)) != std::string_view::npos; at += key.size()) {
    if (at > 0 && ppd[at - 1] != '\n') continue;  // attributes start lines
    const std::string expected = std::to_string(kFirstPaperNumber + papers.size());
    const std::string head = key + expected + ": \"";
    // The number must follow from the papers read so far: after 257 and 258 only 259 passes, so
    // gaps, duplicates and swapped lines fail.
    if (papers.size() >= kMostPapers || ppd.substr(at, head.size()) != head) {
      error = "paper attribute " + std::to_string(papers.size() + 1) + " is not paper " + expected;
      return std::nullopt;
    }
    const std::size_t open = at + head.size();
    const std::size_t close = ppd.find('"', open);
    std::string hex;
    // Without a closing quote this takes nothing, and the length check below reports it.
    for (char c : ppd.substr(open, close == std::string_view::npos ? 0 : close - open)) {
      // Just line breaks are dropped; a space stays in and makes the record fail.
      if (c != '\n' && c != '\r') hex += c;
    }
    if (close == std::string_view::npos || hex.size() != 2 * sizeof(PaperRecord)) {
      error = "paper " + expected + " does not hold 160 bytes";
      return std::nullopt;
    }
    BYTE bytes[sizeof(PaperRecord)];
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
      const int high = HexValue(hex[2 * i]);
      const int low = HexValue(hex[2 * i + 1]);
      if (high < 0 || low < 0) {
        error = "paper " + expected + " holds a character that is not hex";
        return std::nullopt;
      }
      bytes[i] = static_cast<BYTE>(high << 4 | low);
    }
    // A record starts with its own size in little-endian order, so its hex begins A0000000.
    if (le::Read32(bytes) != sizeof(PaperRecord)) {
      error = "paper " + expected + " has a record size other than 160";
      return std::nullopt;
    }
    PaperRecord paper;
    std::memcpy(&paper, bytes, sizeof paper);
    papers.push_back(paper);
  }
  if (papers.empty()) {
    error = "the PPD holds no papers";
    return std::nullopt;
  }
  return papers;
}

}  // namespace qv::cups
