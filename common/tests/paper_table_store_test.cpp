// Reading and writing the paper table of a stored printer.
#include <gtest/gtest.h>

#include <cstring>

#include "common/paper_table.h"
#include "common/tests/hex_bytes.h"
#include "common/tests/printer_store_fixture.h"

namespace qv {
namespace {

using PaperTableStoreTest = testing::PrinterStoreTest;
using qv::testing::Concat;
using qv::testing::HexBytes;
using qv::testing::Zeros;

// One hand-written record: size 160, name "A", 60 × 100 mm.
std::vector<BYTE> RecordA(DWORD recordSize = 160) {
  // The name field is "A" in 2 bytes plus 62 zeros, which puts width at offset 68. 60 EA is 60000
  // and A0 86 01 is 100000, low byte first; everything from offset 76 on is zero.
  std::vector<BYTE> bytes = Concat({HexBytes("A0 00 00 00 41 00"), Zeros(62),
                                    HexBytes("60 EA 00 00  A0 86 01 00"), Zeros(160 - 76)});
  // Changes only the size field. The record stays 160 bytes long, so a case with 112 tests the
  // field and not the length.
  std::memcpy(bytes.data(), &recordSize, 4);
  return bytes;
}

TEST_F(PaperTableStoreTest, MissingOrUnusableValuesGiveTheBuiltInTable) {
  HANDLE printer = Open();
  // An empty optional means nothing is stored for that case. The 224 zero bytes are long enough
  // for a whole record, but hold 0 where the count and the record size belong.
  const struct {
    const char* what;
    std::optional<std::vector<BYTE>> value;
  } cases[] = {
      {"missing", std::nullopt},
      {"four bytes", HexBytes("01 00 00 00")},
      {"no bytes", std::vector<BYTE>{}},
      {"record size 112", Concat({HexBytes("01 00 00 00"), RecordA(112)})},
      {"cut short", Concat({HexBytes("01 00 00 00"), Zeros(100)})},
      {"older platform", Zeros(224)},
  };
  for (const auto& c : cases) {
    // The missing case has to come first: all cases share one store, and each later one overwrites
    // the value before it.
    if (c.value) Store(printer, kLabelDataValue, REG_BINARY, *c.value);
    const auto table = ReadPaperTable(printer);
    ASSERT_TRUE(table) << c.what;
    EXPECT_EQ(table->count(), 13u) << c.what;
    EXPECT_EQ((*table)[0].nameString(), u"名刺４号(55 x 91)") << c.what;
  }
  const auto withoutPrinter = ReadPaperTable(nullptr);
  ASSERT_TRUE(withoutPrinter);
  EXPECT_EQ(withoutPrinter->count(), 13u);
}

TEST_F(PaperTableStoreTest, StoredTableIsRead) {
  HANDLE printer = Open();
  // The last count is 0x00010000, or 65536, but only two records follow it, so two are read.
  const struct {
    const char* what;
    std::vector<BYTE> value;
    DWORD count;
  } cases[] = {
      {"one record", Concat({HexBytes("01 00 00 00"), RecordA()}), 1},
      {"two records", Concat({HexBytes("02 00 00 00"), RecordA(), RecordA()}), 2},
      {"count beyond the value", Concat({HexBytes("00 00 01 00"), RecordA(), RecordA()}), 2},
  };
  for (const auto& c : cases) {
    Store(printer, kLabelDataValue, REG_BINARY, c.value);
    const auto table = ReadPaperTable(printer);
    ASSERT_TRUE(table) << c.what;
    EXPECT_EQ(table->count(), c.count) << c.what;
    EXPECT_EQ((*table)[0].nameString(), u"A") << c.what;
    EXPECT_EQ((*table)[0].width, 60000) << c.what;
    EXPECT_EQ((*table)[0].length, 100000) << c.what;
  }
}

TEST_F(PaperTableStoreTest, WriteStoresCountAndRecordsAsBinary) {
  HANDLE printer = Open();
  PaperRecord record{};
  // The temporary vector lives until the end of this statement, so its data is still valid during
  // the copy.
  std::memcpy(&record, RecordA().data(), 160);
  ASSERT_TRUE(WritePaperTable(printer, PaperTable({record, record})));
  DWORD type = 0;
  // Read back as raw bytes rather than through ReadPaperTable, so a mistake shared by reader and
  // writer cannot hide.
  const auto stored = Stored(printer, kLabelDataValue, &type);
  ASSERT_TRUE(stored);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(*stored, Concat({HexBytes("02 00 00 00"), RecordA(), RecordA()}));
}

// The result only tells whether a printer was given. True is therefore no proof that the table was
// stored, as the handle opened for use only shows.
TEST_F(PaperTableStoreTest, WriteReportsSuccessWheneverAPrinterIsGiven) {
  EXPECT_FALSE(WritePaperTable(nullptr, PaperTable::BuiltIn()));
  HANDLE useOnly = Open(0);
  EXPECT_TRUE(WritePaperTable(useOnly, PaperTable::BuiltIn()));
  EXPECT_FALSE(Stored(useOnly, kLabelDataValue));  // the store refused it
}

}  // namespace
}  // namespace qv
