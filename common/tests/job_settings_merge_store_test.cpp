// The merge reads the printer's own paper table (or the built-in one without a printer).
#include <gtest/gtest.h>

#include "common/job_settings.h"
#include "common/paper_table.h"
#include "common/tests/job_settings_fixtures.h"
#include "common/tests/printer_store_fixture.h"

namespace qv {
namespace {

// Runs the merge through the entry that takes a printer handle, so the paper table is the one
// stored on that printer, or the built-in one when the handle is null. Each test starts with fresh
// defaults in current_ and a copy of them in incoming_ that flags only the paper size. The merge
// writes into current_, so a second merge in one test builds on the result of the first.
class MergeStoreTest : public testing::PrinterStoreTest {
 protected:
  MergeStoreTest() : description_(testing::MakeDescription(testing::kFullDescription)) {
    DefaultJobSettings(current_, nullptr, *description_);
    incoming_ = current_;
    incoming_.pub.dmFields = DM_PAPERSIZE;
    incoming_.pub.dmPaperSize = 258;
  }
  std::unique_ptr<Description> description_;
  JobSettings current_;
  JobSettings incoming_;
};

TEST_F(MergeStoreTest, StoredTableDecidesThePaper) {
  HANDLE printer = Open();
  PaperTable table = PaperTable::BuiltIn();
  // Two records leave only the numbers 257 (index 0) and 258 (index 1), so 259 has no record.
  table.records().resize(2);
  table[1].setName(u"新しい名前");
  table[1].head2Density = 7;
  ASSERT_TRUE(WritePaperTable(printer, table));

  ASSERT_TRUE(MergeJobSettings(printer, current_, &incoming_.pub, *description_, kMergeStored));
  EXPECT_EQ(current_.pub.dmPaperSize, 258);
  EXPECT_EQ(current_.priv.paper.nameString(), u"新しい名前");
  EXPECT_EQ(current_.priv.paper.head2Density, 7);

  incoming_.pub.dmPaperSize = 259;  // deleted from this table
  ASSERT_TRUE(MergeJobSettings(printer, current_, &incoming_.pub, *description_, kMergeStored));
  EXPECT_EQ(current_.pub.dmPaperSize, 257);
}

TEST_F(MergeStoreTest, WithoutPrinterTheBuiltInTableServes) {
  incoming_.pub.dmPaperSize = 269;
  ASSERT_TRUE(MergeJobSettings(nullptr, current_, &incoming_.pub, *description_, kMergeStored));
  EXPECT_EQ(current_.pub.dmPaperSize, 269);
  EXPECT_EQ(current_.priv.paper.nameString(), u"席札Ｍ(62 x 120)");
  EXPECT_EQ(current_.pub.dmPaperWidth, 620);
  // The public sizes are in tenths of a millimetre, so 120 mm reads 1200.
  EXPECT_EQ(current_.pub.dmPaperLength, 1200);
  EXPECT_TRUE(MergeJobSettings(nullptr, current_, nullptr, *description_, kMergeStored));
}

}  // namespace
}  // namespace qv
