// qv620 print: options and the job settings they make, checked before anything is printed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "cli/print_batch.h"
#include "cli/print_command.h"
#include "common/paper_table.h"
#include "platform/codepage/codepage.h"
#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

// Puts the arguments through parsing and then through building the job settings, the printer name
// first and the file after it. Both steps write to the same stream, so *error holds the message of
// whichever one refused. A refusal by either gives nullopt, so a caller must check the result
// before reading a field.
std::optional<JobSettings> Settings(std::vector<std::string> args, std::string* error = nullptr) {
  std::ostringstream err;
  const auto options = ParsePrintOptions(args, err);
  JobSettings settings{};
  // The && keeps *options from being read when parsing failed and the optional is empty.
  const bool ok = options && BuildPrintSettings(*options, settings, err);
  // Copied out before the early return, since the message matters most when there are no settings
  // to return.
  if (error) *error = err.str();
  if (!ok) return std::nullopt;
  return settings;
}

TEST(PrintSettings, StartFromThePrinterDefaults) {
  qv::testing::TempStore store;
  const auto settings = Settings({"ZAM QV-620", "a.png"});
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->pub.dmPaperSize, 257);
  EXPECT_EQ(settings->pub.dmCopies, 1);
  EXPECT_EQ(settings->pub.dmOrientation, 1);
  // The two-head default is 4, a value the one-head printer refuses, so the two models cannot
  // share one set of defaults.
  EXPECT_EQ(settings->priv.drawType, 4);
  EXPECT_EQ(settings->priv.signature, kPrivateSignature);

  const auto single = Settings({"ZAM QV-610", "a.png"});
  ASSERT_TRUE(single);
  // A one-head printer takes draw_type 1 or 3, so its default has to be one of these or a plain
  // job would be refused.
  EXPECT_EQ(single->priv.drawType, 1);
  EXPECT_EQ(single->priv.model, kModelCodeOneHead);
}

TEST(PrintSettings, OptionsLandInTheirFields) {
  qv::testing::TempStore store;
  // Read from the built-in table, so the case that picks a paper by name keeps working if the name
  // changes. Entry 1 must come out as 258, one above the default 257.
  const std::string secondPaper = WideToUtf8(PaperTable::BuiltIn()[1].nameString());
  struct Case {
    std::vector<std::string> options;
    std::function<void(const JobSettings&)> check;
  };
  const std::vector<Case> cases = {
      {{"--set", "draw_type=6"}, [](const JobSettings& s) { EXPECT_EQ(s.priv.drawType, 6); }},
      {{"--set", "head1_colour=0x0000ff"}, [](const JobSettings& s) { EXPECT_EQ(s.priv.head1Colour, 0xFFu); }},
      {{"--set=transfer=1", "--set", "brightness=-100"},
       [](const JobSettings& s) {
         // One argument list mixes both spellings: in --set=transfer=1 the first equals sign ends
         // the option and the second splits name from value. Repeating --set adds settings, where
         // a second --paper is refused.
         EXPECT_EQ(s.priv.transfer, 1);
         EXPECT_EQ(s.priv.brightness, -100);
       }},
      {{"--set", "area=10,10,40,30", "--set", "area_print=1"},
       [](const JobSettings& s) {
         EXPECT_EQ(s.priv.areaPrint, 1);
         // The four comma-separated values must land in the order given. Copying the array into a
         // vector compares all four at once and prints them on a mismatch.
         EXPECT_EQ(std::vector<LONG>(s.priv.area, s.priv.area + 4), (std::vector<LONG>{10, 10, 40, 30}));
       }},
      {{"--paper", "258"},
       [](const JobSettings& s) {
         EXPECT_EQ(s.pub.dmPaperSize, 258);
         // In a DEVMODE, dmFields says which public members count. A paper number without its bit
         // could be passed over by whoever reads the settings.
         EXPECT_TRUE(s.pub.dmFields & DM_PAPERSIZE);
       }},
      {{"--paper", secondPaper}, [](const JobSettings& s) { EXPECT_EQ(s.pub.dmPaperSize, 258); }},
      {{"--copies", "12"},
       [](const JobSettings& s) {
         EXPECT_EQ(s.pub.dmCopies, 12);
         // Copies need their bit too: 12 in dmCopies without DM_COPIES would not count as set.
         EXPECT_TRUE(s.pub.dmFields & DM_COPIES);
       }},
      {{"--landscape"},
       [](const JobSettings& s) {
         EXPECT_EQ(s.pub.dmOrientation, DMORIENT_LANDSCAPE);
         EXPECT_TRUE(s.pub.dmFields & DM_ORIENTATION);
       }},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"ZAM QV-620", "a.png"};
    // The options come after the printer and file here, while the refusal test below puts --output
    // in front, so the parser has to take both orders.
    args.insert(args.end(), c.options.begin(), c.options.end());
    std::string error;
    const auto settings = Settings(args, &error);
    // Must stop the test rather than just record a failure, because the next line dereferences the
    // settings.
    ASSERT_TRUE(settings) << error;
    c.check(*settings);
  }
}

