// Printer emulator for the command stream: framing, command list, raster decoding, head planes.
#include "cli/stream_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace qv::cli::stream {
namespace {

// Replays a printer command stream in memory and records its commands and pages, up to the first
// byte that does not fit. Decode starts a Decoder, whose Run splits the bytes into runs of zeros,
// text commands and raster blocks. Text commands are checked against a table and applied to one
// Printer; raster data is expanded into rows and placed on its head planes. The Printer keeps its
// state from command to command, so order matters: an issue command shows what earlier commands
// left there. Fail may throw from any depth, and Decode reports the offset.
constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kNul = 0x00;
constexpr std::uint8_t kRepeatMarker = 0x7F;

// The largest label the printer takes (120 × 300 mm); anything placed beyond it is clipped.
constexpr long kMaxWidthTenths = 1200;
constexpr long kMaxLengthTenths = 3000;
// The head is 108.0 mm wide; wider labels are centred on it.
constexpr long kHeadWidthTenths = 1080;

// Two factors for the same unit: 1200 tenths give 2832 dots with the first and 2834 with the
// second, so they cannot be exchanged.
constexpr float kTenthsToDots = 2.36f;
constexpr float kAreaTenthsToDots = 2.362f;

// Adding one half before truncating rounds non-negative values to the nearest dot: 2 tenths are
// 4.72, then 5.22, then 5 dots. The positions and sizes converted here are read from fields
// without a sign.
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
  // Counted from the start of the stream, not from the start of the command.
  std::size_t offset;
  std::string message;
};

[[noreturn]] void Fail(std::size_t offset, std::string message) {
  throw Malformed{offset, std::move(message)};
}

Field Number(std::string name, long value) { return Field{std::move(name), value, {}, false}; }
Field Text(std::string name, std::string text) { return Field{std::move(name), 0, std::move(text), true}; }

// Matches a command text against a pattern whose placeholders take numbers:
// {1} one digit, {3} three digits, {4} four digits, {n} one or two digits,
// {2s}/{3s} a sign ("+" or "-") and two or three digits. Everything else is literal.
// Returns the numbers, or the index of the first character that does not fit.
struct PatternResult {
  bool matched = false;
  // Has a meaning only when matched is false; numbers may then hold the values read before the
  // failure.
  std::size_t failedAt = 0;
  std::vector<long> numbers;
};

