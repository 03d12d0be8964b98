// Job setup, issue, clear and area block commands, checked against hand-written streams.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/job_commands.h"
#include "engine/tests/engine_fixture.h"
#include "engine/tests/test_bytes.h"

namespace qv::engine::testing {
namespace {

// The stream cut into commands at each LF NUL (terminators removed).
std::vector<std::string> Commands(const Bytes& stream) {
  // An LF ends a command just when a NUL follows it; an LF before another byte stays inside the
  // current command. This fits text commands, while binary data that happened to hold 0A 00 would
  // be cut in two.
  std::vector<std::string> commands;
  std::string current;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    if (stream[i] == 0x0A && i + 1 < stream.size() && stream[i + 1] == 0x00) {
      commands.push_back(current);
      current.clear();
      // Moves from the LF to its NUL, and the loop's own increment then passes the NUL; otherwise
      // it would become the first byte of the next command.
      ++i;
    } else {
      current.push_back(static_cast<char>(stream[i]));
    }
  }
  // Bytes after the last terminator are reported but not returned. The ASSERT macros of gtest need
  // a void function, so a helper that returns a value has to use EXPECT.
  EXPECT_TRUE(current.empty()) << "unterminated command " << current;
  return commands;
}

// A failed emit is recorded, but the commands written up to then still come back, so a caller has
// to check the count before it indexes the result.
std::vector<std::string> SetupCommands(const JobSettings& settings) {
  VectorSink sink;
  EXPECT_TRUE(EmitJobSetup(sink, settings));
  return Commands(sink.bytes);
}

TEST(JobSetup, TwoHeadDefaultsOnTheFirstBuiltInPaper) {
  const JobSettings settings = DefaultSettings(kModelCodeTwoHead);
  VectorSink sink;
  ASSERT_TRUE(EmitJobSetup(sink, settings));
  EXPECT_EQ(Dump(sink.bytes), Dump(TwoHeadDefaultJobSetup()));
}

TEST(JobSetup, SingleHeadDefaultsOnTheFirstBuiltInPaper) {
  const JobSettings settings = DefaultSettings(kModelCodeOneHead);
  VectorSink sink;
  ASSERT_TRUE(EmitJobSetup(sink, settings));
  // A hex escape in a C++ literal takes in every hex digit that follows, so \x1b directly before
  // D0910, AX, AY or C would swallow those characters. Ending the literal after the escape and
  // letting the compiler join the pieces prevents that. R is not a hex digit, so the RO and RM
  // commands need no split.
  const Bytes expected = Concat({
      Command("\x1bRO;040,0,1,000"),
      Command("\x1bRO;020,0,1"),
      Command("\x1b"
              "D0910,0550,0910"),
      Command("\x1bRO;014,0000,0000"),
      Command("\x1b"
              "AX;+000,+000,+00,+0000,+000"),
      Command("\x1b"
              "AY;+00,0,1"),
      Command("\x1bRM;2,+00+001"),
      Command("\x1bRM;9,+00+001"),
      Command("\x1bRO;011,11"),
      Command("\x1bRO;005,1"),
      Command("\x1bRO;025,0"),
      Command("\x1b"
              "C"),
  });
  EXPECT_EQ(Dump(sink.bytes), Dump(expected));
}

TEST(JobSetup, SettingsReachTheirCommands) {
  struct Case {
    const char* name;
    int model;
    std::function<void(PrivateSettings&)> change;
    std::size_t line;  // index of the command in the setup
    std::string command;
  };
  // The index depends on the model: RO;020 is command 2 with two heads but command 1 with one
  // head. Lengths go out in tenths of a millimetre, so margins of 3 and 2 on a 91 mm long paper
  // leave 910 − 30 − 20 = 860. The voltages −7 and 12 become −07 and +12, followed by a final 1. A
  // quality of 42 does not fit its one-digit field and goes out as 9.
  const Case cases[] = {
      {"scratch-card print", kModelCodeTwoHead, [](PrivateSettings& p) { p.scratch = 1; }, 0, "\x1bRO;040,1,0,000"},
      {"scratch needs draw type 4+", kModelCodeTwoHead, [](PrivateSettings& p) { p.scratch = 1, p.drawType = 3; }, 0,
       "\x1bRO;040,0,0,000"},
      {"draw type 0", kModelCodeTwoHead, [](PrivateSettings& p) { p.drawType = 0; }, 2, "\x1bRO;020,0,0"},
      {"draw type 3", kModelCodeTwoHead, [](PrivateSettings& p) { p.drawType = 3; }, 2, "\x1bRO;020,0,1"},
      {"draw type 3 with area print", kModelCodeTwoHead, [](PrivateSettings& p) { p.drawType = 3, p.areaPrint = 1; }, 2,
       "\x1bRO;020,1,0"},
      {"margins shorten the print length", kModelCodeTwoHead, [](PrivateSettings& p) { p.paper.topMargin = 3, p.paper.bottomMargin = 2; }, 3,
       "\x1b"
       "D0910,0550,0860"},
      {"margins in tenths", kModelCodeTwoHead, [](PrivateSettings& p) { p.paper.topMargin = 3, p.paper.bottomMargin = 2; }, 4,
       "\x1bRO;014,0030,0020"},
      {"overall adjustments", kModelCodeTwoHead, [](PrivateSettings& p) { p.paper.verticalAdjustment = -12, p.paper.horizontalAdjustment = 7; }, 5,
       "\x1b"
       "AX;-012,+000,+00,+0000,+007"},
      {"Head 1 density", kModelCodeTwoHead, [](PrivateSettings& p) { p.paper.head1Density = -5; }, 6,
       "\x1b"
       "AY;-05,0,0"},
      {"Head 1 position", kModelCodeTwoHead,
       [](PrivateSettings& p) { p.paper.head1HorizontalAdjustment = 123, p.paper.head1VerticalAdjustment = -45; }, 7,
       "\x1b"
       "AZ;0,+123,-045"},
      {"Head 2 ribbon type 5", kModelCodeTwoHead, [](PrivateSettings& p) { p.paper.head2RibbonType = 5; }, 12, "\x1bRM;6,+00+001"},
      {"Head 2 voltages", kModelCodeTwoHead, [](PrivateSettings& p) { p.paper.head2TakeupVoltage = -7, p.paper.head2SupplyVoltage = 12; }, 13,
       "\x1bRM;9,-07+121"},
      {"white text off", kModelCodeTwoHead, [](PrivateSettings& p) { p.paper.whiteText = 0; }, 14, "\x1bRO;011,01"},
      {"high speed", kModelCodeTwoHead, [](PrivateSettings& p) { p.quality = 0; }, 15, "\x1bRO;005,0"},
      {"thin-line emphasis from bits 4-7", kModelCodeTwoHead, [](PrivateSettings& p) { p.paper.optionBits = 0x11; }, 16, "\x1bRO;025,1"},
      {"single head: ribbon type mod 2", kModelCodeOneHead, [](PrivateSettings& p) { p.paper.head2RibbonType = 2; }, 6, "\x1bRM;1,+00+001"},
      {"single head: Head 2 density", kModelCodeOneHead, [](PrivateSettings& p) { p.paper.head2Density = 20, p.paper.head1Density = -3; }, 5,
       "\x1b"
       "AY;+20,0,1"},
      {"damaged value stays a digit", kModelCodeTwoHead, [](PrivateSettings& p) { p.quality = 42; }, 15, "\x1bRO;005,9"},
  };
  for (const Case& c : cases) {
    // Each case starts again from the model's defaults, so a change made by one row cannot leak
    // into the next.
    JobSettings settings = DefaultSettings(c.model);
    c.change(settings.priv);
    const auto commands = SetupCommands(settings);
    // Has to come before the indexing, because operator[] on a vector does not check its range. A
    // setup that is too short ends the whole test here, including the remaining rows.
    ASSERT_GT(commands.size(), c.line) << c.name;
    EXPECT_EQ(commands[c.line], c.command) << c.name;
  }
}

TEST(JobSetup, HeadRangesByModelAreaAndDrawType) {
  struct Case {
    int model, areaPrint, drawType;
    HeadRange setup, sent;
  };
  // The two ranges differ in just one of these rows: two heads, area print on and draw type 1 give
  // {0, 1} for the setup but {1, 1} for what is sent. The single-head model stays at {1, 1}
  // whatever the draw type and area print of its rows.
  const Case cases[] = {
      {kModelCodeOneHead, 0, 1, {1, 1}, {1, 1}},
      {kModelCodeOneHead, 1, 3, {1, 1}, {1, 1}},
      {kModelCodeTwoHead, 0, 1, {1, 1}, {1, 1}},
      {kModelCodeTwoHead, 0, 3, {1, 1}, {1, 1}},
      {kModelCodeTwoHead, 0, 0, {0, 0}, {0, 0}},
      {kModelCodeTwoHead, 0, 2, {0, 0}, {0, 0}},
      {kModelCodeTwoHead, 0, 4, {0, 1}, {0, 1}},
      {kModelCodeTwoHead, 0, 9, {0, 1}, {0, 1}},
      {kModelCodeTwoHead, 1, 0, {0, 0}, {0, 0}},
      {kModelCodeTwoHead, 1, 1, {0, 1}, {1, 1}},
      {kModelCodeTwoHead, 1, 7, {0, 1}, {0, 1}},
  };
  for (const Case& c : cases) {
    // Starts from zeroed settings instead of the defaults, so the result rests on the three fields
    // set below.
    JobSettings settings{};
    settings.priv.model = c.model;
    settings.priv.areaPrint = c.areaPrint;
    settings.priv.drawType = c.drawType;
    EXPECT_EQ(SetupHeadRange(settings), c.setup) << c.model << " " << c.areaPrint << " " << c.drawType;
    EXPECT_EQ(SentHeadRange(settings), c.sent) << c.model << " " << c.areaPrint << " " << c.drawType;
  }
}

TEST(IssueCommand, CopiesRibbonSaveAndRotation) {
  struct Case {
    int copies, ribbonSave;
    bool rotate180;
    const char* text;
  };
  // Copies fill four digits, so 9999 is the largest count that fits. After C2 comes a digit chosen
  // by ribbonSave (0 gives 3, 1 gives 5, 2 gives 4, 3 gives 2), then 0 with rotate180 or 1 without
  // it. So 25 copies with ribbonSave 2 and no rotation end in 0025,0000C2410.
  const Case cases[] = {
      {1, 1, true, "\x1bXS;I,0001,0000C2500"},
      {1, 0, true, "\x1bXS;I,0001,0000C2300"},
      {25, 2, false, "\x1bXS;I,0025,0000C2410"},
      {9999, 3, true, "\x1bXS;I,9999,0000C2200"},
  };
  for (const Case& c : cases) {
    VectorSink sink;
    ASSERT_TRUE(EmitIssue(sink, c.copies, c.ribbonSave, c.rotate180));
    EXPECT_EQ(Dump(sink.bytes), Dump(Command(c.text))) << c.text;
  }
}

TEST(ClearCommand, IsEscCWithItsTerminator) {
  VectorSink sink;
  ASSERT_TRUE(EmitClear(sink));
  EXPECT_EQ(sink.bytes, Hex("1B 43 0A 00"));
}

TEST(AreaBlock, SolidRectangleInDotsFromTheAreaInMillimetres) {
  JobSettings settings = DefaultSettings(kModelCodeTwoHead);
  settings.priv.areaPrint = 1;
  const LONG area[4] = {10, 5, 20, 15};  // left, top, right, bottom
  std::copy(area, area + 4, settings.priv.area);
  VectorSink sink;
  // The header gives the corner in tenths of a millimetre but the size in dots: 472 − 232 = 240
  // and 360 − 112 = 248. The count after it is four raw digit values, not ASCII characters, and
  // covers the four data bytes, the last of which, F8, is the 248 rows.
  ASSERT_TRUE(EmitAreaBlock(sink, settings, false));
  // x 100..200, y 50..150 tenths → dots 232 (236 down to 8) .. 472, 112 (118) .. 360 (354 up).
  const Bytes expected = Concat({Text("\x1bSG0;0100,0050,0240,0248,A,"), Hex("00 00 00 04"), Text(","),
                                 Hex("83 FF 7F F8"), Hex("0A 00")});
  EXPECT_EQ(Dump(sink.bytes), Dump(expected));
}

TEST(AreaBlock, LandscapeTopMarginAndOutsideAreas) {
  struct Case {
    const char* name;
    bool rotated;
    LONG area[4];
    LONG topMargin;
    std::string header;  // empty: nothing emitted
  };
  // In the landscape row, 25 to 45 mm is about 590.6 to 1063 dots, widened to multiples of 8 as
  // 584 to 1064, hence 480. With a top margin of 3 the top edge moves from 50 to 20 tenths, while
  // the height stays 248 dots.
  const Case cases[] = {
      // Rotated on a 55 mm wide paper: x 55−30 … 55−10, y 5 … 20.
      {"landscape", true, {5, 10, 20, 30}, 0, "\x1bSG0;0250,0050,0480,0360,A,"},
      {"top margin moves it up", false, {10, 5, 20, 15}, 3, "\x1bSG0;0100,0020,0240,0248,A,"},
      {"above the printable area", false, {10, 0, 20, 3}, 3, ""},
      {"inverted area", false, {20, 5, 10, 15}, 0, ""},
      {"damaged area is cut to four digits", false, {0, 0, 2000000, 2000000}, 0, "\x1bSG0;0000,0000,9999,9999,A,"},
  };
  for (const Case& c : cases) {
    JobSettings settings = DefaultSettings(kModelCodeTwoHead);
    std::copy(c.area, c.area + 4, settings.priv.area);
    settings.priv.paper.topMargin = c.topMargin;
    VectorSink sink;
    // An area with nothing to print still counts as success: the call returns true and writes no
    // bytes.
    ASSERT_TRUE(EmitAreaBlock(sink, settings, c.rotated));
    const std::string text(sink.bytes.begin(), sink.bytes.end());
    EXPECT_EQ(text.substr(0, c.header.size()), c.header) << c.name;
    // With an empty header the prefix comparison above holds for whatever was written, so this
    // line is the one that proves nothing was emitted.
    EXPECT_EQ(text.empty(), c.header.empty()) << c.name;
  }
}

TEST(AreaBlock, WideAndTallAreasUseSeveralRunsAndGroups) {
  JobSettings settings = DefaultSettings(kModelCodeTwoHead);
  settings.priv.paper.width = 120000;
  settings.priv.paper.length = 300000;
  const LONG area[4] = {6, 0, 120, 130};
  std::copy(area, area + 4, settings.priv.area);
  VectorSink sink;
  ASSERT_TRUE(EmitAreaBlock(sink, settings, false));
  // x 60 … 1200 less 60 (half of 12 mm beyond 108 mm): 0 … 1140 tenths → 0 … 2696 dots, W 2696;
  // y 0 … 1300 → 0 … 3071 → 3072 dots: 3 runs a row, 12 groups of 255 and one of 12.
  const std::string text(sink.bytes.begin(), sink.bytes.end());
  // The text part is exactly 27 bytes long. Checking it with ASSERT also guarantees that begin() +
  // 27 below stays within the stream.
  ASSERT_EQ(text.substr(0, 27), "\x1bSG0;0000,0000,2696,3072,A,");
  Bytes data;
  for (int g = 0; g < 13; ++g) {
    for (int r = 0; r < 3; ++r) data.insert(data.end(), {0x83, 0xFF});
    // A full group repeats its row 255 times, the most one byte can hold; the thirteenth takes the
    // remaining 3072 − 12 · 255 = 12 rows. The cast is needed because a braced list rejects
    // narrowing a run-time int to a byte.
    data.insert(data.end(), {0x7F, static_cast<std::uint8_t>(g == 12 ? 3072 % 255 : 255)});
  }
  // 13 groups of 8 bytes: the count 104 as the digits 0, 1, 0, 4.
  const Bytes expected = Concat({Hex("00 01 00 04 2C"), data, Hex("0A 00")});
  EXPECT_EQ(Dump(Bytes(sink.bytes.begin() + 27, sink.bytes.end())), Dump(expected));
}

}  // namespace
}  // namespace qv::engine::testing
