// Printer emulator for the command stream: framing, command list, raster decoding, head planes.
#include "stream/stream_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace qv::stream {
namespace {

// Turns a byte stream into a command list and drawn label pages, stopping at the first malformed
// byte. Decode makes a Decoder, whose Run loop takes ESC commands one after another and splits
// them into text commands, matched against a table of patterns, and raster blocks with binary
// data. Both act on a single Printer, which keeps label size, margin, head use and two dot planes
// from one command to the next, so the order of commands decides the picture. An issue command
// hands the planes as they then stand to the page callback. Errors travel as a Malformed exception
// and come out as a DecodeError.
constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kNul = 0x00;
constexpr std::uint8_t kRepeatMarker = 0x7F;

// The largest label the printer takes (120 × 300 mm); anything placed beyond it is clipped.
constexpr long kMaxWidthTenths = 1200;
constexpr long kMaxLengthTenths = 3000;
// The head is 108.0 mm wide; wider labels are centred on it.
constexpr long kHeadWidthTenths = 1080;

// Positions are tenths of a millimetre: the largest label, 1200 by 3000, becomes 2832 by 7080
// dots.
constexpr float kTenthsToDots = 2.36f;
// Slightly larger than the factor above, so far positions differ between the two block kinds: 3000
// tenths is 7086 dots here and 7080 there.
constexpr float kAreaTenthsToDots = 2.362f;

// Adds a half and cuts toward zero, which rounds positive values to the nearest dot but not
// negative ones: with 2.36, 10 gives 24 (24.1 cut) while -10 gives -23 (-23.1 cut).
int Convert(long value, float factor) {
  return static_cast<int>(std::trunc(static_cast<double>(value) * static_cast<double>(factor) + 0.5));
}

std::string Hex(std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

// Thrown inside the decoder only; Decode turns it into a DecodeError.
struct Malformed {
  // Counted from the start of the stream; for data that ends too early it is the end of the data
  // examined.
  std::size_t offset;
  std::string message;
};

// Being noreturn, it lets callers go on as if the tested condition held, with no return of their
// own.
[[noreturn]] void Fail(std::size_t offset, std::string message) {
  throw Malformed{offset, std::move(message)};
}

// The last member tells which kind of field it is: false when the value counts, true in Text,
// where the string does.
Field Number(std::string name, long value) { return Field{std::move(name), value, {}, false}; }
Field Text(std::string name, std::string text) { return Field{std::move(name), 0, std::move(text), true}; }

// Matches a command text against a pattern whose placeholders take numbers:
// {1} one digit, {3} three digits, {4} four digits, {n} one or two digits,
// {2s}/{3s} a sign ("+" or "-") and two or three digits. Everything else is literal.
// Returns the numbers, or the index of the first character that does not fit.
struct PatternResult {
  bool matched = false;
  // Index into the text, equal to its length when the text ends too early; meaningful only while
  // matched is false.
  std::size_t failedAt = 0;
  // In pattern order, with signs applied; after a failure it may hold the numbers read before it.
  std::vector<long> numbers;
};

// Walks pattern and text side by side, p in the pattern and t in the text. "AY;+05,0,1" against
// "AY;{2s},0,{1}" gives 5 and 1. Digits are taken greedily up to the placeholder's maximum, so {n}
// reads "7" as one digit and "12" as two.
PatternResult MatchPattern(const std::string& text, const std::string& pattern) {
  PatternResult result;
  std::size_t t = 0;
  auto isDigit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  for (std::size_t p = 0; p < pattern.size();) {
    if (pattern[p] == '{') {
      // Patterns come from the fixed table below and must close their braces; there is no check
      // for a missing one.
      const std::size_t close = pattern.find('}', p);
      const std::string token = pattern.substr(p + 1, close - p - 1);
      p = close + 1;
      long sign = 1;
      // Meaningless for {n}, whose first character is a letter; the next test replaces both limits
      // in that case.
      int digits = token[0] - '0';
      int maxDigits = digits;
      if (token == "n") {
        digits = 1;
        maxDigits = 2;
      }
      if (token.size() == 2 && token[1] == 's') {
        if (t >= text.size() || (text[t] != '+' && text[t] != '-')) {
          result.failedAt = t;
          return result;
        }
        sign = text[t] == '-' ? -1 : 1;
        ++t;
      }
      long value = 0;
      int count = 0;
      while (count < maxDigits && isDigit(t)) {
        value = value * 10 + (text[t] - '0');
        ++t;
        ++count;
      }
      // The failure index points at the place where a digit was missing, not at the start of the
      // number.
      if (count < digits) {
        result.failedAt = t;
        return result;
      }
      result.numbers.push_back(sign * value);
    } else {
      if (t >= text.size() || text[t] != pattern[p]) {
        result.failedAt = t;
        return result;
      }
      ++t;
      ++p;
    }
  }
  // Text left over after the pattern is an error at its first extra character, so "CX" fails
  // against "C" at index 1.
  if (t != text.size()) {
    result.failedAt = t;
    return result;
  }
  result.matched = true;
  return result;
}

struct KnownCommand {
  const char* prefix;
  const char* name;
  const char* pattern;
  // Names for the pattern's numbers in order. There must not be more names than placeholders,
  // because TextCommand reads one number per name without checking.
  std::vector<const char*> fields;
};

// Text commands the printer knows; the first whose prefix fits decides. "RM;9," comes before "RM;".
const std::vector<KnownCommand>& KnownCommands() {
  // Built once, on the first call. Decoder::Apply looks up fields such as "head" and "top_margin"
  // by these names and gets 0 for a name it does not find, so a renamed field must be changed in
  // both places.
  static const std::vector<KnownCommand> table = {
      {"RO;040,", "RO;040", "RO;040,{1},{1},{3}", {"value1", "value2", "value3"}},
      {"RO;020,", "RO;020", "RO;020,{1},{1}", {"value1", "value2"}},
      {"RO;014,", "RO;014", "RO;014,{4},{4}", {"top_margin", "bottom_margin"}},
      {"RO;011,", "RO;011", "RO;011,{1}1", {"white_text"}},
      {"RO;005,", "RO;005", "RO;005,{1}", {"quality"}},
      {"RO;025,", "RO;025", "RO;025,{n}", {"thin_line"}},
      {"D", "D", "D{4},{4},{4}", {"length", "width", "printable_length"}},
      {"AX;", "AX", "AX;{3s},+000,+00,+0000,{3s}", {"vertical", "horizontal"}},
      {"AY;", "AY", "AY;{2s},0,{1}", {"density", "head"}},
      {"AZ;", "AZ", "AZ;{1},{3s},{3s}", {"head", "horizontal", "vertical"}},
      {"RM;9,", "RM;9", "RM;9,{2s}{2s}{1}", {"take_up", "supply", "head"}},
      {"RM;", "RM", "RM;{1},+00+00{1}", {"ribbon_code", "head"}},
      {"C", "C", "C", {}},
      {"XS;", "XS", "XS;I,{4},0000C2{1}{1}0", {"copies", "ribbon_save_code", "rotation_flag"}},
  };
  return table;
}

// The rows of a raster block: each distinct row once, and per row where its bytes are, so a
// repeat marker costs one entry per row whatever the width.
struct BlockRows {
  int width = 0;
  std::vector<std::uint8_t> data;
  // Offsets into data rather than pointers, since data may move as it grows. Repeated rows hold
  // the same offset: a row followed by two repeats gives 0, 0, 0.
  std::vector<std::size_t> starts;
  std::size_t rowBytes() const { return static_cast<std::size_t>(width / 8); }
  long height() const { return static_cast<long>(starts.size()); }
  // Equal pointers mean a repeated row, which PlaceBlock relies on. The pointer holds only while
  // data does not grow.
  const std::uint8_t* row(long r) const { return data.data() + starts[static_cast<std::size_t>(r)]; }
};

// The printer's state while it reads the stream.
class Printer {
 public:
  // Wipes what was drawn, even when the size stays the same, so a label command has to come before
  // the blocks it is meant for. Margin and head use are kept.
  void SetLabel(long length, long width) {
    length_ = length;
    width_ = width;
    ResizeHeads();
  }
  // Takes effect for blocks placed afterwards; dots already on the planes do not move.
  void SetTopMargin(long tenths) { topMargin_ = tenths; }
  // Resets only the use flags. Dots stay, and Issue still reports a head that carries some as in
  // use.
  void StartSetup() { inUse_ = {}; }
  // The head indexes a two-element array, so callers must have ruled out anything but 0 and 1.
  void UseHead(int head) { inUse_[static_cast<std::size_t>(head)] = true; }
  // Only the rows that carry dots are cleared, so a clear costs what was drawn.
  void Clear() {
    for (std::size_t h = 0; h < 2; ++h) {
      HeadPlane& plane = heads_[h];
      // An empty range means nothing was drawn since the last clear, which also covers planes that
      // have no size yet.
      if (touchedEnd_[h] > touchedBegin_[h]) {
        std::fill(plane.bits.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(touchedBegin_[h]) * plane.stride),
                  plane.bits.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(touchedEnd_[h]) * plane.stride),
                  std::uint8_t{0});
      }
      touchedBegin_[h] = touchedEnd_[h] = 0;
      dots_[h] = 0;
    }
  }

