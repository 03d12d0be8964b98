// Printer events and the driver upgrade: the printer settings record is brought up to date
// and the paper table is stored.
#include <vector>

#include <gtest/gtest.h>

#include "common/description.h"
#include "platform/base/lasterror.h"
#include "ui/entry_points.h"
#include "ui/tests/ui_test_support.h"

namespace qv::ui {
namespace {

using testing::Bytes;
using testing::kTwoHeadPrinter;
using testing::PrinterHandle;
using testing::StoreBinary;
using testing::StoredValue;
using testing::StoreDword;

// The first built-in paper, "名刺４号(55 x 91)", as stored bytes.
std::vector<BYTE> FirstBuiltInPaperBytes() {
  Bytes b;
  // The name field is 64 bytes; 13 UTF-16 units take 26 of them and zeros fill the other 38. With
  // the size word before it, the fields come to 4 + 64 + 28 + 32 + 8 + 24 = 160 bytes, the value
  // of that size word.
  b.u32(160).text(u"名刺４号(55 x 91)").zeros(64 - 2 * 13);
  b.u32(55000).u32(91000).u32(0).u32(0).u32(0).u32(0).u32(0);  // size, margins, type
  b.zeros(4 * 8);                                              // position and density
  b.u32(1).u32(1);                                             // option bits, white text
  b.u32(1).u32(0).u32(0).u32(1).u32(0).u32(0);                 // ribbons and voltages
  return b;
}

class PrinterEventTest : public ::testing::Test {
 protected:
  // The checksum is worked out from the description file itself, so the expected records follow
  // when that file changes.
  void SetUp() override {
    ASSERT_NE(printer_.get(), nullptr);
    std::vector<BYTE> file = testing::FileBytes(testing::ShippedDescription("QV620.PPD"));
    checksum_ = DescriptionChecksum(file.data(), file.size());
  }
  BOOL Event(const char16_t* name, int event) {
    return DrvPrinterEvent(const_cast<LPWSTR>(name), event, 0, 0);
  }
  // Clears the last error first, so a code left by an earlier call cannot satisfy the checks on
  // GetLastError().
  BOOL Upgrade(const char16_t* name, DWORD level = 1) {
    DRIVER_UPGRADE_INFO_1 info{const_cast<LPWSTR>(name), nullptr};
    SetLastError(0);
    return DrvUpgradePrinter(level, reinterpret_cast<LPBYTE>(&info));
  }
  // A missing value comes back as an empty vector, so a comparison with expected bytes fails
  // instead of reading an empty optional.
  std::vector<BYTE> Value(const char16_t* name) { return StoredValue(printer_.get(), name).value_or(std::vector<BYTE>{}); }

