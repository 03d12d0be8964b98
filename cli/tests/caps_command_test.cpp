// qv620 caps: every capability of a printer's driver, as lines and as JSON.
#include <gtest/gtest.h>

#include "cli/tests/cli_runner.h"
#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

using testing::RunCli;

// Runs the caps command in-process style through RunCli against a temporary store and compares its
// text and JSON output with known driver answers. The fixture gives each test a store of its own,
// whose printers the commands name. Exit status is checked before the output, so a failed command
// shows its error text.
class CapsCommandTest : public ::testing::Test {
 protected:
  qv::testing::TempStore store_;
};

TEST_F(CapsCommandTest, OneLinePerCapability) {
  const auto result = RunCli({"caps", "ZAM QV-620"});
  ASSERT_EQ(result.status, 0) << result.err;
  // Fields are separated by tabs: name, result, then the data if there is any. Papers and sizes
  // share one order, so 257 goes with 550x910, the 55 x 91 card in tenths of a millimetre. The
  // DC_PAPERNAMES entry has no newline because it matches only the first two of 13 names.
  const char* lines[] = {
      "DC_FIELDS\t3855\n",
      "DC_PAPERS\t13\t257 258 259 260 261 262 263 264 265 266 267 268 269\n",
      "DC_PAPERSIZE\t13\t550x910 490x850 510x890 1000x1480 1030x1540 1090x1600 1140x1620 "
      "1200x1760 1200x2350 900x2050 500x1500 580x1600 620x1200\n",
      "DC_MINEXTENT\t1\t450x550\n",
      "DC_MAXEXTENT\t1\t1200x3000\n",
      "DC_BINS\t1\t256\n",
      "DC_DUPLEX\t0\n",
      "DC_SIZE\t220\n",
      "DC_EXTRA\t356\n",
      "DC_VERSION\t1025\n",
      "DC_DRIVER\t515\n",
      "DC_BINNAMES\t1\t\"自動給紙\"\n",
      "DC_ENUMRESOLUTIONS\t1\t600x600\n",
      "DC_FILEDEPENDENCIES\t0\n",
      "DC_TRUETYPE\t0\n",
      "DC_PAPERNAMES\t13\t\"名刺４号(55 x 91)\" \"名刺３号(49 x 85)\"",
      "DC_ORIENTATION\t90\n",
      "DC_COPIES\t9999\n",
  };
  for (const char* line : lines) EXPECT_NE(result.out.find(line), std::string::npos) << line << result.out;
}

TEST_F(CapsCommandTest, JsonKeyedByCapabilityName) {
  const auto result = RunCli({"caps", "ZAM QV-610", "--json"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string& out = result.out;
  // rfind with position 0 can match only at the start, so this checks that DC_FIELDS is the first
  // key.
  EXPECT_EQ(out.rfind("{\n  \"DC_FIELDS\": {\n    \"result\": 3855\n  },\n", 0), 0u) << out;
  EXPECT_NE(out.find("\"DC_MINEXTENT\": {\n    \"result\": 1,\n    \"data\": [\n      [\n        450,\n        550\n      ]\n    ]\n  },"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\"DC_PAPERNAMES\": {\n    \"result\": 13,\n    \"data\": [\n      \"名刺４号(55 x 91)\",\n"),
            std::string::npos)
      << out;
  // A list capability with no entries keeps an empty "data" array, while a plain number such as
  // DC_COPIES has no "data" key.
  EXPECT_NE(out.find("\"DC_FILEDEPENDENCIES\": {\n    \"result\": 0,\n    \"data\": []\n  },"), std::string::npos) << out;
  EXPECT_NE(out.find("\"DC_COPIES\": {\n    \"result\": 9999\n  }\n}\n"), std::string::npos) << out;
}

TEST_F(CapsCommandTest, UnknownPrinterAndBadArguments) {
  // A well-formed command that fails on its printer gives 1; a missing printer or unknown option
  // gives 2.
  EXPECT_EQ(RunCli({"caps", "no such printer"}).status, 1);
  EXPECT_EQ(RunCli({"caps"}).status, 2);
  EXPECT_EQ(RunCli({"caps", "ZAM QV-620", "--xml"}).status, 2);
}

}  // namespace
}  // namespace qv::cli