  // Places a decoded raster block; xor for "B" blocks, or otherwise. Works on whole plane
  // bytes over the part of the block that lands on the label, a repeated row shifted once.
  void PlaceBlock(int head, long xTenths, long yTenths, const BlockRows& block, bool exclusiveOr) {
    // A block may come before any label command; the planes then take the largest label size.
    EnsureHeads();
    // Set before clipping, so a head counts as used even when its block lands wholly off the
    // label.
    UseHead(head);
    // Margin and position are rounded separately and then added: 1 and 1 tenth give 2 + 2 = 4
    // dots, where 2 tenths converted at once would give 5.
    const int row0 = DotsFromTenths(topMargin_) + DotsFromTenths(yTenths);
    const long column0 = DotsFromTenths(HeadOffset()) + DotsFromTenths(xTenths);
    const std::size_t h = static_cast<std::size_t>(head);
    HeadPlane& plane = heads_[h];
    const long firstByte = column0 >= 0 ? column0 / 8 : 0;
    // Rounds up to take in a partly covered last byte, then stops at the plane's edge. A 16-dot
    // block at column 142 covers bytes 17 to 19: 142 / 8 is 17 and (142 + 16 + 7) / 8 is 20, the
    // end.
    const long endByte = std::min<long>(static_cast<long>(plane.stride), (column0 + block.width + 7) / 8);
    if (firstByte >= endByte) return;
    std::vector<std::uint8_t> shifted(static_cast<std::size_t>(endByte - firstByte));
    const std::uint8_t* shiftedFrom = nullptr;
    const int firstRow = std::max(row0, 0);
    const int endRow = static_cast<int>(std::min<long>(plane.height, static_cast<long>(row0) + block.height()));
    for (int y = firstRow; y < endRow; ++y) {
      const std::uint8_t* source = block.row(y - row0);
      // Compares addresses, not contents: DecodeRows gives repeated rows one shared start, so the
      // shifted bytes can be used again.
      if (source != shiftedFrom) {
        for (long b = firstByte; b < endByte; ++b) {
          // The offset is negative where the plane byte starts before the block: byte 17 with the
          // block at column 142 asks for offset 136 - 142 = -6, six unset dots and then the
          // block's first two.
          shifted[static_cast<std::size_t>(b - firstByte)] =
              static_cast<std::uint8_t>(SourceBits(source, block.rowBytes(), b * 8 - column0) & LabelMask(plane, b));
        }
        shiftedFrom = source;
      }
      ApplyRow(h, y, static_cast<std::size_t>(firstByte), shifted, exclusiveOr);
    }
  }

