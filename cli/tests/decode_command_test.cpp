// qv620 decode: listing, JSON, pictures and errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <zlib.h>

#include "cli/decode_command.h"
#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

// Builds small printer streams byte by byte, writes them to a temporary folder and passes them
// straight to DecodeCommand, whose status and two text streams are then compared with exact
// expected text. Pictures are checked by reading the PNG files back: one helper takes only the
// size from the header, the other unpacks the pixels and counts them by colour. A command here is
// ESC, its text, LF and NUL; the explicit length 2 keeps the NUL, which a plain C string would
// drop.
std::string Cmd(const std::string& text) { return std::string("\x1b") + text + std::string("\n\0", 2); }

// A 2.0 mm wide, 1.0 mm long label (47 × 24 dots): one head-1 block of two dots, issued twice.
std::string SmallStream() {
  // The explicit length 9 keeps the NUL bytes: a four-byte count of 2, highest byte first, a
  // comma, the two data bytes, then LF and NUL. The two set bits of 0xC0 are the two dots the
  // listing reports.
  const std::string block = std::string("\x1b") + "SG0;0000,0000,0008,0001,A," + std::string("\0\0\0\x02,\0\xC0\n\0", 9);
  return std::string(2, '\0') + Cmd("D0010,0020,0010") + Cmd("AY;+00,0,0") + block + Cmd("XS;I,0002,0000C2500");
}

struct Result {
  int status;
  std::string out;
  std::string err;
};

// The arguments begin after the command word, so the stream file comes first, unlike with RunCli.
Result RunDecode(std::vector<std::string> args) {
  std::ostringstream out;
  std::ostringstream err;
  CommandContext context{std::move(args), out, err};
  const int status = DecodeCommand(context);
  return {status, out.str(), err.str()};
}

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
// before the path is handed on for reading.
std::string WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Eight signature bytes, then the first chunk's length and type, put the width at byte 16 and
  // the height at byte 20, so 24 bytes are needed. A missing file reads as empty and also gives
  // -1, -1, which equals no expected size.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {-1, -1};
  auto be = [&](std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  return {be(16), be(20)};
}

// How many pixels of each colour (0xRRGGBB) a 2-bit palette PNG without interlacing holds.
std::map<std::uint32_t, int> PaletteColourCounts(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto be = [&](std::size_t at) {
    // Each byte is made unsigned before it is widened; a plain char of 0x80 or more could
    // otherwise sign-extend and spoil the higher bytes.
    return (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  std::string palette;
  std::string packed;
  // Chunks start after the 8-byte signature. Each has a length, a type, the data and a checksum,
  // four bytes apiece besides the data, hence the step of 12 + length.
  for (std::size_t at = 8; at + 8 <= bytes.size();) {
    const std::uint32_t length = be(at);
    const std::string type = bytes.substr(at + 4, 4);
    if (type == "PLTE") palette = bytes.substr(at + 8, length);
    // The compressed pixels are one zlib stream that may be split over several IDAT chunks, so the
    // parts are joined before unpacking.
    if (type == "IDAT") packed += bytes.substr(at + 8, length);
    at += 12 + length;
  }
  const std::uint32_t width = be(16);
  const std::uint32_t height = be(20);
  EXPECT_EQ(bytes[24], 2);  // bit depth
  EXPECT_EQ(bytes[25], 3);  // palette
  // Four 2-bit pixels share a byte, rounded up, and one filter byte leads each row: a width of 47
  // gives 12 + 1 = 13 bytes.
  const std::size_t stride = (width + 3) / 4 + 1;
  std::string raw(stride * height, '\0');
  // uncompress reads this as the room available and overwrites it with the size produced.
  uLongf rawSize = raw.size();
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize, reinterpret_cast<const Bytef*>(packed.data()),
                       packed.size()),
            Z_OK);
  std::map<std::uint32_t, int> counts;
  for (std::uint32_t y = 0; y < height; ++y) {
    // With filter type 0 the row's bytes are the pixels themselves; another filter would have to
    // be undone first.
    EXPECT_EQ(raw[y * stride], 0);  // no filter
    for (std::uint32_t x = 0; x < width; ++x) {
      const auto byte = static_cast<unsigned char>(raw[y * stride + 1 + x / 4]);
      // The leftmost pixel sits in the top two bits: x % 4 of 0 shifts by 6, and 3 shifts by 0.
      const std::size_t index = (byte >> (6 - 2 * (x % 4))) & 3;
      std::uint32_t rgb = 0;
      // Palette entries are three bytes, red first. at() throws on an index past the palette
      // instead of reading beyond it.
      for (std::size_t k = 0; k < 3; ++k) rgb = (rgb << 8) | static_cast<unsigned char>(palette.at(3 * index + k));
      ++counts[rgb];
    }
  }
  return counts;
}