TEST(PrintSettings, BadInputIsRefusedBeforeAnythingIsWritten) {
  qv::testing::TempStore store;
  // Each case passes this path as --output, so its absence afterwards shows that the refusal came
  // before any job was written.
  const std::string output = (store.path() / "job.bin").string();
  // Every form of print, pictures first, then the label image and the label table.
  const std::string usage = std::string("usage: qv620 ") + kPrintUsage + "\nusage: qv620 " + kPrintLabelUsage +
                            "\nusage: qv620 " + kPrintBatchUsage + "\n";
  // Builds the refusal for a setting that one head cannot take. The message names the setting
  // without its value: "draw_type=4" is cut at the equals sign to "draw_type".
  const auto OneHead = [](const std::string& setting) {
    return "qv620: printer \"ZAM QV-610\" has one head and does not take " + setting.substr(0, setting.find('=')) +
           "; it takes draw_type=1 or 3, area_print=0, scratch=0 and head12_use=0\n";
  };
  struct Case {
    std::vector<std::string> args;
    // 2 when the arguments are wrong in themselves, 1 when they are well formed but the printer or
    // paper they name is not found.
    int status;
    // The whole error text. The usage follows when the command line itself is malformed, as with
    // --set without an equals sign, but not when a well-formed setting has a bad name or value.
    std::string err;
  };
  // Range cases sit just outside the limit: draw_type 10 for 0 … 9, tolerance 256 for 0 … 255,
  // copies 0 and 10000 for 1 … 9999. On the QV-610, draw_type 0 and 4 lie inside the general range
  // and are refused for the model alone.
  const std::vector<Case> cases = {
      {{"nope", "a.png"}, 1, "qv620: printer \"nope\" not found\n"},
      {{"ZAM QV-620", "a.png", "--set", "colour=1"}, 2, "qv620: unknown setting \"colour\" (see qv620 settings for the names that can be set)\n"},
      {{"ZAM QV-620", "a.png", "--set", "model=2"}, 2, "qv620: unknown setting \"model\" (see qv620 settings for the names that can be set)\n"},
      {{"ZAM QV-620", "a.png", "--set", "paper=1"}, 2, "qv620: --set does not take \"paper\": the paper comes from --paper (see qv620 papers)\n"},
      {{"ZAM QV-620", "a.png", "--set", "paper.width=60000"}, 2, "qv620: --set does not take \"paper.width\": the paper comes from --paper (see qv620 papers)\n"},
      {{"ZAM QV-620", "a.png", "--set", "dmCopies=2"}, 2, "qv620: --set does not take \"dmCopies\": --paper, --copies and --landscape set the job's public fields\n"},
      {{"ZAM QV-620", "a.png", "--set", "draw_type=10"}, 2, "qv620: draw_type must be a whole number 0 … 9, not \"10\"\n"},
      {{"ZAM QV-620", "a.png", "--set", "contrast=-101"}, 2, "qv620: contrast must be a whole number -100 … 100, not \"-101\"\n"},
      {{"ZAM QV-620", "a.png", "--set", "head2_colour=0x1000000"}, 2, "qv620: head2_colour must be a colour 0x000000 … 0xFFFFFF (0xBBGGRR), not \"0x1000000\"\n"},
      {{"ZAM QV-620", "a.png", "--set", "area=1,2,3"}, 2, "qv620: area takes 4 values separated by commas, not \"1,2,3\"\n"},
      {{"ZAM QV-620", "a.png", "--set", "area=1,2,3,301"}, 2, "qv620: area must be a whole number 0 … 300, not \"301\"\n"},
      {{"ZAM QV-620", "a.png", "--set", "tolerance=256"}, 2, "qv620: tolerance must be a whole number 0 … 255, not \"256\"\n"},
      {{"ZAM QV-610", "a.png", "--set", "draw_type=0"}, 2, OneHead("draw_type=0")},
      {{"ZAM QV-610", "a.png", "--set", "draw_type=4"}, 2, OneHead("draw_type=4")},
      {{"ZAM QV-610", "a.png", "--set", "area_print=1"}, 2, OneHead("area_print=1")},
      {{"ZAM QV-610", "a.png", "--set", "scratch=1"}, 2, OneHead("scratch=1")},
      {{"ZAM QV-610", "a.png", "--set", "head12_use=1"}, 2, OneHead("head12_use=1")},
      {{"ZAM QV-610", "a.png", "--set", "head12_colour=0x0000FF"}, 2, OneHead("head12_colour=0x0000FF")},
      {{"ZAM QV-620", "a.png", "--paper", "270"}, 1, "qv620: printer \"ZAM QV-620\" has no paper \"270\" (see qv620 papers)\n"},
      {{"ZAM QV-620", "a.png", "--paper", "no such paper"}, 1, "qv620: printer \"ZAM QV-620\" has no paper \"no such paper\" (see qv620 papers)\n"},
      {{"ZAM QV-620", "a.png", "--copies", "0"}, 2, "qv620: --copies must be 1 … 9999, not \"0\"\n" + usage},
      {{"ZAM QV-620", "a.png", "--copies", "10000"}, 2, "qv620: --copies must be 1 … 9999, not \"10000\"\n" + usage},
      {{"ZAM QV-620", "a.png", "--set", "draw_type"}, 2, "qv620: --set needs NAME=VALUE, not \"draw_type\"\n" + usage},
      {{"ZAM QV-620", "a.png", "--colour"}, 2, "qv620: unknown option --colour\n" + usage},
      {{"ZAM QV-620", "a.png", "--paper", "257", "--paper", "258"}, 2, "qv620: --paper given twice\n" + usage},
      {{"ZAM QV-620"}, 2, "qv620: print needs a printer name and at least one file\n" + usage},
      {{"ZAM QV-620", "a.png", "--preview"}, 2, "qv620: --preview needs a value\n" + usage},
      {{"ZAM QV-620", "a.png", "--preview", output}, 2, "qv620: --output and --preview name the same file\n" + usage},
      {{"ZAM QV-620", "a.png", output}, 2, "qv620: --output names " + output + ", a file being printed\n" + usage},
      {{"ZAM QV-620", "a.png", "--preview", "./a.png"}, 2, "qv620: --preview names a.png, a file being printed\n" + usage},
  };
  for (const Case& c : cases) {
    // With --output already given, a case that repeats the same path as --preview or as a picture
    // makes the clash it tests. The test creates no a.png, so a check that opened the picture
    // first would show up as a different message.
    std::vector<std::string> args = {"--output", output};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::ostringstream out;
    std::ostringstream err;
    CommandContext context{args, out, err};
    // Called directly, without the program's command lookup, so the arguments start after the word
    // print.
    EXPECT_EQ(PrintCommand(context), c.status) << c.err;
    EXPECT_EQ(err.str(), c.err);
    EXPECT_FALSE(std::filesystem::exists(output)) << c.err;
  }
}

}  // namespace
}  // namespace qv::cli