  // The solid rectangle of area printing: head 0, position converted as the area block does.
  void PlaceArea(long xTenths, long yTenths, int width, int height) {
    EnsureHeads();
    UseHead(0);
    // The position is rounded down to a multiple of 8 dots, the margin is not: 5 tenths convert to
    // 12 dots and become 8.
    const int row0 = DotsFromTenths(topMargin_) + (Convert(yTenths, kAreaTenthsToDots) & ~7);
    const int column0 = DotsFromTenths(HeadOffset()) + (Convert(xTenths, kAreaTenthsToDots) & ~7);
    HeadPlane& plane = heads_[0];
    const int firstColumn = std::max(column0, 0);
    const int endColumn = std::min(column0 + width, plane.width);
    if (firstColumn >= endColumn) return;
    std::vector<std::uint8_t> solid;
    for (int b = firstColumn / 8; b <= (endColumn - 1) / 8; ++b) {
      // First and end dot within this byte. Columns 142 to 149 give 6 and 8 in byte 17, mask 0x03,
      // then 0 and 6 in byte 18, mask 0xFC.
      const int from = std::max(firstColumn - b * 8, 0);
      const int to = std::min(endColumn - b * 8, 8);
      solid.push_back(static_cast<std::uint8_t>((0xFF >> from) & (0xFF << (8 - to))));
    }
    // Each row of the rectangle gets the same bytes, so the mask row is built once.
    for (int y = std::max(row0, 0); y < std::min(row0 + height, plane.height); ++y) {
      ApplyRow(0, y, static_cast<std::size_t>(firstColumn / 8), solid, false);
    }
  }

  // Leaves the planes as they are, so a second issue command without a clear between prints the
  // same dots again, with whatever was added.
  Page Issue(int number, std::size_t offset, int copies) {
    EnsureHeads();
    Page page;
    page.number = number;
    page.offset = offset;
    page.copies = copies;
    // Points at the live planes, which later commands change; it is good only until the callback
    // returns.
    page.heads = &heads_;
    page.width = heads_[0].width;
    page.height = heads_[0].height;
    for (std::size_t h = 0; h < 2; ++h) {
      page.dots[h] = dots_[h];
      // Dots count as use as well, because a setup command may have reset the flags after the
      // drawing.
      page.headInUse[h] = inUse_[h] || page.dots[h] > 0;
    }
    return page;
  }