// Offsets count every byte of the stream. The block starts at 33 and takes 1 + 26 bytes up to its
// last comma and 9 after it, so the next command is at 69. Heads are numbered from 0 in the
// commands but from 1 in the page summary.
TEST(DecodeCommand, ListsCommandsWithOffsetsAndFields) {
  qv::testing::TempDir dir;
  const Result result = RunDecode({WriteFile(dir.path() / "job.bin", SmallStream())});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "       0  (2 zero bytes)\n"
            "       2  D0010,0020,0010           length=10  width=20  printable_length=10\n"
            "      20  AY;+00,0,0                density=0  head=0\n"
            "      33  SG0;0000,0000,0008,0001,A  head=0  x=0  y=0  width=8  height=1  data=A  bytes=2\n"
            "      69  XS;I,0002,0000C2500       copies=2  ribbon_save=1  rotate_180=1  page=1\n"
            "page 1: 2 copies, 47 x 24 dots, head 1 2 dots\n");
}

// A stream cut off at a command boundary is listed as far as it goes and reported incomplete.
TEST(DecodeCommand, AStreamWithoutItsLastIssueIsAnIncompleteJob) {
  qv::testing::TempDir dir;
  const std::string whole = SmallStream();
  // This must match the last command of SmallStream, because its size is what gets cut off: 91 -
  // 22 leaves 69 bytes, exactly up to the issue command.
  const std::string issue = Cmd("XS;I,0002,0000C2500");
  const std::string cases[] = {
      whole.substr(0, whole.size() - issue.size()),  // just before the issue command
      std::string(2, '\0'),                          // inside the zero preamble
      whole + Cmd("C"),                              // a second page begun, never issued
  };
  for (const std::string& bytes : cases) {
    const Result result = RunDecode({WriteFile(dir.path() / "cut.bin", bytes)});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "qv620: incomplete job: the last page has no issue command\n");
    EXPECT_TRUE(result.out.starts_with("       0  (2 zero bytes)\n")) << result.out;  // listed first
  }
}

TEST(DecodeCommand, CommandWithoutFieldsEndsItsLineAtItsText) {
  qv::testing::TempDir dir;
  const Result result = RunDecode({WriteFile(dir.path() / "job.bin", Cmd("C") + Cmd("XS;I,0001,0000C2500"))});
  EXPECT_EQ(result.status, 0) << result.err;
  // Only the first line is compared, newline included, so padding spaces meant for a field column
  // would show up here.
  EXPECT_EQ(result.out.substr(0, result.out.find('\n') + 1), "       0  C\n");
}