// Walks text and pattern side by side, with no way back: "AY;+05,0,1" against "AY;{2s},0,{1}"
// gives 5 and 1. The numbers come out in the order of the placeholders, sign applied.
PatternResult MatchPattern(const std::string& text, const std::string& pattern) {
  PatternResult result;
  std::size_t t = 0;
  auto isDigit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  for (std::size_t p = 0; p < pattern.size();) {
    if (pattern[p] == '{') {
      const std::size_t close = pattern.find('}', p);
      const std::string token = pattern.substr(p + 1, close - p - 1);
      p = close + 1;
      long sign = 1;
      // For "n" this value is meaningless and is replaced just below.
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
      // Stopping at maxDigits is what separates fields that touch: "RM;9,+05-031" gives 5, -3 and
      // 1.
      while (count < maxDigits && isDigit(t)) {
        value = value * 10 + (text[t] - '0');
        ++t;
        ++count;
      }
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
  // Text left over after the pattern is an error too: "C1" fits the prefix "C" but fails here at
  // index 1.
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
  // Names for the placeholders in order. TextCommand uses the same index for both lists, so there
  // must not be more names than placeholders.
  std::vector<const char*> fields;
};

// Text commands the printer knows; the first whose prefix fits decides. "RM;9," comes before "RM;".
const std::vector<KnownCommand>& KnownCommands() {
  // Apply looks values up by these command and field names, and a field it cannot find reads as 0,
  // so a renamed field must be renamed there as well.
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

// The printer's state while it reads the stream.
class Printer {
 public:
  // Resizing also blanks both planes, so dots placed before a label size command are lost even
  // when the size stays the same.
  void SetLabel(long length, long width) {
    length_ = length;
    width_ = width;
    ResizeHeads();
  }
  void SetTopMargin(long tenths) { topMargin_ = tenths; }
  // Forgets only the marks, not the dots: a head that still has dots counts as in use at the next
  // issue.
  void StartSetup() { inUse_ = {}; }
  void UseHead(int head) { inUse_[static_cast<std::size_t>(head)] = true; }
  // Leaves the in-use marks and the label size as they are.
  void Clear() {
    for (auto& plane : heads_) plane.Clear();
  }

  // Places a decoded raster block; xor for "B" blocks, or otherwise.
  void PlaceBlock(int head, long xTenths, long yTenths, int width, int height,
                  const std::vector<std::uint8_t>& rows, bool exclusiveOr) {
    // A stream may place a block before any label size was given; the planes then get the largest
    // size.
    EnsureHeads();
    UseHead(head);
    // Margin and position are rounded one by one and then added: 2 and 2 tenths give 5 + 5 = 10
    // dots, where 4 tenths at once would give 9. The columns work the same way.
    const int row0 = DotsFromTenths(topMargin_) + DotsFromTenths(yTenths);
    const int column0 = DotsFromTenths(HeadOffset()) + DotsFromTenths(xTenths);
    // Relies on RasterBlock having refused widths that are not a multiple of 8.
    const std::size_t rowBytes = static_cast<std::size_t>(width / 8);
    HeadPlane& plane = heads_[static_cast<std::size_t>(head)];
    for (int r = 0; r < height; ++r) {
      const int y = row0 + r;
      if (y < 0 || y >= plane.height) continue;
      const std::uint8_t* source = rows.data() + static_cast<std::size_t>(r) * rowBytes;
      for (int c = 0; c < width; ++c) {
        // The highest bit of a byte is its leftmost dot. Zero bits are skipped, so they leave what
        // lies below unchanged in both modes.
        if (!((source[c >> 3] >> (7 - (c & 7))) & 1)) continue;
        const int x = column0 + c;
        // Clipping dot by dot keeps the part of a block that lies on the plane when the rest
        // passes its edge.
        if (x < 0 || x >= plane.width) continue;
        std::uint8_t& byte = plane.bits[static_cast<std::size_t>(y) * plane.stride +
                                        static_cast<std::size_t>(x >> 3)];
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
        // With xor, a dot placed twice disappears again; with or it stays set.
        byte = exclusiveOr ? static_cast<std::uint8_t>(byte ^ bit) : static_cast<std::uint8_t>(byte | bit);
      }
    }
  }

  // The solid rectangle of area printing: head 0, position converted as the area block does.
  void PlaceArea(long xTenths, long yTenths, int width, int height) {
    EnsureHeads();
    UseHead(0);
    // The position is cut down to a multiple of 8 before the offset is added: 100 tenths give 236
    // dots, then 232. The margin and the head offset are not cut, so the sum need not be a
    // multiple of 8.
    const int row0 = DotsFromTenths(topMargin_) + (Convert(yTenths, kAreaTenthsToDots) & ~7);
    const int column0 = DotsFromTenths(HeadOffset()) + (Convert(xTenths, kAreaTenthsToDots) & ~7);
    HeadPlane& plane = heads_[0];
    // Limiting the loops to the plane replaces the per-dot checks of PlaceBlock.
    for (int y = std::max(row0, 0); y < std::min(row0 + height, plane.height); ++y) {
      for (int x = std::max(column0, 0); x < std::min(column0 + width, plane.width); ++x) {
        plane.bits[static_cast<std::size_t>(y) * plane.stride + static_cast<std::size_t>(x >> 3)] |=
            static_cast<std::uint8_t>(0x80 >> (x & 7));
      }
    }
  }

  // Describes the planes as they are now and changes nothing in them, so a second issue without a
  // clear shows the same dots again.
  Page Issue(int number, std::size_t offset, int copies) {
    EnsureHeads();
    Page page;
    page.number = number;
    page.offset = offset;
    page.copies = copies;
    // Points at the live planes, which later commands overwrite; Apply resets it before the page
    // is stored.
    page.heads = &heads_;
    page.width = heads_[0].width;
    page.height = heads_[0].height;
    for (std::size_t h = 0; h < 2; ++h) {
      page.dots[h] = heads_[h].DotCount();
      // A head counts as in use when a command named it, even if it printed nothing, or when it
      // has dots left from earlier.
      page.headInUse[h] = inUse_[h] || page.dots[h] > 0;
    }
    return page;
  }

 private:
  // Half of what the label is wider than the head: 1200 tenths give (1200 - 1080) / 2 = 60. Labels
  // no wider than the head get 0.
  long HeadOffset() const {
    const long width = width_ < 0 ? kMaxWidthTenths : width_;
    return width > kHeadWidthTenths ? (width - kHeadWidthTenths) / 2 : 0;
  }
  void EnsureHeads() {
    if (!sized_) ResizeHeads();
  }
  // Without a label size the largest one applies, 2832 by 7080 dots; larger sizes are cut to it,
  // which bounds the memory a stream can ask for here.
  void ResizeHeads() {
    const long width = width_ < 0 ? kMaxWidthTenths : std::min(width_, kMaxWidthTenths);
    const long length = length_ < 0 ? kMaxLengthTenths : std::min(length_, kMaxLengthTenths);
    for (auto& plane : heads_) plane.Resize(DotsFromTenths(width), DotsFromTenths(length));
    sized_ = true;
  }

  // Negative means that no label size command has come yet; the command itself cannot give a
  // negative value.
  long length_ = -1;
  long width_ = -1;
  long topMargin_ = 0;
  bool sized_ = false;
  std::array<bool, 2> inUse_{};
  std::array<HeadPlane, 2> heads_;
};

// Holds a view of the bytes and references to the result and the callback, so all three must
// outlive it.
class Decoder {
 public:
  Decoder(std::span<const std::uint8_t> bytes, Decoded& decoded, const PageCallback& onPage)
      : bytes_(bytes), decoded_(decoded), onPage_(onPage) {}

  // Each pass either throws or moves pos past what it read, so the loop ends. The handlers return
  // the position after their command's LF NUL.
  void Run() {
    std::size_t pos = 0;
    while (pos < bytes_.size()) {
      // Zero bytes lead every job that is the first after the engine was loaded; a port that
      // collects several jobs has them between commands too.
      const std::size_t zerosAt = pos;
      while (pos < bytes_.size() && bytes_[pos] == 0) ++pos;
      if (pos > zerosAt) {
        decoded_.commands.push_back(Command{zerosAt, "zeros", {}, {Number("count", static_cast<long>(pos - zerosAt))}});
        continue;
      }
      if (bytes_[pos] != kEsc) Fail(pos, "expected ESC (0x1B) at the start of a command, found " + Hex(bytes_[pos]));
      // A stream that breaks off after ESC S goes to TextCommand, which reports the missing end.
      if (Has(pos + 1, 2) && bytes_[pos + 1] == 'S' && bytes_[pos + 2] == 'G') {
        pos = RasterBlock(pos);
      } else {
        pos = TextCommand(pos);
      }
    }
  }

 private:
  // Compares with the bytes left instead of adding count to pos, so a huge length from the stream
  // cannot wrap around.
  bool Has(std::size_t pos, std::size_t count) const { return pos <= bytes_.size() && bytes_.size() - pos >= count; }

  // Expects LF NUL at pos; returns the position after it.
  std::size_t Terminator(std::size_t pos, std::size_t start) const {
    if (!Has(pos, 1)) Fail(bytes_.size(), "command at byte " + std::to_string(start) + " ends without LF NUL");
    if (bytes_[pos] != kLf) Fail(pos, "expected LF NUL after the command at byte " + std::to_string(start) + ", found " + Hex(bytes_[pos]));
    if (!Has(pos + 1, 1)) Fail(bytes_.size(), "command at byte " + std::to_string(start) + " ends without NUL after LF");
    if (bytes_[pos + 1] != kNul) Fail(pos + 1, "expected NUL after LF, found " + Hex(bytes_[pos + 1]));
    return pos + 2;
  }

  // Collects the text up to LF, checks the ending, then looks the command up. A text that fits no
  // known prefix is listed as "unknown" and changes nothing in the printer.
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
    Command command{start, "unknown", text, {}};
    for (const KnownCommand& known : KnownCommands()) {
      if (text.rfind(known.prefix, 0) != 0) continue;
      const PatternResult match = MatchPattern(text, known.pattern);
      if (!match.matched) {
        // failedAt counts within the text, which begins one byte after ESC, hence start + 1.
        Fail(start + 1 + match.failedAt, "bad arguments in the " + std::string(known.name) + " command \"" + text + "\"");
      }
      command.name = known.name;
      for (std::size_t i = 0; i < known.fields.size(); ++i) command.fields.push_back(Number(known.fields[i], match.numbers[i]));
      // Runs before the command is listed, since it may replace the fields. If it fails, the
      // command is missing from the list.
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
      const long head = FieldValue(command, "head");
      if (head > 1) Fail(start, "head number " + std::to_string(head) + " is not 0 or 1");
      // The other three commands name a head without putting it in use.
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
      // Indexed by the code, which the pattern limits to one digit, so ten entries cover it. Code
      // 2 stands for 3 and code 5 for 1; -1 marks codes that are refused.
      static constexpr int kRibbonSaveByCode[] = {-1, -1, 3, 0, 2, 1, -1, -1, -1, -1};
      const long code = FieldValue(command, "ribbon_save_code");
      const long flag = FieldValue(command, "rotation_flag");
      if (kRibbonSaveByCode[code] < 0) Fail(start, "unknown ribbon-save code " + std::to_string(code) + " in the issue command");
      if (flag > 1) Fail(start, "rotation flag " + std::to_string(flag) + " is not 0 or 1");
      // Replaces the raw values with decoded ones. The rotation flag is inverted: 0 in the stream
      // becomes rotate_180 = 1.
      command.fields = {Number("copies", FieldValue(command, "copies")), Number("ribbon_save", kRibbonSaveByCode[code]),
                        Number("rotate_180", flag == 0 ? 1 : 0)};
      // Pages are numbered from 1 in the order of their issue commands; the copies do not add
      // numbers.
      const int number = static_cast<int>(decoded_.pages.size()) + 1;
      Page page = printer_.Issue(number, start, static_cast<int>(FieldValue(command, "copies")));
      command.fields.push_back(Number("page", number));
      // The callback is the one moment when the page's dots can be read. The stored copy loses its
      // pointer because the planes change later and end with the decoder.
      if (onPage_) onPage_(page);
      page.heads = nullptr;
      decoded_.pages.push_back(page);
    }
  }

  // Reads a fixed-width decimal field of the raster header at pos.
  long HeaderNumber(std::size_t& pos, int digits, std::size_t start) const {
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
  std::vector<std::uint8_t> DecodeRows(std::size_t begin, std::size_t end, int width, int height) const {
    const std::size_t rowBytes = static_cast<std::size_t>(width / 8);
    std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(height), 0);
    std::size_t pos = begin;
    int row = 0;
    bool haveRow = false;
    while (pos < end) {
      if (bytes_[pos] == kRepeatMarker) {
        if (!haveRow) Fail(pos, "repeat marker 0x7F without a row before it");
        if (pos + 1 >= end) Fail(end, "repeat marker 0x7F without its count");
        const int count = bytes_[pos + 1];
        if (count == 0) Fail(pos + 1, "repeat marker 0x7F with a count of 0");
        // Checked before copying, because the buffer has room for exactly height rows.
        if (row + count > height) {
          Fail(pos, "repeat marker makes " + std::to_string(row + count) + " rows, the block has " + std::to_string(height));
        }
        for (int i = 0; i < count; ++i, ++row) {
          // row is the next row to fill, so row - 1 is the last finished one; haveRow above makes
          // sure that it exists.
          std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row - 1) * rowBytes), rowBytes,
                      rows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * rowBytes));
        }
        pos += 2;
        continue;
      }
      if (row >= height) Fail(pos, "data after row " + std::to_string(height) + ", the block's last row");
      std::uint8_t* out = rows.data() + static_cast<std::size_t>(row) * rowBytes;
      std::size_t filled = 0;
      while (filled < rowBytes) {
        if (pos >= end) Fail(end, "block data ends inside row " + std::to_string(row + 1) + " of " + std::to_string(height));
        const std::uint8_t header = bytes_[pos];
        if (header == kRepeatMarker) Fail(pos, "repeat marker 0x7F inside a row");
        if (header == 0x80) Fail(pos, "invalid run header 0x80");
        if (header <= 0x7E) {
          // Headers 0x00 to 0x7E announce 1 to 127 bytes that follow as they are.
          const std::size_t count = header + 1u;
          // Compared with the room left in the row, so no run can spill into the next one.
          if (count > rowBytes - filled) Fail(pos, "literal run of " + std::to_string(count) + " bytes passes the end of the row");
          if (end - pos - 1 < count) Fail(end, "block data ends inside a literal run");
          std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos + 1), count, out + filled);
          filled += count;
          pos += 1 + count;
        } else {
          // Headers 0x81 to 0xFF repeat the next byte 128 down to 2 times: 0xFE gives 257 - 254 =
          // 3.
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
    // Too few rows are an error as well; missing rows are not filled up with blanks.
    if (row != height) Fail(end, "block data ends after row " + std::to_string(row) + " of " + std::to_string(height));
    return rows;
  }

  // Whether [begin, end) only ever produces 0xFF bytes: the data of a solid area.
  bool SolidData(std::size_t begin, std::size_t end) const {
    std::size_t pos = begin;
    while (pos < end) {
      const std::uint8_t header = bytes_[pos];
      if (header == kRepeatMarker || header >= 0x81) {
        // The byte after a repeat marker is a count and may have any value; the byte after a run
        // header is data and must be 0xFF.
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

  bool TerminatorAt(std::size_t pos) const { return Has(pos, 2) && bytes_[pos] == kLf && bytes_[pos + 1] == kNul; }

  // Whether [begin, end) is exactly height rows of width dots in the row code.
  bool RowsFit(std::size_t begin, std::size_t end, int width, int height) const {
    try {
      DecodeRows(begin, end, width, height);
      return true;
    } catch (const Malformed&) {
      return false;
    }
  }

  // Reads the header field by field, decides between an area and a raster block, and places the
  // result. The area form is tried first, and what is not clearly an area must then pass all
  // raster checks.
  std::size_t RasterBlock(std::size_t start) {
    std::size_t pos = start + 3;
    const long head = HeaderNumber(pos, 1, start);
    // pos has already moved past the digit, so pos - 1 points at it.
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
    // The listed text runs from the byte after ESC through the data letter; the count and the data
    // are left out because they are binary.
    const std::string text(reinterpret_cast<const char*>(bytes_.data()) + start + 1, letterAt + 1 - start - 1);
    // Four count bytes and the comma after them; checked at once so that l[0] to l[3] can be read.
    if (!Has(pos, 5)) Fail(bytes_.size(), "raster block at byte " + std::to_string(start) + " ends inside its data header");
    const std::size_t lengthAt = pos;
    const std::uint8_t* l = bytes_.data() + pos;
    const std::size_t dataStart = pos + 5;
    // The same four bytes are read in two ways: 00 00 01 02 is 258 as a binary count and 12 as
    // decimal digits.
    const std::size_t rasterLength = (std::size_t{l[0]} << 24) | (std::size_t{l[1]} << 16) | (std::size_t{l[2]} << 8) | l[3];
    const bool digitLength = l[0] <= 9 && l[1] <= 9 && l[2] <= 9 && l[3] <= 9;
    const std::size_t areaLength = std::size_t{l[0]} * 1000 + l[1] * 100u + l[2] * 10u + l[3];
    pos = lengthAt + 4;
    HeaderChar(pos, ',', start);

    // The row code works in whole bytes, and both DecodeRows and PlaceBlock divide the width by 8
    // without a remainder.
    if (width % 8 != 0) Fail(start, "raster block width " + std::to_string(width) + " is not a multiple of 8");
    if (width == 0 || height == 0) Fail(start, "raster block of " + std::to_string(width) + " x " + std::to_string(height) + " dots is empty");

    // The area block shares the head-0 "A" header but counts its data in four digit bytes.
    // A head-0 block of whole 8-row groups whose digit-valued count frames solid data, where
    // the binary count does not frame exact raster rows, is the area block.
    const bool rasterFramed = Has(dataStart, rasterLength) && TerminatorAt(dataStart + rasterLength);
    // The cheap tests come first and the full trial decoding last. When both readings give the
    // same count, as with 00 00 00 02, the trial decides: data that makes exact raster rows is
    // taken as a raster block.
    if (head == 0 && letter == 'A' && digitLength && height % 8 == 0 && Has(dataStart, areaLength) &&
        TerminatorAt(dataStart + areaLength) && SolidData(dataStart, dataStart + areaLength) &&
        !(rasterFramed && RowsFit(dataStart, dataStart + rasterLength, static_cast<int>(width), static_cast<int>(height)))) {
      printer_.PlaceArea(x, y, static_cast<int>(width), static_cast<int>(height));
      decoded_.commands.push_back(Command{start, "area", text,
                                          {Number("head", 0), Number("x", x), Number("y", y), Number("width", width),
                                           Number("height", height), Number("bytes", static_cast<long>(areaLength))}});
      // Skips the data and its LF NUL, which TerminatorAt has already confirmed.
      return dataStart + areaLength + 2;
    }

    if (!Has(dataStart, rasterLength)) {
      Fail(lengthAt, "raster block data of " + std::to_string(rasterLength) + " bytes runs past the end of the stream (" +
                         std::to_string(bytes_.size() - dataStart) + " bytes left)");
    }
    // Has was checked just before, so this end lies inside the stream and DecodeRows needs to
    // compare only with it.
    const std::size_t dataEnd = dataStart + rasterLength;
    const std::vector<std::uint8_t> rows = DecodeRows(dataStart, dataEnd, static_cast<int>(width), static_cast<int>(height));
    // Checked before placing, so a block without its proper ending leaves the planes unchanged.
    const std::size_t next = Terminator(dataEnd, start);
    printer_.PlaceBlock(static_cast<int>(head), x, y, static_cast<int>(width), static_cast<int>(height), rows, letter == 'B');
    decoded_.commands.push_back(Command{start, "SG", text,
                                        {Number("head", head), Number("x", x), Number("y", y), Number("width", width),
                                         Number("height", height), Text("data", std::string(1, static_cast<char>(letter))),
                                         Number("bytes", static_cast<long>(rasterLength))}});
    return next;
  }

  std::span<const std::uint8_t> bytes_;
  Decoded& decoded_;
  const PageCallback& onPage_;
  Printer printer_;
};

}  // namespace

// Blanks the plane whatever its size was before, since assign writes every byte anew.
void HeadPlane::Resize(int newWidth, int newHeight) {
  width = std::max(newWidth, 0);
  height = std::max(newHeight, 0);
  // Rounds up to whole bytes: 2832 dots take 354 bytes, 2833 would take 355.
  stride = (static_cast<std::size_t>(width) + 7) / 8;
  bits.assign(stride * static_cast<std::size_t>(height), 0);
}

void HeadPlane::Clear() { std::fill(bits.begin(), bits.end(), std::uint8_t{0}); }

// Counts whole bytes, including the spare bits at the end of a row. These stay 0 because the
// placing methods clip at width.
std::size_t HeadPlane::DotCount() const {
  std::size_t count = 0;
  for (std::uint8_t byte : bits) count += static_cast<std::size_t>(__builtin_popcount(byte));
  return count;
}

int DotsFromTenths(long tenths) { return Convert(tenths, kTenthsToDots); }

// On failure, decoded keeps the commands and pages from before the error, and error is written
// only then. Other exceptions, for example from the callback, pass through to the caller.
bool Decode(std::span<const std::uint8_t> bytes, Decoded& decoded, DecodeError& error, const PageCallback& onPage) {
  decoded = Decoded{};
  try {
    Decoder(bytes, decoded, onPage).Run();
    return true;
  } catch (const Malformed& malformed) {
    error = DecodeError{malformed.offset, malformed.message};
    return false;
  } catch (const std::bad_alloc&) {
    // Running out of memory belongs to no byte of the stream, so the offset is simply 0.
    error = DecodeError{0, "out of memory"};
    return false;
  }
}

}  // namespace qv::cli::stream