  // Declared before the printer handle on purpose: members are built in this order and destroyed
  // in reverse, so the store is there for as long as the handle is open.
  qv::testing::TempStore store_;
  PrinterHandle printer_{kTwoHeadPrinter};
  WORD checksum_ = 0;
};

TEST_F(PrinterEventTest, InitializeGivesAFreshPrinterItsRecordAndPapers) {
  // The store was made without running the events: nothing is stored yet.
  for (const char16_t* value : {u"PrinterData", u"PrinterDataSize", u"PrinterHT", u"LabelData"}) {
    ASSERT_FALSE(StoredValue(printer_.get(), value).has_value());
  }
  EXPECT_TRUE(Event(kTwoHeadPrinter, PRINTER_EVENT_INITIALIZE));
  // The 32-byte record is version, own size, flags, 20 reserved bytes, the description's checksum
  // and two more bytes. A fresh printer gets version 515 and flags 1.
  EXPECT_EQ(Value(u"PrinterData"), Bytes().u16(515).u16(32).u32(1).zeros(20).u16(checksum_).u16(0).get());
  EXPECT_EQ(Value(u"PrinterDataSize"), Bytes().u32(32).get());
  // PrinterHT mirrors the flag with value 2: flags 1 give 0 here, while flags 3 and 2 in later
  // tests give 1.
  EXPECT_EQ(Value(u"PrinterHT"), Bytes().u32(0).get());
  std::vector<BYTE> table = Value(u"LabelData");
  // The table is a four-byte count followed by the records, 2084 bytes for the 13 papers.
  ASSERT_EQ(table.size(), 4u + 13 * 160);
  EXPECT_EQ(std::vector<BYTE>(table.begin(), table.begin() + 4), Bytes().u32(13).get());
  EXPECT_EQ(std::vector<BYTE>(table.begin() + 4, table.begin() + 164), FirstBuiltInPaperBytes());
}

// An older record keeps its flags and reserved bytes, gets the new version and size, and is padded
// with zeros. The checksum stays 0, because the old size of 28 ends just before it.
TEST_F(PrinterEventTest, InitializeRebuildsAnOlderRecord) {
  // Version 514, 28 bytes, flags 3.
  std::vector<BYTE> stored = Bytes().u16(514).u16(28).u32(3);
  stored.insert(stored.end(), 20, 0x11);
  StoreDword(printer_.get(), u"PrinterDataSize", 28);
  StoreBinary(printer_.get(), u"PrinterData", stored);

  EXPECT_TRUE(Event(kTwoHeadPrinter, PRINTER_EVENT_INITIALIZE));

  std::vector<BYTE> expected = Bytes().u16(515).u16(32).u32(3);
  expected.insert(expected.end(), 20, 0x11);
  expected.insert(expected.end(), 4, 0);
  EXPECT_EQ(Value(u"PrinterData"), expected);
  EXPECT_EQ(Value(u"PrinterDataSize"), Bytes().u32(32).get());
  EXPECT_EQ(Value(u"PrinterHT"), Bytes().u32(1).get());
}

// An older record is rebuilt from the record as read, which carries the current description's
// checksum; only the bytes its size field covers are taken over.
TEST_F(PrinterEventTest, RebuiltOlderRecordCarriesTheCurrentChecksumItsSizeCovers) {
  struct Case {
    WORD sizeField;
    std::vector<BYTE> expectedTail;  // bytes 28 … 31 of the rebuilt record
  };
  // The checksum occupies bytes 28 and 29. Size 32 covers it and the 0x3333 after it, 30 the
  // checksum alone, 29 just its low byte, since the value is little-endian, and 28 none of it.
  const Case cases[] = {
      {32, Bytes().u16(checksum_).u16(0x3333)},
      {30, Bytes().u16(checksum_).u16(0)},
      {29, {static_cast<BYTE>(checksum_), 0, 0, 0}},
      {28, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Version 514, flags 1, reserved bytes 0x22, a foreign checksum 0xBEEF and reserved 0x3333.
    std::vector<BYTE> bytes = Bytes().u16(514).u16(c.sizeField).u32(1);
    bytes.insert(bytes.end(), 20, 0x22);
    bytes.insert(bytes.end(), {0xEF, 0xBE, 0x33, 0x33});
    // The stored length stays at 32 in all cases; what varies is the size field inside the record,
    // and that one decides how much is taken over.
    StoreDword(printer_.get(), u"PrinterDataSize", 32);
    StoreBinary(printer_.get(), u"PrinterData", bytes);

    EXPECT_TRUE(Upgrade(kTwoHeadPrinter)) << c.sizeField;

    std::vector<BYTE> expected = Bytes().u16(515).u16(32).u32(1);
    expected.insert(expected.end(), 20, 0x22);
    expected.insert(expected.end(), c.expectedTail.begin(), c.expectedTail.end());
    EXPECT_EQ(Value(u"PrinterData"), expected) << c.sizeField;
  }
}

TEST_F(PrinterEventTest, InitializeStoresTheBuiltInPapersWhenTheTableIsUnreadable) {
  // As a table this is a count of 0x04030201 with no records behind it, which cannot be read, so
  // the 13 built-in papers must replace it.
  StoreBinary(printer_.get(), u"LabelData", {1, 2, 3, 4});
  StoreDword(printer_.get(), u"PrinterDataSize", 0);  // no usable record: defaults
  StoreBinary(printer_.get(), u"PrinterHT", Bytes().u32(0));

  EXPECT_TRUE(Event(kTwoHeadPrinter, PRINTER_EVENT_INITIALIZE));

  std::vector<BYTE> table = Value(u"LabelData");
  ASSERT_EQ(table.size(), 4u + 13 * 160);
  EXPECT_EQ(std::vector<BYTE>(table.begin(), table.begin() + 4), Bytes().u32(13).get());
  EXPECT_EQ(std::vector<BYTE>(table.begin() + 4, table.begin() + 164), FirstBuiltInPaperBytes());

  std::vector<BYTE> record = Bytes().u16(515).u16(32).u32(1).zeros(20).u16(checksum_).u16(0);
  EXPECT_EQ(Value(u"PrinterData"), record);
  EXPECT_EQ(Value(u"PrinterHT"), Bytes().u32(0).get());
}

TEST_F(PrinterEventTest, AnExistingTableIsRewrittenUnchanged) {
  std::vector<BYTE> table = Bytes().u32(1);
  std::vector<BYTE> paper = FirstBuiltInPaperBytes();
  // Byte 96 follows the size word, the name and the seven size, margin and type fields. Changing
  // it sets this paper apart from the built-in one, so falling back to the built-in table would be
  // noticed.
  paper[96] = 0x05;  // an overall vertical adjustment of 0.5 mm
  table.insert(table.end(), paper.begin(), paper.end());
  StoreBinary(printer_.get(), u"LabelData", table);
  EXPECT_TRUE(Event(kTwoHeadPrinter, PRINTER_EVENT_INITIALIZE));
  EXPECT_EQ(Value(u"LabelData"), table);
}

// The presence of LabelDataSize alone stops the table from being rewritten; four bytes like these
// would otherwise be replaced by the built-in papers.
TEST_F(PrinterEventTest, LabelDataSizeKeepsTheTableAsItIs) {
  StoreDword(printer_.get(), u"LabelDataSize", 4);
  StoreBinary(printer_.get(), u"LabelData", {9, 9, 9, 9});
  EXPECT_TRUE(Event(kTwoHeadPrinter, PRINTER_EVENT_INITIALIZE));
  EXPECT_EQ(Value(u"LabelData"), (std::vector<BYTE>{9, 9, 9, 9}));
}

TEST_F(PrinterEventTest, OtherEventsAndUnknownPrintersChangeNothing) {
  // Neither value is usable, so an event that did any work would replace them and show up in the
  // last two checks.
  StoreBinary(printer_.get(), u"LabelData", {1, 2, 3, 4});
  StoreBinary(printer_.get(), u"PrinterData", {7});
  for (int event : {PRINTER_EVENT_ADD_CONNECTION, PRINTER_EVENT_DELETE_CONNECTION,
                    PRINTER_EVENT_DELETE, PRINTER_EVENT_CACHE_DELETE, 0, 99}) {
    EXPECT_TRUE(Event(kTwoHeadPrinter, event)) << event;
  }
  // These two events do act on a printer that exists. With an unknown or null name they still
  // report success, unlike the upgrade call, which fails for an unknown printer.
  for (int event : {PRINTER_EVENT_INITIALIZE, PRINTER_EVENT_CACHE_REFRESH}) {
    EXPECT_TRUE(Event(u"no such printer", event)) << event;
    EXPECT_TRUE(DrvPrinterEvent(nullptr, event, 0, 0)) << event;
  }
  EXPECT_EQ(Value(u"LabelData"), (std::vector<BYTE>{1, 2, 3, 4}));
  EXPECT_EQ(Value(u"PrinterData"), (std::vector<BYTE>{7}));
}

TEST_F(PrinterEventTest, CacheRefreshSucceeds) {
  EXPECT_TRUE(Event(kTwoHeadPrinter, PRINTER_EVENT_CACHE_REFRESH));
}

TEST_F(PrinterEventTest, UpgradeServesLevelOneOnly) {
  EXPECT_FALSE(Upgrade(kTwoHeadPrinter, 2));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(Upgrade(u"no such printer"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The next call bypasses the Upgrade helper, which would have cleared the error left by the
  // check before.
  SetLastError(0);
  EXPECT_FALSE(DrvUpgradePrinter(1, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// A record of the current version is not rebuilt: flags and reserved bytes stay, and the foreign
// checksum 0xBEEF gives way to the current one. PrinterHT goes from 0 to 1 because flags 2 hold
// the mirrored bit.
TEST_F(PrinterEventTest, UpgradeStoresTheCurrentRecordWithItsMirror) {
  // A current record made for another description, with flags 2.
  std::vector<BYTE> stored = Bytes().u16(515).u16(32).u32(2).zeros(20).u16(0xBEEF).u16(0);
  StoreDword(printer_.get(), u"PrinterDataSize", 32);
  StoreBinary(printer_.get(), u"PrinterData", stored);
  StoreBinary(printer_.get(), u"PrinterHT", Bytes().u32(0));

  EXPECT_TRUE(Upgrade(kTwoHeadPrinter));

  std::vector<BYTE> expected = Bytes().u16(515).u16(32).u32(2).zeros(20).u16(checksum_).u16(0);
  EXPECT_EQ(Value(u"PrinterData"), expected);
  EXPECT_EQ(Value(u"PrinterHT"), Bytes().u32(1).get());
}

}  // namespace
}  // namespace qv::ui
