// qv620 query: the driver's verdict on job settings, with fields changed by --set.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "cli/tests/cli_runner.h"
#include "common/description.h"
#include "platform/codepage/codepage.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

using testing::RunCli;

// Runs qv620 query through RunCli and checks its exit status and its text: 0 with OK when the
// driver accepts the settings, 1 with the driver's reason when it refuses them, 2 when an
// assignment to --set is itself wrong. The fixture's tests work on the store as it was made. The
// two free-standing tests build a store of their own and change it first, one by storing a copy
// count through the spooler calls, the other by deleting the description file, and then run the
// commands against it.
class QueryCommandTest : public ::testing::Test {
 protected:
  qv::testing::TempStore store_;
};

TEST_F(QueryCommandTest, VerdictsAndReasons) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
  };
  // A refusal is a result, not a usage error: dmSize=0 gives status 1 with the driver's message on
  // standard output, where OK would stand.
  const Case cases[] = {
      {{"query", "ZAM QV-620"}, 0, "OK\n"},
      {{"query", "ZAM QV-610", "--set", "dmCopies=20", "--set=dmPrintQuality=1200"}, 0, "OK\n"},
      {{"query", "ZAM QV-620", "--set", "dmSize=0"}, 1, "無効な DEVMODE 構造体です。\n"},
      {{"query", "ZAM QV-620", "--set", "custom_colours[2]=0x123456"}, 0, "OK\n"},
      // Sizes claiming more than the settings hold are read as zero beyond them.
      {{"query", "ZAM QV-620", "--set", "dmSize=65535", "--set", "dmDriverExtra=65535"}, 0, "OK\n"},
  };
  for (const Case& c : cases) {
    const auto result = RunCli(c.args);
    EXPECT_EQ(result.status, c.status) << c.args.back() << result.err;
    EXPECT_EQ(result.out, c.out) << c.args.back();
  }
}

TEST_F(QueryCommandTest, BadAssignmentsAreUsageErrors) {
  // In order: no equals sign, no name, an unknown field, a value that is no number, one too large
  // for the 16-bit dmCopies, an index past the sixteen colours (0 to 15), and a whole structure
  // instead of one of its fields.
  for (const char* assignment : {"dmCopies", "=5", "nothing=1", "dmCopies=many", "dmCopies=70000",
                                 "custom_colours[16]=0", "paper=1"}) {
    const auto result = RunCli({"query", "ZAM QV-620", "--set", assignment});
    EXPECT_EQ(result.status, 2) << assignment;
    EXPECT_EQ(result.out, "") << assignment;
  }
  // The one-head model takes only what its pages offer; the two-head one takes them all.
  for (const char* assignment : {"draw_type=0", "area_print=1", "scratch=1", "head12_use=1"}) {
    const auto result = RunCli({"query", "ZAM QV-610", "--set", assignment});
    EXPECT_EQ(result.status, 2) << assignment;
    // The message names the field alone, so the assignment is cut at its equals sign:
    // "draw_type=0" gives "draw_type".
    EXPECT_EQ(result.err, "qv620: printer \"ZAM QV-610\" has one head and does not take " +
                              std::string(assignment).substr(0, std::string(assignment).find('=')) +
                              "; it takes draw_type=1 or 3, area_print=0, scratch=0 and head12_use=0\n");
    // The same assignment passes on the two-head model, which shows that the refusal above comes
    // from the model and not from a malformed value.
    EXPECT_EQ(RunCli({"query", "ZAM QV-620", "--set", assignment}).status, 0) << assignment;
  }
  EXPECT_EQ(RunCli({"query", "ZAM QV-610", "--set", "draw_type=3"}).status, 0);
  // Worded as print words the same mistake.
  for (const char* assignment : {"x", "nothing=1", "draw_type=10", "contrast=-101", "brightness=abc"}) {
    const auto query = RunCli({"query", "ZAM QV-620", "--set", assignment});
    // The test makes no a.png, so print has to report the bad assignment rather than the picture
    // for the first lines to agree.
    const auto print = RunCli({"print", "ZAM QV-620", "a.png", "--set", assignment});
    EXPECT_EQ(print.status, 2) << assignment;
    // Compares the text up to the first newline; whatever follows may differ between the two
    // commands.
    EXPECT_EQ(query.err.substr(0, query.err.find('\n')), print.err.substr(0, print.err.find('\n'))) << assignment;
  }
  EXPECT_EQ(RunCli({"query", "ZAM QV-620", "--set"}).status, 2);
  EXPECT_EQ(RunCli({"query"}).status, 2);
  // The command line is well formed here, so an unknown printer gives 1 and not the usage status
  // 2.
  EXPECT_EQ(RunCli({"query", "no such printer"}).status, 1);
}

}  // namespace
}  // namespace qv::cli