 private:
  long HeadOffset() const {
    // A negative width means no label command has come yet, and the largest one is assumed. Its
    // margin is (1200 - 1080) / 2 = 60 tenths, or 142 dots; labels up to 1080 wide have none.
    const long width = width_ < 0 ? kMaxWidthTenths : width_;
    return width > kHeadWidthTenths ? (width - kHeadWidthTenths) / 2 : 0;
  }
  void EnsureHeads() {
    if (!sized_) ResizeHeads();
  }
  // Planes never pass the largest label; a label of the size already set is only cleared.
  void ResizeHeads() {
    const long width = width_ < 0 ? kMaxWidthTenths : std::min(width_, kMaxWidthTenths);
    const long length = length_ < 0 ? kMaxLengthTenths : std::min(length_, kMaxLengthTenths);
    const int widthDots = DotsFromTenths(width);
    const int lengthDots = DotsFromTenths(length);
    // Keeps the storage when the size in dots is unchanged and only clears the drawn rows, which
    // is cheaper than filling whole planes.
    if (sized_ && heads_[0].width == widthDots && heads_[0].height == lengthDots) {
      Clear();
      return;
    }
    for (auto& plane : heads_) plane.Resize(widthDots, lengthDots);
    // Resize has zeroed the planes, so the ranges and counts must start again with them; stale
    // ones would spoil the next dot count.
    touchedBegin_ = touchedEnd_ = {};
    dots_ = {};
    sized_ = true;
  }

  // Bits o … o+7 of a block row (o may lie before or past it; dots there are unset).
  static std::uint8_t SourceBits(const std::uint8_t* row, std::size_t rowBytes, long o) {
    // Division that rounds down for negative offsets too, which keeps the shift within 0 to 7: for
    // o = -6 the byte is -1 and the shift 2. Plain division would give byte 0 and a negative
    // shift.
    const long byte = o >= 0 ? o / 8 : (o - 7) / 8;
    const int shift = static_cast<int>(o - byte * 8);
    // Bytes outside the row read as zero, so the byte before and the one after it need no special
    // case.
    auto at = [&](long i) -> unsigned { return i >= 0 && static_cast<std::size_t>(i) < rowBytes ? row[i] : 0u; };
    // Joins two neighbouring bytes, moves the wanted dots to the top of the low sixteen bits and
    // takes that byte. With o = -6 and a first byte of 0xFF, 0x00FF shifted by 2 yields 0x03.
    return static_cast<std::uint8_t>((((at(byte) << 8) | at(byte + 1)) << shift) >> 8);
  }
  // The dots of plane byte b that lie on the label.
  static std::uint8_t LabelMask(const HeadPlane& plane, long b) {
    // Dots remaining from the start of byte b; on a plane 12 dots wide, byte 1 has 4 and gets
    // 0xF0. b must lie within the stride, or the shift would pass 8.
    const long left = plane.width - b * 8;
    return left >= 8 ? 0xFF : static_cast<std::uint8_t>(0xFF << (8 - left));
  }
  // Or-s (or xor-s) bits onto row y of a head from byte first on, eight bytes at a time, and
  // keeps the head's dot count.
  void ApplyRow(std::size_t head, int y, std::size_t first, const std::vector<std::uint8_t>& bits, bool exclusiveOr) {
    // Callers clip first: y must be a row of the plane, and first plus the number of bytes must
    // not pass the stride.
    HeadPlane& plane = heads_[head];
    std::uint8_t* out = plane.bits.data() + static_cast<std::size_t>(y) * plane.stride + first;
    // Signed because xor can remove dots: 0xF0 with 0xFF changes the count by +4 under or and by 0
    // under xor, which leaves 0x0F.
    long long change = 0;
    std::size_t i = 0;
    for (; i + 8 <= bits.size(); i += 8) {
      std::uint64_t old, add;
      // Copied through memcpy since the row position need not be aligned for a 64-bit access. Byte
      // order does not matter to or, xor or a bit count.
      std::memcpy(&old, out + i, 8);
      std::memcpy(&add, bits.data() + i, 8);
      const std::uint64_t now = exclusiveOr ? old ^ add : old | add;
      change += __builtin_popcountll(now) - __builtin_popcountll(old);
      std::memcpy(out + i, &now, 8);
    }
    // The last bytes, fewer than eight, go singly; a full word here could reach into the next row
    // or past the plane.
    for (; i < bits.size(); ++i) {
      const std::uint8_t now = exclusiveOr ? static_cast<std::uint8_t>(out[i] ^ bits[i]) : static_cast<std::uint8_t>(out[i] | bits[i]);
      change += __builtin_popcount(now) - __builtin_popcount(out[i]);
      out[i] = now;
    }
    dots_[head] = static_cast<std::size_t>(static_cast<long long>(dots_[head]) + change);
    MarkRow(head, y);
  }
  void MarkRow(std::size_t head, int y) {
    // An empty range takes the row alone; merging with its 0 would stretch it up to the top of the
    // plane. Row 100 and then row 40 give [100, 101) and then [40, 101).
    if (touchedEnd_[head] <= touchedBegin_[head]) {
      touchedBegin_[head] = y;
      touchedEnd_[head] = y + 1;
    } else {
      touchedBegin_[head] = std::min(touchedBegin_[head], y);
      touchedEnd_[head] = std::max(touchedEnd_[head], y + 1);
    }
  }

  // Here and in the width, -1 stands for no label command so far.
  long length_ = -1;
  long width_ = -1;
  long topMargin_ = 0;
  bool sized_ = false;
  std::array<bool, 2> inUse_{};
  std::array<HeadPlane, 2> heads_;
  // Set dots per head, kept up to date by ApplyRow so that issuing a page need not count a whole
  // plane.
  std::array<std::size_t, 2> dots_{};
  // Rows [begin, end) of each plane that may carry dots.
  std::array<int, 2> touchedBegin_{};
  std::array<int, 2> touchedEnd_{};
};

