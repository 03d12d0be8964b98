// The stream emulator: command list, raster decoding, page planes and malformed input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/stream_decoder.h"

namespace qv::stream {
namespace {

using Bytes = std::string;

// ESC text LF NUL.
Bytes Cmd(const std::string& text) { return Bytes("\x1b") + text + Bytes("\n\0", 2); }

// A raster block: header, data letter, 32-bit big-endian count, data, LF NUL.
Bytes Block(const std::string& header, char letter, const Bytes& data) {
  Bytes out = Bytes("\x1b") + header + letter + ',';
  // The count covers the data alone, not the commas around it or the closing LF NUL. It is taken
  // from the data's real size, so the cases with a wrong count write their block out by hand.
  const auto n = static_cast<std::uint32_t>(data.size());
  // The casts keep the low eight bits of each shifted value, highest byte first: 260 bytes of data
  // give 00 00 01 04.
  out += static_cast<char>(n >> 24);
  out += static_cast<char>(n >> 16);
  out += static_cast<char>(n >> 8);
  out += static_cast<char>(n);
  return out + ',' + data + Bytes("\n\0", 2);
}

// Takes ints so that bytes above 0x7F can stand in the braces without a narrowing error. NULs are
// kept because values are appended one char at a time.
Bytes Raw(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// A small label, 10.0 × 10.0 mm (24 × 24 dots), no margins, both heads named.
Bytes LabelSetup() {
  return Cmd("D0100,0100,0100") + Cmd("RO;014,0000,0000") + Cmd("AY;+00,0,0") + Cmd("AY;+00,0,1") + Cmd("C");
}
const Bytes kIssue = Cmd("XS;I,0001,0000C2500");

struct Outcome {
  bool ok = false;
  Decoded decoded;
  DecodeError error;
  std::vector<std::array<HeadPlane, 2>> planes;
};

// The callback copies both planes because later blocks and clears may change the heads: planes[0]
// must still show page 1 after page 2 is drawn. The span only points into the string, which
// outlives the call.
Outcome DecodeBytes(const Bytes& bytes) {
  Outcome run;
  std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  run.ok = Decode(span, run.decoded, run.error, [&](const Page& page) { run.planes.push_back(*page.heads); });
  return run;
}

// The rows of a plane as strings of '#' and '.', limited to a window.
std::vector<std::string> Picture(const HeadPlane& plane, int x0, int y0, int width, int height) {
  std::vector<std::string> rows;
  for (int y = y0; y < y0 + height; ++y) {
    std::string row;
    for (int x = x0; x < x0 + width; ++x) row += plane.Dot(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(DecodeStream, JobSetupOfTheWorkedExampleIsListedWithItsFields) {
  const Bytes stream = Bytes(3000, '\0') + Cmd("RO;040,0,0,000") + Cmd("RO;040,0,1,000") + Cmd("RO;020,1,0") +
                       Cmd("D0910,0550,0910") + Cmd("RO;014,0000,0000") + Cmd("AX;+000,+000,+00,+0000,+000") +
                       Cmd("AY;+00,0,0") + Cmd("AZ;0,+000,+000") + Cmd("RM;2,+00+000") + Cmd("RM;9,+00+000") +
                       Cmd("AY;+00,0,1") + Cmd("AZ;1,+000,+000") + Cmd("RM;2,+00+001") + Cmd("RM;9,+00+001") +
                       Cmd("RO;011,11") + Cmd("RO;005,1") + Cmd("RO;025,0") + Cmd("C") + kIssue;
  const Outcome run = DecodeBytes(stream);
  ASSERT_TRUE(run.ok) << run.error.message;
  // The run of 3000 zeros is one entry, so 19 commands make 20 names. RM;2 is listed as plain RM,
  // while RM;9 and the RO commands keep their number.
  const std::vector<std::string> names = {"zeros", "RO;040", "RO;040", "RO;020", "D", "RO;014", "AX", "AY", "AZ", "RM",
                                          "RM;9", "AY", "AZ", "RM", "RM;9", "RO;011", "RO;005", "RO;025", "C", "XS"};
  ASSERT_EQ(run.decoded.commands.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(run.decoded.commands[i].name, names[i]) << i;
  EXPECT_EQ(run.decoded.commands[0].fields[0].value, 3000);
  EXPECT_EQ(run.decoded.commands[1].offset, 3000u);
  EXPECT_EQ(run.decoded.commands[2].offset, 3000u + 17);  // "ESC RO;040,0,0,000 LF NUL" is 17 bytes

  const Command& label = run.decoded.commands[4];
  EXPECT_EQ(label.text, "D0910,0550,0910");
  ASSERT_EQ(label.fields.size(), 3u);
  EXPECT_EQ(label.fields[0].value, 910);
  EXPECT_EQ(label.fields[1].value, 550);

  const Command& issue = run.decoded.commands.back();
  ASSERT_EQ(issue.fields.size(), 4u);
  EXPECT_EQ(issue.fields[0].name, "copies");
  EXPECT_EQ(issue.fields[0].value, 1);
  EXPECT_EQ(issue.fields[1].name, "ribbon_save");
  EXPECT_EQ(issue.fields[1].value, 1);
  EXPECT_EQ(issue.fields[2].name, "rotate_180");
  EXPECT_EQ(issue.fields[2].value, 1);

  ASSERT_EQ(run.decoded.pages.size(), 1u);

  // A port that collected two such jobs holds the zeros again before the second.
  const Outcome twice = DecodeBytes(stream + stream);
  ASSERT_TRUE(twice.ok) << twice.error.message;
  EXPECT_EQ(twice.decoded.pages.size(), 2u);
  EXPECT_EQ(twice.decoded.commands[names.size()].name, "zeros");
  EXPECT_EQ(twice.decoded.commands[names.size()].offset, stream.size());

  const Page& page = run.decoded.pages[0];
  // The width comes from the second number of the D command. For the height, 910 × 2.36 + 0.5 =
  // 2148.1 is cut to 2148.
  EXPECT_EQ(page.width, 1298);   // 550 tenths: trunc(550 × 2.36 + 0.5)
  EXPECT_EQ(page.height, 2148);  // 910 tenths
  EXPECT_TRUE(page.headInUse[0]);
  EXPECT_TRUE(page.headInUse[1]);
  EXPECT_EQ(page.dots[0] + page.dots[1], 0u);
}

// The commands are decoded as streams of their own, without a label before them, so none of these
// fields depends on earlier setup.
TEST(DecodeStream, SignedAndIssueFieldsDecode) {
  struct Case {
    Bytes command;
    std::vector<std::pair<std::string, long>> fields;
  };
  // AX lists two of its five arguments. In RM;9 the head digit follows the signed number with no
  // comma: +121 is 12 and head 1. In the issue, the digit after C2 selects the ribbon save, 3
  // giving 0 and 2 giving 3, and the next digit the rotation, 0 giving 1 and 1 giving 0.
  const std::vector<Case> cases = {
      {Cmd("AX;-012,+000,+00,+0000,+007"), {{"vertical", -12}, {"horizontal", 7}}},
      {Cmd("AY;-05,0,1"), {{"density", -5}, {"head", 1}}},
      {Cmd("AZ;0,-123,+045"), {{"head", 0}, {"horizontal", -123}, {"vertical", 45}}},
      {Cmd("RM;9,-03+12"
           "1"),
       {{"take_up", -3}, {"supply", 12}, {"head", 1}}},
      {Cmd("RO;025,15"), {{"thin_line", 15}}},
      {Cmd("XS;I,0020,0000C2"
           "300"),
       {{"copies", 20}, {"ribbon_save", 0}, {"rotate_180", 1}, {"page", 1}}},
      {Cmd("XS;I,0001,0000C2"
           "210"),
       {{"copies", 1}, {"ribbon_save", 3}, {"rotate_180", 0}, {"page", 1}}},
  };
  for (const Case& c : cases) {
    const Outcome run = DecodeBytes(c.command);
    ASSERT_TRUE(run.ok) << run.error.message;
    ASSERT_EQ(run.decoded.commands.size(), 1u);
    const Command& command = run.decoded.commands[0];
    ASSERT_EQ(command.fields.size(), c.fields.size()) << command.text;
    for (std::size_t i = 0; i < c.fields.size(); ++i) {
      EXPECT_EQ(command.fields[i].name, c.fields[i].first) << command.text;
      EXPECT_EQ(command.fields[i].value, c.fields[i].second) << command.text;
    }
  }
}

// 0xFE repeats its byte 257 − 254 = 3 times; a header of 0x00 or 0x01 copies the next 1 or 2
// bytes. The four runs give 3 + 2 + 1 + 2 = 8 bytes, exactly one row of 64 dots.
TEST(DecodeStream, RowCodeDecodesIntoThePlaneAtTheBlockPosition) {
  // Row FF FF FF FF 12 34 34 00 as FE FF  01 FF 12  00 34  01 34 00, one row, 64 dots.
  const Bytes data = Raw({0xFE, 0xFF, 0x01, 0xFF, 0x12, 0x00, 0x34, 0x01, 0x34, 0x00});
  const Bytes stream = Cmd("D0300,0300,0300") + Block("SG0;0000,0001,0064,0001,", 'A', data) + kIssue;
  const Outcome run = DecodeBytes(stream);
  ASSERT_TRUE(run.ok) << run.error.message;
  ASSERT_EQ(run.planes.size(), 1u);
  const HeadPlane& plane = run.planes[0][0];
  // Y = 1 tenth is row 2.
  const std::size_t row = 2 * plane.stride;
  const std::vector<std::uint8_t> expected = {0xFF, 0xFF, 0xFF, 0xFF, 0x12, 0x34, 0x34, 0x00};
  // The label is 300 tenths, or 708 dots, wide, so a row of the plane is longer than the block's 8
  // bytes. The offset is therefore counted in strides.
  EXPECT_EQ(std::vector<std::uint8_t>(plane.bits.begin() + row, plane.bits.begin() + row + 8), expected);
  EXPECT_EQ(run.decoded.pages[0].dots[0], 32u + 2 + 3 + 3);
  EXPECT_EQ(run.decoded.pages[0].dots[1], 0u);
  EXPECT_EQ(run.decoded.commands[1].name, "SG");
  EXPECT_EQ(run.decoded.commands[1].text, "SG0;0000,0001,0064,0001,A");
}

// In 0x7F n, n counts further copies of the row before it, so 0x7F 0xC7 adds 199 rows to the one
// already decoded. At 2 dots a row, 200 rows make 400.
TEST(DecodeStream, RepeatMarkersRepeatTheLastFullRow) {
  // 200 rows of 0x81 (8 dots): the row once, then 199 repetitions.
  const Bytes data = Raw({0x00, 0x81, 0x7F, 0xC7});
  const Outcome run = DecodeBytes(Cmd("D0300,0300,0300") + Block("SG1;0000,0000,0008,0200,", 'A', data) + kIssue);
  ASSERT_TRUE(run.ok) << run.error.message;
  const HeadPlane& plane = run.planes[0][1];
  EXPECT_EQ(run.decoded.pages[0].dots[1], 400u);
  EXPECT_EQ(Picture(plane, 0, 198, 8, 3), (std::vector<std::string>{"#......#", "#......#", "........"}));

  // A row, two repeats, another row, one repeat: five rows.
  const Bytes mixed = Raw({0x00, 0xF0, 0x7F, 0x02, 0x00, 0x0F, 0x7F, 0x01});
  // The second marker has to repeat 0x0F, the row just decoded, not the first one: 1 + 2 + 1 + 1 =
  // 5 rows. The sixth row of the window must be blank.
  const Outcome second = DecodeBytes(Cmd("D0300,0300,0300") + Block("SG0;0000,0000,0008,0005,", 'A', mixed) + kIssue);
  ASSERT_TRUE(second.ok) << second.error.message;
  EXPECT_EQ(Picture(second.planes[0][0], 0, 0, 8, 6),
            (std::vector<std::string>{"####....", "####....", "####....", "....####", "....####", "........"}));
}

TEST(DecodeStream, ClearEmptiesTheHeadsAndBBlocksXorOntoThePreviousPage) {
  const Bytes page1 = Block("SG0;0000,0000,0008,0002,", 'A', Raw({0x00, 0xFF, 0x00, 0xF0}));
  // Standard: clear, then page 2 only holds its own block.
  const Bytes standard = LabelSetup() + page1 + kIssue + Cmd("C") +
                         Block("SG0;0000,0000,0008,0001,", 'A', Raw({0x00, 0x0F})) + kIssue;
  const Outcome a = DecodeBytes(standard);
  ASSERT_TRUE(a.ok) << a.error.message;
  ASSERT_EQ(a.planes.size(), 2u);
  EXPECT_EQ(Picture(a.planes[0][0], 0, 0, 8, 2), (std::vector<std::string>{"########", "####...."}));
  // Row 1 held 0xF0 on page 1 and is not drawn again, so its blank shows that the clear emptied
  // the plane between the pages.
  EXPECT_EQ(Picture(a.planes[1][0], 0, 0, 8, 2), (std::vector<std::string>{"....####", "........"}));

  // Variable data: no clear, page 2 is page 1 XOR the difference.
  const Bytes variable = LabelSetup() + page1 + kIssue + Block("SG0;0000,0000,0008,0002,", 'B', Raw({0x00, 0x0F, 0x00, 0xFF})) +
                         kIssue;
  const Outcome b = DecodeBytes(variable);
  ASSERT_TRUE(b.ok) << b.error.message;
  ASSERT_EQ(b.planes.size(), 2u);
  // 0xFF xor 0x0F is 0xF0, and 0xF0 xor 0xFF is 0x0F. An OR would have left both rows solid.
  EXPECT_EQ(Picture(b.planes[1][0], 0, 0, 8, 2), (std::vector<std::string>{"####....", "....####"}));
  EXPECT_EQ(b.decoded.commands[b.decoded.commands.size() - 2].fields[5].text, "B");
}

TEST(DecodeStream, WideLabelsAreCentredOnTheHead) {
  // 120.0 mm label: the head starts 6.0 mm in; X = 20 tenths lands at 142 + 47 dots.
  const Bytes stream = Cmd("D0550,1200,0550") + Block("SG1;0020,0000,0008,0001,", 'A', Raw({0x00, 0x80})) + kIssue;
  const Outcome run = DecodeBytes(stream);
  ASSERT_TRUE(run.ok) << run.error.message;
  const HeadPlane& plane = run.planes[0][1];
  EXPECT_EQ(plane.width, 2832);
  // 0x80 sets the leftmost dot, so it lies at the block's own start: 60 tenths give 142.1 and 20
  // tenths 47.7, cut to 142 and 47, together 189.
  EXPECT_TRUE(plane.Dot(189, 0));
  EXPECT_EQ(run.decoded.pages[0].dots[1], 1u);
}

TEST(DecodeStream, TopMarginShiftsTheRows) {
  // Top margin 2.0 mm = 20 tenths = 47 rows; Y = 2 tenths = 5 rows.
  const Bytes stream = Cmd("D0300,0300,0260") + Cmd("RO;014,0020,0020") +
                       Block("SG0;0000,0002,0008,0001,", 'A', Raw({0x00, 0x01})) + kIssue;
  const Outcome run = DecodeBytes(stream);
  ASSERT_TRUE(run.ok) << run.error.message;
  // 0x01 is the last of the byte's eight dots, column 7, and the row is 47 + 5 = 52. A bit far
  // from the start also checks that the high bit is the leftmost dot.
  EXPECT_TRUE(run.planes[0][0].Dot(7, 52));
}

TEST(DecodeStream, AreaBlockPrintsASolidRectangleOnHeadOne) {
  // x0 = 10 tenths → 24 dots, y0 = 0; 16 × 8 dots; digit-valued length 0,0,0,4.
  Bytes area = Bytes("\x1b") + "SG0;0010,0000,0016,0008,A," + Raw({0, 0, 0, 4}) + "," + Raw({0x83, 0xFF, 0x7F, 0x07}) +
               Bytes("\n\0", 2);
  // Read as row code, 0x83 would be a run of 126 bytes, which cannot fit a row of 16 dots, or 2
  // bytes. So the block decodes only if it is taken as an area.
  const Outcome run = DecodeBytes(Cmd("D0300,0300,0300") + area + kIssue);
  ASSERT_TRUE(run.ok) << run.error.message;
  EXPECT_EQ(run.decoded.commands[1].name, "area");
  EXPECT_EQ(run.decoded.pages[0].dots[0], 128u);
  EXPECT_EQ(Picture(run.planes[0][0], 22, 7, 20, 2),
            (std::vector<std::string>{"..################..", "...................."}));
}

TEST(DecodeStream, SmallHeadOneBlockWithDigitSizedCountIsRasterData) {
  // Count 2 is digit-valued too, but the data is exactly one row of 8 dots: a raster block.
  const Outcome run = DecodeBytes(Cmd("D0300,0300,0300") + Block("SG0;0000,0000,0008,0001,", 'A', Raw({0x00, 0xAA})) + kIssue);
  ASSERT_TRUE(run.ok) << run.error.message;
  EXPECT_EQ(run.decoded.commands[1].name, "SG");
  // 0xAA has four set bits. A solid rectangle of 8 × 1 would have counted 8 dots, so this
  // separates the two readings.
  EXPECT_EQ(run.decoded.pages[0].dots[0], 4u);
}

TEST(DecodeStream, MalformedStreamsNameTheOffendingByte) {
  // In a block with this header the ESC is byte 0, the data letter byte 25, the count bytes 27 to
  // 30, and the data starts at byte 32. The offsets below rest on this: a bad run reports its own
  // header, such as 34 for the run after a first one of two bytes.
  const Bytes okBlockHeader = "SG0;0000,0000,0008,0001,";
  struct Case {
    Bytes stream;
    std::size_t offset;
    std::string message;
  };
  // Faults found once a command has been read, such as a width of 12, are reported at its ESC,
  // offset 0 here. A command cut after its LF is reported at the stream's length, 3. "\x1b" and
  // "C" are separate literals because C is a hex digit and would be read as part of the escape.
  const std::vector<Case> cases = {
      {"ABC", 0, "expected ESC (0x1B) at the start of a command, found 0x41"},
      {Bytes(5, '\0') + "\x1b"
                        "C",
       7, "command at byte 5 ends without LF NUL"},
      {Bytes("\x1b"
             "C\nX"),
       3, "expected NUL after LF, found 0x58"},
      {Bytes("\x1b"
             "C\n"),
       3, "command at byte 0 ends without NUL after LF"},
      {Bytes("\x1b"
             "C\t\n\0",
             5),
       2, "unexpected byte 0x09 in the command text"},
      {Cmd("C") + "Z", 4, "expected ESC (0x1B) at the start of a command, found 0x5A"},
      {Cmd("D09a0,0550,0910"), 4, "bad arguments in the D command \"D09a0,0550,0910\""},
      {Cmd("AY;+00,0,2"), 0, "head number 2 is not 0 or 1"},
      {Cmd("XS;I,0001,0000C2"
           "700"),
       0, "unknown ribbon-save code 7 in the issue command"},
      {Cmd(""), 1, "empty command"},
      {Bytes("\x1b") + "SG2;", 3, "head number 2 is not 0 or 1"},
      {Bytes("\x1b") + "SG0;00x0", 7, "expected a digit in the raster block header, found 0x78"},
      {Bytes("\x1b") + "SG0;0000,0000,0008,0001,Z,", 25, "expected data letter 'A' or 'B', found 0x5A"},
      {Bytes("\x1b") + "SG0;0000,0000,0008,0001,A,", 27, "raster block at byte 0 ends inside its data header"},
      {Bytes("\x1b") + okBlockHeader + "A," + Raw({0, 0, 0, 9}) + "," + Raw({0x00, 0xAA}), 27,
       "raster block data of 9 bytes runs past the end of the stream (2 bytes left)"},
      {Block("SG0;0000,0000,0012,0001,", 'A', Raw({0x00, 0xAA})), 0, "raster block width 12 is not a multiple of 8"},
      {Block("SG0;0000,0000,0008,0000,", 'A', ""), 0, "raster block of 8 x 0 dots is empty"},
      {Block(okBlockHeader, 'A', Raw({0x01, 0xAA, 0xBB})), 32, "literal run of 2 bytes passes the end of the row"},
      {Block(okBlockHeader, 'A', Raw({0xFE, 0xAA})), 32, "run of 3 bytes passes the end of the row"},
      {Block(okBlockHeader, 'A', Raw({0x80, 0xAA})), 32, "invalid run header 0x80"},
      {Block(okBlockHeader, 'A', Raw({0x7F, 0x01})), 32, "repeat marker 0x7F without a row before it"},
      {Block("SG0;0000,0000,0008,0002,", 'A', Raw({0x00, 0xAA, 0x7F, 0x00})), 35, "repeat marker 0x7F with a count of 0"},
      {Block("SG0;0000,0000,0008,0002,", 'A', Raw({0x00, 0xAA, 0x7F, 0x02})), 34, "repeat marker makes 3 rows, the block has 2"},
      {Block("SG0;0000,0000,0008,0002,", 'A', Raw({0x00, 0xAA})), 34, "block data ends after row 1 of 2"},
      {Block(okBlockHeader, 'A', Raw({0x00, 0xAA, 0x00, 0xBB})), 34, "data after row 1, the block's last row"},
      {Block("SG0;0000,0000,0016,0001,", 'A', Raw({0x00, 0xAA})), 34, "block data ends inside row 1 of 1"},
      {Block("SG1;0000,0000,0064,0001,", 'A', Raw({0x05, 0xAA})), 34, "block data ends inside a literal run"},
      {Bytes("\x1b") + okBlockHeader + "A," + Raw({0, 0, 0, 2}) + "," + Raw({0x00, 0xAA}) + "XY", 34,
       "expected LF NUL after the command at byte 0, found 0x58"},
  };
  for (const Case& c : cases) {
    const Outcome run = DecodeBytes(c.stream);
    EXPECT_FALSE(run.ok) << c.message;
    EXPECT_EQ(run.error.offset, c.offset) << c.message;
    EXPECT_EQ(run.error.message, c.message);
  }
}

TEST(DecodeStream, EveryTruncationOfAValidStreamIsHandled) {
  const Bytes stream = Bytes(10, '\0') + LabelSetup() + Block("SG0;0000,0000,0016,0003,", 'A', Raw({0x01, 0xF0, 0x0F, 0x7F, 0x02})) +
                       Block("SG1;0004,0002,0008,0001,", 'B', Raw({0x00, 0x3C})) + kIssue;
  ASSERT_TRUE(DecodeBytes(stream).ok);
  for (std::size_t length = 0; length < stream.size(); ++length) {
    const Outcome run = DecodeBytes(stream.substr(0, length));
    // Success is allowed: a cut between two commands leaves a shorter stream that is still valid.
    // On failure the offset may equal the length, because a missing byte is reported where it
    // should have stood.
    if (!run.ok) {
      EXPECT_LE(run.error.offset, length);
    }
  }
  // Corrupting any single byte is reported or decoded, never a crash.
  for (std::size_t i = 0; i < stream.size(); ++i) {
    // Among the values are the framing bytes NUL, LF and ESC, the repeat marker 0x7F, the invalid
    // run header 0x80, and 0x39, the digit 9, which changes a number without breaking its form.
    for (int value : {0x00, 0x0A, 0x1B, 0x7F, 0x80, 0xFF, 0x39}) {
      Bytes bad = stream;
      bad[i] = static_cast<char>(value);
      const Outcome run = DecodeBytes(bad);
      if (!run.ok) {
        EXPECT_LE(run.error.offset, bad.size());
      }
    }
  }
}

TEST(DecodeStream, RandomBytesAreReportedNeverACrash) {
  std::uint32_t seed = 620;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    // The byte comes from bits 16 to 23, as the low bits of a generator that wraps at 2^32 repeat
    // after short periods.
    return static_cast<int>((seed >> 16) & 0xFF);
  };
  // Random bytes alone seldom get past the first ESC, so the other starts lead the decoder into
  // the command text or right up to the count of a raster block.
  const std::vector<Bytes> starts = {"", "\x1b", "\x1bSG0;0000,0000,0008,0002,A,", "\x1bSG1;0000,0000,0064,0236,B,"};
  for (int i = 0; i < 400; ++i) {
    Bytes stream = starts[static_cast<std::size_t>(i) % starts.size()];
    const int length = next() % 64;
    for (int k = 0; k < length; ++k) stream += static_cast<char>(next());
    const Outcome run = DecodeBytes(stream);
    if (!run.ok) {
      EXPECT_LE(run.error.offset, stream.size());
      EXPECT_FALSE(run.error.message.empty());
    }
  }
}

}  // namespace
}  // namespace qv::stream