namespace qv::cli {
namespace {

// settings --driver-default shows the driver's defaults, not the printer's stored settings.
TEST(DriverDefaultSettings, IgnoreThePrintersStoredSettings) {
  qv::testing::TempStore store(qv::testing::PrinterEvents::kRun);  // with stored settings
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(u"ZAM QV-610", &printer, &access));
  DWORD needed = 0;
  // Asked with no buffer, the call fails but leaves the required size in needed, so its result is
  // not checked.
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetPrinterW(printer, 2, buffer.data(), needed, &needed));
  auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
  ASSERT_NE(info->pDevMode, nullptr);
  // pDevMode points into buffer, so this edit is part of what SetPrinterW receives below.
  info->pDevMode->dmCopies = 5;
  ASSERT_TRUE(SetPrinterW(printer, 2, buffer.data(), 0));
  ClosePrinter(printer);

  // Shows first that the 5 really was stored; without this the 1 expected below could pass even if
  // nothing had been changed.
  EXPECT_NE(RunCli({"settings", "ZAM QV-610"}).out.find("\ndmCopies 5\n"), std::string::npos);
  const auto defaults = RunCli({"settings", "ZAM QV-610", "--driver-default"});
  ASSERT_EQ(defaults.status, 0) << defaults.err;
  // The device name is the first line, so it is matched at position 0 instead of after a newline
  // like the other fields.
  EXPECT_EQ(defaults.out.rfind("dmDeviceName ZAM QV-610\n", 0), 0u) << defaults.out;
  EXPECT_NE(defaults.out.find("\ndmCopies 1\n"), std::string::npos) << defaults.out;
  EXPECT_NE(RunCli({"settings", "ZAM QV-610", "--driver-default", "--json"}).out.find("\"dmCopies\": 1,"),
            std::string::npos);
  EXPECT_EQ(RunCli({"settings", "no such printer", "--driver-default"}).status, 1);
}

}  // namespace
}  // namespace qv::cli

namespace qv::cli {
namespace {

// With the printer's description file gone the driver still answers, with its reason, whether
// or not the printer has stored default settings.
TEST(QueryCommandWithoutDescription, PrintsTheDriversReason) {
  for (auto events : {qv::testing::PrinterEvents::kSkip, qv::testing::PrinterEvents::kRun}) {
    // Each pass needs a new store, because the pass before has deleted its description file.
    qv::testing::TempStore store(events);
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(u"ZAM QV-620", &printer, nullptr));
    DWORD needed = 0;
    GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(GetPrinterDriverW(printer, nullptr, 2, buffer.data(), needed, &needed));
    ClosePrinter(printer);
    const std::filesystem::path dataFile =
        WideToUtf8(reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data())->pDataFile);
    ASSERT_TRUE(std::filesystem::remove(dataFile));
    // The cache made from the description has to go too, or it could still answer for the deleted
    // file. It may not exist yet, so the result is not checked.
    std::filesystem::remove(DescriptionCachePath(dataFile));

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"query", "ZAM QV-620"},
          std::vector<std::string>{"query", "ZAM QV-620", "--set", "dmCopies=3"}}) {
      // The reason must be the same with and without --set: a changed field does not hide that the
      // description is missing.
      const auto result = RunCli(args);
      EXPECT_EQ(result.status, 1) << result.err;
      EXPECT_EQ(result.out, "ﾌﾟﾘﾝﾀ情報ﾌｧｲﾙを読み込めませんでした\n") << result.err;
    }
  }
}

}  // namespace
}  // namespace qv::cli