class Decoder {
 public:
  // Stream, result and callback are held by reference or view, so they must outlive the decoder.
  Decoder(std::span<const std::uint8_t> bytes, Decoded& decoded, const PageCallback& onPage)
      : bytes_(bytes), decoded_(decoded), onPage_(onPage) {}

  // Each branch returns or leaves the position just after what it consumed. A failure unwinds from
  // here and leaves the commands recorded so far in place.
  void Run() {
    std::size_t pos = 0;
    while (pos < bytes_.size()) {
      // Zero bytes lead every job that is the first after the engine was loaded; a port that
      // collects several jobs has them between commands too.
      const std::size_t zerosAt = pos;
      while (pos < bytes_.size() && bytes_[pos] == 0) ++pos;
      if (pos > zerosAt) {
        // A stretch of zeros is listed as one entry with its length, so the command list accounts
        // for these bytes as well.
        decoded_.commands.push_back(Command{zerosAt, "zeros", {}, {Number("count", static_cast<long>(pos - zerosAt))}});
        continue;
      }
      if (bytes_[pos] != kEsc) Fail(pos, "expected ESC (0x1B) at the start of a command, found " + Hex(bytes_[pos]));
      // Raster blocks must be told apart before any text is read: their data may contain LF or
      // other bytes that the text reader would stop at or refuse.
      if (Has(pos + 1, 2) && bytes_[pos + 1] == 'S' && bytes_[pos + 2] == 'G') {
        pos = RasterBlock(pos);
      } else {
        pos = TextCommand(pos);
      }
    }
  }

 private:
  // Tests the position first and then subtracts, so neither an oversized count nor a position past
  // the end can wrap around.
  bool Has(std::size_t pos, std::size_t count) const { return pos <= bytes_.size() && bytes_.size() - pos >= count; }

  // Expects LF NUL at pos; returns the position after it.
  std::size_t Terminator(std::size_t pos, std::size_t start) const {
    // Missing bytes are reported at the end of the stream, wrong ones at their own position.
    if (!Has(pos, 1)) Fail(bytes_.size(), "command at byte " + std::to_string(start) + " ends without LF NUL");
    if (bytes_[pos] != kLf) Fail(pos, "expected LF NUL after the command at byte " + std::to_string(start) + ", found " + Hex(bytes_[pos]));
    if (!Has(pos + 1, 1)) Fail(bytes_.size(), "command at byte " + std::to_string(start) + " ends without NUL after LF");
    if (bytes_[pos + 1] != kNul) Fail(pos + 1, "expected NUL after LF, found " + Hex(bytes_[pos + 1]));
    return pos + 2;
  }

  std::size_t TextCommand(std::size_t start) {
    std::size_t pos = start + 1;
    std::string text;
    while (true) {
      if (pos >= bytes_.size()) Fail(bytes_.size(), "command at byte " + std::to_string(start) + " ends without LF NUL");
      const std::uint8_t byte = bytes_[pos];
      if (byte == kLf) break;
      if (byte < 0x20 || byte > 0x7E) Fail(pos, "unexpected byte " + Hex(byte) + " in the command text");
      text.push_back(static_cast<char>(byte));
      ++pos;
    }
    const std::size_t next = Terminator(pos, start);
    if (text.empty()) Fail(start + 1, "empty command");
    // Stays "unknown", without fields, when no prefix fits; such a command is listed and has no
    // effect on the printer.
    Command command{start, "unknown", text, {}};
    for (const KnownCommand& known : KnownCommands()) {
      if (text.rfind(known.prefix, 0) != 0) continue;
      const PatternResult match = MatchPattern(text, known.pattern);
      if (!match.matched) {
        // The text starts one byte after ESC, so a mismatch at index 3 of a command at byte 100 is
        // reported at byte 104.
        Fail(start + 1 + match.failedAt, "bad arguments in the " + std::string(known.name) + " command \"" + text + "\"");
      }
      command.name = known.name;
      for (std::size_t i = 0; i < known.fields.size(); ++i) command.fields.push_back(Number(known.fields[i], match.numbers[i]));
      // Runs before the command is recorded: Apply may replace the fields, and a command it
      // rejects does not reach the list.
      Apply(command, start);
      break;
    }
    decoded_.commands.push_back(std::move(command));
    return next;
  }

  static long FieldValue(const Command& command, const char* name) {
    for (const Field& field : command.fields) {
      if (field.name == name) return field.value;
    }
    return 0;
  }