// The offsets are the same as in the listing. A page carries the offset of the command that issued
// it, 69, and its heads array leaves out head 2, which has no dots.
TEST(DecodeCommand, JsonHasOneObjectPerCommandAndPage) {
  qv::testing::TempDir dir;
  const Result result = RunDecode({WriteFile(dir.path() / "job.bin", SmallStream()), "--json"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "{\"commands\":[\n"
            "  {\"offset\":0,\"command\":\"zeros\",\"count\":2},\n"
            "  {\"offset\":2,\"command\":\"D\",\"text\":\"D0010,0020,0010\",\"length\":10,\"width\":20,\"printable_length\":10},\n"
            "  {\"offset\":20,\"command\":\"AY\",\"text\":\"AY;+00,0,0\",\"density\":0,\"head\":0},\n"
            "  {\"offset\":33,\"command\":\"SG\",\"text\":\"SG0;0000,0000,0008,0001,A\",\"head\":0,\"x\":0,\"y\":0,"
            "\"width\":8,\"height\":1,\"data\":\"A\",\"bytes\":2},\n"
            "  {\"offset\":69,\"command\":\"XS\",\"text\":\"XS;I,0002,0000C2500\",\"copies\":2,\"ribbon_save\":1,"
            "\"rotate_180\":1,\"page\":1}\n"
            "],\"pages\":[\n"
            "  {\"page\":1,\"offset\":69,\"copies\":2,\"width\":47,\"height\":24,\"heads\":[{\"head\":1,\"dots\":2}]}\n"
            "]}\n");
}

TEST(DecodeCommand, PngPicturesForTheHeadsInUseAndTheComposite) {
  qv::testing::TempDir dir;
  const std::string prefix = (dir.path() / "out").string();
  const Result result = RunDecode({WriteFile(dir.path() / "job.bin", SmallStream()), "--png", prefix});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(PngSize(dir.path() / "out-p1-head1.png"), std::make_pair(47, 24));
  EXPECT_EQ(PngSize(dir.path() / "out-p1-composite.png"), std::make_pair(47, 24));
  // The stream has no block for the second head, so no picture of it may appear.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out-p1-head2.png"));
  // The prefix may be joined to the option, as other options' values are.
  const Result joined = RunDecode({dir.path() / "job.bin", "--png=" + (dir.path() / "joined").string()});
  EXPECT_EQ(joined.status, 0) << joined.err;
  EXPECT_EQ(PngSize(dir.path() / "joined-p1-composite.png"), std::make_pair(47, 24));
}

// Two dots on each head: the composite draws them in the colours given, by default black and red.
TEST(DecodeCommand, CompositeDrawsEachHeadInItsColour) {
  qv::testing::TempDir dir;
  const std::string head1 = std::string("\x1b") + "SG0;0000,0000,0008,0001,A," + std::string("\0\0\0\x02,\0\xC0\n\0", 9);
  // 0x30 sets the two bits just after those of 0xC0, so the heads' dots lie side by side and
  // neither colour covers the other.
  const std::string head2 = std::string("\x1b") + "SG1;0000,0000,0008,0001,A," + std::string("\0\0\0\x02,\0\x30\n\0", 9);
  const std::string job = WriteFile(dir.path() / "job.bin", Cmd("D0010,0020,0010") + head1 + head2 + Cmd("XS;I,0001,0000C2500"));
  const int pixels = 47 * 24;
  struct Case {
    std::vector<std::string> colours;
    std::uint32_t head1;
    std::uint32_t head2;
  };
  // Colour names are taken in any letter case and hex digits in lower case, and a single colour
  // serves both heads.
  const std::vector<Case> cases = {
      {{}, 0x000000, 0xFF0000},
      {{"--colours", "Blue,#00ff80"}, 0x0000FF, 0x00FF80},
      {{"--colours=GOLD"}, 0xDAA500, 0xDAA500},
      {{"--colours", "silver,yellow"}, 0xC0C0C0, 0xFFFF00},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {job, "--png", (dir.path() / "out").string()};
    args.insert(args.end(), c.colours.begin(), c.colours.end());
    const Result result = RunDecode(args);
    // All cases write to the same prefix, so a failed run has to stop the test here; otherwise the
    // picture of the case before would be counted.
    ASSERT_EQ(result.status, 0) << result.err;
    std::map<std::uint32_t, int> expected = {{0xFFFFFF, pixels - 4}};
    // Adding instead of assigning matters when both heads share a colour: GOLD must be counted 4
    // times, beside 1128 - 4 = 1124 white pixels.
    expected[c.head1] += 2;
    expected[c.head2] += 2;
    EXPECT_EQ(PaletteColourCounts(dir.path() / "out-p1-composite.png"), expected) << c.head1 << ' ' << c.head2;
  }
}

TEST(DecodeCommand, ErrorsNameTheFileOrTheByte) {
  qv::testing::TempDir dir;
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // ESC, C and LF are bytes 0 to 2, so the X (0x58) stands at byte 3, where the NUL belongs.
  const std::string bad = WriteFile(dir.path() / "bad.bin", std::string("\x1b") + "C\nX");
  const std::string prefix = (dir.path() / "bad").string();
  // Several cases use the malformed file on purpose: a wrong option or a missing picture folder
  // must be reported ahead of the bad byte, which shows that those checks come first.
  std::vector<Case> cases = {
      {{bad}, 1, "qv620: malformed stream at byte 3: expected NUL after LF, found 0x58\n"},
      {{bad, "--png", prefix}, 1, "qv620: malformed stream at byte 3: expected NUL after LF, found 0x58\n"},
      {{(dir.path() / "none.bin").string()}, 1, "qv620: cannot read " + (dir.path() / "none.bin").string() + ": no such file\n"},
      {{dir.path().string()}, 1, "qv620: cannot read " + dir.path().string() + ": it is a folder\n"},
      {{WriteFile(dir.path() / "empty.bin", "")}, 1, "qv620: " + (dir.path() / "empty.bin").string() + " is empty, not a printer stream\n"},
      {{"/dev/zero"}, 1, "qv620: cannot read /dev/zero: more than 64 MB from a device or pipe, not a printer stream\n"},
      {{bad, "--png", (dir.path() / "no" / "x").string()}, 1, "qv620: cannot write the pictures " + (dir.path() / "no" / "x").string() + "-pN-*.png: no such folder\n"},
      {{bad, "--png", ""}, 2, std::string("qv620: --png needs a file name prefix\nusage: ") + kDecodeUsage + "\n"},
      {{bad, "--png="}, 2, std::string("qv620: --png needs a file name prefix\nusage: ") + kDecodeUsage + "\n"},
      {{}, 2, std::string("qv620: decode needs a stream file\nusage: ") + kDecodeUsage + "\n"},
      {{bad, "--colour"}, 2, std::string("qv620: unknown option --colour\nusage: ") + kDecodeUsage + "\n"},
      {{bad, "--colours", "black,red"}, 2,
       std::string("qv620: --colours colours the --png pictures: give --png PREFIX too\nusage: ") + kDecodeUsage + "\n"},
      {{bad, "--png", prefix, "--colours"}, 2,
       std::string("qv620: --colours needs HEAD1,HEAD2 colours\nusage: ") + kDecodeUsage + "\n"},
  };
  // A colour that is not offered is refused with what is.
  const std::string allowed =
      "each black, red, blue, green, yellow, magenta, cyan, gold, silver, white or #RRGGBB, not ";
  for (const char* colours : {"pink", "black,red,blue", "#12345", "#12345g", "black,", "0x0000FF", ""}) {
    cases.push_back({{bad, "--png", prefix, "--colours", colours}, 2,
                     "qv620: --colours takes a colour for both heads or HEAD1,HEAD2, " + allowed + "\"" + colours +
                         "\"\nusage: " + kDecodeUsage + "\n"});
  }
  for (const Case& c : cases) {
    const Result result = RunDecode(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    // A malformed stream may already have listed the commands before the bad byte, so its output
    // is not checked; the other failures with status 1 must print nothing.
    if (c.status == 1 && c.err.find("malformed") == std::string::npos) {
      EXPECT_EQ(result.out, "") << c.err;
    }
  }
  // The malformed stream was also decoded with this prefix, and must not leave a composite behind.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "bad-p1-composite.png"));
}

}  // namespace
}  // namespace qv::cli
