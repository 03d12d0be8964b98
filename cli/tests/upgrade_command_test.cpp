// qv620 printer upgrade: an older printer settings record is rebuilt in the current layout.
#include <gtest/gtest.h>

#include "cli/tests/cli_runner.h"
#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

using testing::RunCli;

// Follows a printer's settings record through the upgrade command and through the adding of a
// printer, using the data commands to plant and read the raw values. The first test stores an old
// record, upgrades it and looks for the new layout; the others check exit statuses for wrong input
// and the values a new printer starts with. Each test has its own store, so their order does not
// matter.
TEST(UpgradeCommand, OlderRecordBecomesCurrent) {
  qv::testing::TempStore store;
  // Version 514, 28 bytes, flags 2.
  const std::string old =
      "0202"
      "1c00"
      "02000000"
      "1111111111111111111111111111111111111111";
  // The size value has to agree with the record: 2 + 2 + 4 + 20 = 28 bytes, the 1c in its second
  // field.
  ASSERT_EQ(RunCli({"data", "set", "ZAM QV-620", "PrinterDataSize", "--dword", "28"}).status, 0);
  ASSERT_EQ(RunCli({"data", "set", "ZAM QV-620", "PrinterData", "--binary", old}).status, 0);

  const auto result = RunCli({"printer", "upgrade", "ZAM QV-620"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "upgraded printer \"ZAM QV-620\"\n");

  const auto record = RunCli({"data", "get", "ZAM QV-620", "PrinterData"});
  ASSERT_EQ(record.status, 0) << record.err;
  // Numbers are little-endian: version 0x0203 is 515 and size 0x20 is 32. Flags and the 20 bytes
  // of ones are carried over, and four zero bytes fill 28 up to 32.
  EXPECT_NE(record.out.find("0302"
                            "2000"
                            "02000000"
                            "1111111111111111111111111111111111111111"
                            "00000000"),
            std::string::npos)
      << record.out;
  const auto mirror = RunCli({"data", "get", "ZAM QV-620", "PrinterHT"});
  EXPECT_NE(mirror.out.find("01000000"), std::string::npos) << mirror.out;
}

TEST(UpgradeCommand, UnknownPrinterAndBadArguments) {
  qv::testing::TempStore store;
  // A well-formed command naming an unknown printer fails with 1; a wrong number of names is a
  // usage error, 2.
  EXPECT_EQ(RunCli({"printer", "upgrade", "no such printer"}).status, 1);
  EXPECT_EQ(RunCli({"printer", "upgrade"}).status, 2);
  EXPECT_EQ(RunCli({"printer", "upgrade", "a", "b"}).status, 2);
}

}  // namespace
}  // namespace qv::cli

namespace qv::cli {
namespace {

// The printer event of the driver gives an added printer its settings record and papers.
TEST(UpgradeCommand, AddedPrinterCarriesTheDriversRecords) {
  qv::testing::TempStore store;
  // The name has a space and Japanese letters, so it must survive the conversion between UTF-8 and
  // wide text.
  ASSERT_EQ(RunCli({"printer", "add", "新 プリンタ", "--model", "QV-610"}).status, 0);
  struct Case {
    const char* value;
    std::string start;
  };
  // Each text is only the start of the output. LabelData's 2084 bytes are 4 + 13 * 160: the count
  // 0d, then 13 records of a0 bytes.
  const Case cases[] = {
      {"PrinterData", "REG_BINARY 32\n0302200001000000" + std::string(40, '0')},
      {"PrinterDataSize", "REG_DWORD 4\n20000000\n"},
      {"PrinterHT", "REG_BINARY 4\n00000000\n"},
      {"LabelData", "REG_BINARY 2084\n0d000000a0000000"},
  };
  for (const Case& c : cases) {
    const auto result = RunCli({"data", "get", "新 プリンタ", c.value});
    ASSERT_EQ(result.status, 0) << c.value << result.err;
    // Searching backwards from position 0 can match only there, so this is a test for a prefix.
    EXPECT_EQ(result.out.rfind(c.start, 0), 0u) << c.value << "\n"
                                                << result.out;
  }
}

}  // namespace
}  // namespace qv::cli
