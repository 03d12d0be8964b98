// qv620 data set and get: stored bytes round-trip exactly; refused input stores nothing.
#include <gtest/gtest.h>

#include "cli/tests/cli_runner.h"
#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

using testing::RunCli;

// Each test drives the command line through RunCli, with a fixture member built anew for every
// test, so no test sees values another one stored. One run writes a value and a separate run reads
// it back, so a check covers parsing, storing and printing together. Exit status 0 means done, 1
// that the printer or value was not found, and 2 that the input was refused.
class DataCommandTest : public ::testing::Test {
 protected:
  qv::testing::TempStore store_;
};

TEST_F(DataCommandTest, StoredValuesReadBackByteForByte) {
  std::string longHex;
  for (int i = 0; i < 40; ++i) longHex += "0123456789abcdef";  // 320 bytes
  struct Case {
    std::vector<std::string> set;
    std::string shown;
  };
  // Numbers are shown as their four stored bytes, lowest first: 515 is 0x00000203 and gives
  // 03020000. Signed and unsigned spellings both fit, so -2 becomes feffffff.
  const Case cases[] = {
      {{"--binary", "000102ff80"}, "REG_BINARY 5\n000102ff80\n"},
      {{"--binary", "ABCDEF"}, "REG_BINARY 3\nabcdef\n"},
      {{"--binary", longHex}, "REG_BINARY 320\n" + longHex + "\n"},
      {{"--dword", "0x12345678"}, "REG_DWORD 4\n78563412\n"},
      {{"--dword", "515"}, "REG_DWORD 4\n03020000\n"},
      {{"--dword", "-2"}, "REG_DWORD 4\nfeffffff\n"},
      {{"--dword=4294967295"}, "REG_DWORD 4\nffffffff\n"},
  };
  // Every case writes the same value name, so each set must replace the type and length left by
  // the one before: the 320-byte binary is followed by a four-byte number.
  for (const Case& c : cases) {
    std::vector<std::string> args = {"data", "set", "ZAM QV-620", "Test Value"};
    args.insert(args.end(), c.set.begin(), c.set.end());
    const auto set = RunCli(args);
    ASSERT_EQ(set.status, 0) << set.err;
    const auto get = RunCli({"data", "get", "ZAM QV-620", "Test Value"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, c.shown);
  }
  // Values belong to their printer.
  const auto other = RunCli({"data", "get", "ZAM QV-610", "Test Value"});
  EXPECT_EQ(other.status, 1);
  EXPECT_EQ(other.err, "qv620: printer \"ZAM QV-610\" has no value \"Test Value\"\n");
}

TEST_F(DataCommandTest, RefusedInputLeavesTheStoredValueAlone) {
  ASSERT_EQ(RunCli({"data", "set", "ZAM QV-620", "Kept", "--binary", "aa55"}).status, 0);
  struct Case {
    std::vector<std::string> options;
    std::string err;
  };
  // Digits must come in pairs with nothing between them, and 4294967296 is one more than 32 bits
  // can hold.
  const Case cases[] = {
      {{"--binary", "abc"}, "qv620: \"abc\" is not hexadecimal bytes (two digits 0-9, a-f per byte)\n"},
      {{"--binary", "zz"}, "qv620: \"zz\" is not hexadecimal bytes (two digits 0-9, a-f per byte)\n"},
      {{"--binary", "aa 55"}, "qv620: \"aa 55\" is not hexadecimal bytes (two digits 0-9, a-f per byte)\n"},
      {{"--dword", "12x"}, "qv620: \"12x\" is not a 32-bit number\n"},
      {{"--dword", "4294967296"}, "qv620: \"4294967296\" is not a 32-bit number\n"},
      {{"--dword", "1", "--binary", "00"},
       "qv620: data set needs either --binary HEX or --dword N\n"
       "usage: qv620 data get PRINTER VALUE\n"
       "usage: qv620 data set PRINTER VALUE --binary HEX | --dword N\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"data", "set", "ZAM QV-620", "Kept"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto result = RunCli(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(RunCli({"data", "get", "ZAM QV-620", "Kept"}).out, "REG_BINARY 2\naa55\n");
  }
  // A refused first write creates nothing.
  EXPECT_EQ(RunCli({"data", "set", "ZAM QV-620", "New", "--binary", "0"}).status, 2);
  EXPECT_EQ(RunCli({"data", "get", "ZAM QV-620", "New"}).status, 1);
}

TEST_F(DataCommandTest, UnknownPrinterIsNamed) {
  for (const char* action : {"get", "set"}) {
    std::vector<std::string> args = {"data", action, "No Such", "LabelData"};
    // set gets well-formed data, so the printer name is the only thing left to refuse.
    if (std::string(action) == "set") args.insert(args.end(), {"--binary", "00"});
    const auto result = RunCli(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "qv620: printer \"No Such\" not found\n");
  }
}

}  // namespace
}  // namespace qv::cli