  // What a text command changes in the printer.
  void Apply(Command& command, std::size_t start) {
    const std::string& name = command.name;
    if (name == "AY" || name == "AZ" || name == "RM" || name == "RM;9") {
      // The patterns let through one digit, 0 to 9, so the range is checked here, before the value
      // is used as an index.
      const long head = FieldValue(command, "head");
      if (head > 1) Fail(start, "head number " + std::to_string(head) + " is not 0 or 1");
      // The other three commands only have their head number checked; they do not mark the head as
      // used.
      if (name == "AY") printer_.UseHead(static_cast<int>(head));
    } else if (name == "RO;020") {
      printer_.StartSetup();
    } else if (name == "D") {
      printer_.SetLabel(FieldValue(command, "length"), FieldValue(command, "width"));
    } else if (name == "RO;014") {
      printer_.SetTopMargin(FieldValue(command, "top_margin"));
    } else if (name == "C") {
      printer_.Clear();
    } else if (name == "XS") {
      static constexpr int kRibbonSaveByCode[] = {-1, -1, 3, 0, 2, 1, -1, -1, -1, -1};
      const long code = FieldValue(command, "ribbon_save_code");
      const long flag = FieldValue(command, "rotation_flag");
      // The code is a single digit, so it stays within the ten entries. Codes 2 to 5 map to 3, 0,
      // 2 and 1; the rest are refused.
      if (kRibbonSaveByCode[code] < 0) Fail(start, "unknown ribbon-save code " + std::to_string(code) + " in the issue command");
      if (flag > 1) Fail(start, "rotation flag " + std::to_string(flag) + " is not 0 or 1");
      // The new list is built from the old fields before it replaces them. The rotation flag is
      // inverted: 0 in the stream becomes rotate_180 = 1.
      command.fields = {Number("copies", FieldValue(command, "copies")), Number("ribbon_save", kRibbonSaveByCode[code]),
                        Number("rotate_180", flag == 0 ? 1 : 0)};
      const int number = static_cast<int>(decoded_.pages.size()) + 1;
      Page page = printer_.Issue(number, start, static_cast<int>(FieldValue(command, "copies")));
      command.fields.push_back(Number("page", number));
      if (onPage_) onPage_(page);
      // The planes belong to the printer and are gone when decoding ends, so the stored page must
      // not keep the pointer.
      page.heads = nullptr;
      decoded_.pages.push_back(page);
    }
  }

  // Reads a fixed-width decimal field of the raster header at pos.
  long HeaderNumber(std::size_t& pos, int digits, std::size_t start) const {
    // Takes exactly the given number of digits and moves pos past them; "0060" reads as 60.
    long value = 0;
    for (int i = 0; i < digits; ++i, ++pos) {
      if (pos >= bytes_.size()) Fail(bytes_.size(), "raster block at byte " + std::to_string(start) + " ends inside its header");
      if (bytes_[pos] < '0' || bytes_[pos] > '9') Fail(pos, "expected a digit in the raster block header, found " + Hex(bytes_[pos]));
      value = value * 10 + (bytes_[pos] - '0');
    }
    return value;
  }
  void HeaderChar(std::size_t& pos, char expected, std::size_t start) const {
    if (pos >= bytes_.size()) Fail(bytes_.size(), "raster block at byte " + std::to_string(start) + " ends inside its header");
    if (bytes_[pos] != static_cast<std::uint8_t>(expected)) {
      Fail(pos, std::string("expected '") + expected + "' in the raster block header, found " + Hex(bytes_[pos]));
    }
    ++pos;
  }

  // Decodes H rows of W / 8 bytes from the row code in [begin, end). Returns the rows, or
  // throws at the first byte that does not fit.
  BlockRows DecodeRows(std::size_t begin, std::size_t end, int width, int height) const {
    // A row is made of runs: headers 0x00 to 0x7E copy header + 1 bytes, headers 0x81 to 0xFF
    // write the next byte 257 - header times. Between rows, 0x7F and a count repeat the last row.
    // With 4 bytes a row, FD FF 7F 02 is one row of four FF bytes (257 - 253 = 4) and two repeats,
    // three rows in all.
    const std::size_t rowBytes = static_cast<std::size_t>(width / 8);
    BlockRows rows;
    rows.width = width;
    std::size_t pos = begin;
    int row = 0;
    bool haveRow = false;
    while (pos < end) {
      if (bytes_[pos] == kRepeatMarker) {
        if (!haveRow) Fail(pos, "repeat marker 0x7F without a row before it");
        if (pos + 1 >= end) Fail(end, "repeat marker 0x7F without its count");
        const int count = bytes_[pos + 1];
        if (count == 0) Fail(pos + 1, "repeat marker 0x7F with a count of 0");
        if (row + count > height) {
          Fail(pos, "repeat marker makes " + std::to_string(row + count) + " rows, the block has " + std::to_string(height));
        }
        // Repeats add offsets only; no row bytes are copied.
        rows.starts.insert(rows.starts.end(), static_cast<std::size_t>(count), rows.starts.back());
        row += count;
        pos += 2;
        continue;
      }
      if (row >= height) Fail(pos, "data after row " + std::to_string(height) + ", the block's last row");
      rows.starts.push_back(rows.data.size());
      rows.data.resize(rows.data.size() + rowBytes, 0);
      // Taken after the resize, which may have moved the data.
      std::uint8_t* out = rows.data.data() + rows.starts.back();
      std::size_t filled = 0;
      while (filled < rowBytes) {
        if (pos >= end) Fail(end, "block data ends inside row " + std::to_string(row + 1) + " of " + std::to_string(height));
        const std::uint8_t header = bytes_[pos];
        if (header == kRepeatMarker) Fail(pos, "repeat marker 0x7F inside a row");
        if (header == 0x80) Fail(pos, "invalid run header 0x80");
        if (header <= 0x7E) {
          const std::size_t count = header + 1u;
          // Runs may not cross into the next row, and checking before the copy keeps the write
          // inside the row.
          if (count > rowBytes - filled) Fail(pos, "literal run of " + std::to_string(count) + " bytes passes the end of the row");
          if (end - pos - 1 < count) Fail(end, "block data ends inside a literal run");
          std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos + 1), count, out + filled);
          filled += count;
          pos += 1 + count;
        } else {
          const std::size_t count = 257u - header;
          if (count > rowBytes - filled) Fail(pos, "run of " + std::to_string(count) + " bytes passes the end of the row");
          if (pos + 1 >= end) Fail(end, "block data ends inside a run");
          std::fill_n(out + filled, count, bytes_[pos + 1]);
          filled += count;
          pos += 2;
        }
      }
      ++row;
      haveRow = true;
    }
    // Too many rows were refused inside the loop, so only a shortfall can arrive here.
    if (row != height) Fail(end, "block data ends after row " + std::to_string(row) + " of " + std::to_string(height));
    return rows;
  }

  // Whether [begin, end) only ever produces 0xFF bytes: the data of a solid area.
  bool SolidData(std::size_t begin, std::size_t end) const {
    // Follows the same run headers but ignores row boundaries and repeat counts, so true does not
    // mean the rows decode. An empty range counts as solid.
    std::size_t pos = begin;
    while (pos < end) {
      const std::uint8_t header = bytes_[pos];
      if (header == kRepeatMarker || header >= 0x81) {
        if (pos + 1 >= end || (header != kRepeatMarker && bytes_[pos + 1] != 0xFF)) return false;
        pos += 2;
      } else if (header <= 0x7E) {
        const std::size_t count = header + 1u;
        if (end - pos - 1 < count) return false;
        for (std::size_t i = 1; i <= count; ++i) {
          if (bytes_[pos + i] != 0xFF) return false;
        }
        pos += 1 + count;
      } else {
        return false;
      }
    }
    return true;
  }

  // Unlike Terminator it answers instead of throwing, for trying out a possible data length.
  bool TerminatorAt(std::size_t pos) const { return Has(pos, 2) && bytes_[pos] == kLf && bytes_[pos + 1] == kNul; }

  // Whether [begin, end) is exactly height rows of width dots in the row code.
  bool RowsFit(std::size_t begin, std::size_t end, int width, int height) const {
    // Decodes in full and drops the rows; the failure itself is the answer. Only Malformed is
    // caught, so running out of memory still reaches Decode.
    try {
      DecodeRows(begin, end, width, height);
      return true;
    } catch (const Malformed&) {
      return false;
    }
  }

  std::size_t RasterBlock(std::size_t start) {
    std::size_t pos = start + 3;
    const long head = HeaderNumber(pos, 1, start);
    if (head > 1) Fail(pos - 1, "head number " + std::to_string(head) + " is not 0 or 1");
    HeaderChar(pos, ';', start);
    const long x = HeaderNumber(pos, 4, start);
    HeaderChar(pos, ',', start);
    const long y = HeaderNumber(pos, 4, start);
    HeaderChar(pos, ',', start);
    const long width = HeaderNumber(pos, 4, start);
    HeaderChar(pos, ',', start);
    const long height = HeaderNumber(pos, 4, start);
    HeaderChar(pos, ',', start);
    const std::size_t letterAt = pos;
    if (pos >= bytes_.size()) Fail(bytes_.size(), "raster block at byte " + std::to_string(start) + " ends inside its header");
    const std::uint8_t letter = bytes_[pos];
    if (letter != 'A' && letter != 'B') Fail(pos, "expected data letter 'A' or 'B', found " + Hex(letter));
    ++pos;
    HeaderChar(pos, ',', start);
    // Keeps the header from after ESC up to and including the data letter; the length bytes behind
    // it are binary and are left out.
    const std::string text(reinterpret_cast<const char*>(bytes_.data()) + start + 1, letterAt + 1 - start - 1);
    if (!Has(pos, 5)) Fail(bytes_.size(), "raster block at byte " + std::to_string(start) + " ends inside its data header");
    const std::size_t lengthAt = pos;
    const std::uint8_t* l = bytes_.data() + pos;
    const std::size_t dataStart = pos + 5;
    // The same four bytes are read in two ways: 00 00 01 02 is 258 as a big-endian number and 12
    // as decimal digits held as plain values, not as characters.
    const std::size_t rasterLength = (std::size_t{l[0]} << 24) | (std::size_t{l[1]} << 16) | (std::size_t{l[2]} << 8) | l[3];
    const bool digitLength = l[0] <= 9 && l[1] <= 9 && l[2] <= 9 && l[3] <= 9;
    const std::size_t areaLength = std::size_t{l[0]} * 1000 + l[1] * 100u + l[2] * 10u + l[3];
    pos = lengthAt + 4;
    HeaderChar(pos, ',', start);

    if (width % 8 != 0) Fail(start, "raster block width " + std::to_string(width) + " is not a multiple of 8");
    if (width == 0 || height == 0) Fail(start, "raster block of " + std::to_string(width) + " x " + std::to_string(height) + " dots is empty");

    // The area block shares the head-0 "A" header but counts its data in four digit bytes.
    // A head-0 block of whole 8-row groups whose digit-valued count frames solid data, where
    // the binary count does not frame exact raster rows, is the area block.
    const bool rasterFramed = Has(dataStart, rasterLength) && TerminatorAt(dataStart + rasterLength);
    // The bounds test comes before the bytes at that distance are looked at, and the full trial
    // decode comes last, being the costliest. When both readings fit, the raster one wins.
    if (head == 0 && letter == 'A' && digitLength && height % 8 == 0 && Has(dataStart, areaLength) &&
        TerminatorAt(dataStart + areaLength) && SolidData(dataStart, dataStart + areaLength) &&
        !(rasterFramed && RowsFit(dataStart, dataStart + rasterLength, static_cast<int>(width), static_cast<int>(height)))) {
      // The size comes from the header alone; the solid data has served only to recognise the
      // block.
      printer_.PlaceArea(x, y, static_cast<int>(width), static_cast<int>(height));
      decoded_.commands.push_back(Command{start, "area", text, {Number("head", 0), Number("x", x), Number("y", y), Number("width", width), Number("height", height), Number("bytes", static_cast<long>(areaLength))}});
      // The extra 2 skips LF NUL, already confirmed by TerminatorAt.
      return dataStart + areaLength + 2;
    }

    if (!Has(dataStart, rasterLength)) {
      Fail(lengthAt, "raster block data of " + std::to_string(rasterLength) + " bytes runs past the end of the stream (" +
                         std::to_string(bytes_.size() - dataStart) + " bytes left)");
    }
    const std::size_t dataEnd = dataStart + rasterLength;
    const BlockRows rows = DecodeRows(dataStart, dataEnd, static_cast<int>(width), static_cast<int>(height));
    // Data and terminator are both checked before anything is drawn, so a malformed block leaves
    // the planes untouched.
    const std::size_t next = Terminator(dataEnd, start);
    printer_.PlaceBlock(static_cast<int>(head), x, y, rows, letter == 'B');
    decoded_.commands.push_back(Command{start, "SG", text, {Number("head", head), Number("x", x), Number("y", y), Number("width", width), Number("height", height), Text("data", std::string(1, static_cast<char>(letter))), Number("bytes", static_cast<long>(rasterLength))}});
    return next;
  }

  std::span<const std::uint8_t> bytes_;
  Decoded& decoded_;
  const PageCallback& onPage_;
  // One printer serves the whole stream, so label, margin and dots carry over from page to page.
  Printer printer_;
};

}  // namespace

// Negative sizes become 0, and the stride rounds up to whole bytes: 12 dots take 2. Old contents
// are lost even when the size is the same.
void HeadPlane::Resize(int newWidth, int newHeight) {
  width = std::max(newWidth, 0);
  height = std::max(newHeight, 0);
  stride = (static_cast<std::size_t>(width) + 7) / 8;
  bits.assign(stride * static_cast<std::size_t>(height), 0);
}

void HeadPlane::Clear() { std::fill(bits.begin(), bits.end(), std::uint8_t{0}); }

// Counts set bits in the whole buffer, padding past the last dot of a row included, so writers
// have to keep that padding clear.
std::size_t HeadPlane::DotCount() const {
  std::size_t count = 0;
  for (std::uint8_t byte : bits) count += static_cast<std::size_t>(__builtin_popcount(byte));
  return count;
}

int DotsFromTenths(long tenths) { return Convert(tenths, kTenthsToDots); }

// The result is emptied first, and error is written only on failure. After a failure, commands and
// pages from before the bad byte remain, and their callbacks have already run.
bool Decode(std::span<const std::uint8_t> bytes, Decoded& decoded, DecodeError& error, const PageCallback& onPage) {
  decoded = Decoded{};
  try {
    Decoder(bytes, decoded, onPage).Run();
    return true;
  } catch (const Malformed& malformed) {
    error = DecodeError{malformed.offset, malformed.message};
    return false;
  } catch (const std::bad_alloc&) {
    // The position is not known at this point, so the offset is simply 0. Other exceptions thrown
    // by the callback pass through to the caller.
    error = DecodeError{0, "out of memory"};
    return false;
  }
}

}  // namespace qv::stream
