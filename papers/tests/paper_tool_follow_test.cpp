// Other programs change a printer's papers while the tool has them: the names and the table are
// read from one snapshot however the table grows meanwhile, an idle tool follows the change, and
// a registration begun on the old table stores nothing over the new one.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "common/paper_table.h"
#include "papers/paper_table_edits.h"
#include "papers/store_failure.h"
#include "papers/tests/tool_store_fixture.h"
#include "papers/tool_texts.h"

namespace qv::papers {
namespace {

using testing::Paper;
using testing::StoredValue;
using testing::ToolStoreTest;

constexpr char kPrinter[] = "ZAM QV-620";

// The names of the records of the stored table.
std::vector<std::string> StoredNames() {
  std::vector<std::string> names;
  std::optional<std::vector<BYTE>> value = StoredValue(kPrinter, "LabelData");
  if (!value || value->size() < 4) return names;
  std::optional<PaperTable> table = PaperTable::FromLabelData(*value, value->at(0) | value->at(1) << 8);
  if (!table) return names;
  for (const PaperRecord& record : table->records()) names.push_back(NameOfRecord(record, PlatformFamily::Nt));
  return names;
}

// Another program appends a paper: from another thread, so on a connection of its own.
void AppendElsewhere(const std::string& name) {
  std::thread other([&] {
    std::optional<std::vector<BYTE>> value = StoredValue(kPrinter, "LabelData");
    ASSERT_TRUE(value && value->size() >= 4);
    std::optional<PaperTable> table = PaperTable::FromLabelData(*value, value->at(0) | value->at(1) << 8);
    ASSERT_TRUE(table);
    std::vector<PaperRecord> records = table->records();
    records.push_back(Paper(name, 70));
    ASSERT_TRUE(testing::StoreValue(kPrinter, "LabelData", REG_BINARY, PaperTable(std::move(records)).toLabelData()));
  });
  other.join();
}

class FollowTest : public ToolStoreTest {
 protected:
  // Four papers stored, and the tool holding them as loaded.
  void SetUp() override {
    UseTable({Paper("A", 50), Paper("B", 60), Paper("C", 70), Paper("D", 80)});
    ASSERT_TRUE(tool.storeTable(false, -1));
    ASSERT_TRUE(tool.loadPapers(false));
  }
  void TearDown() override { qv::spooler::SetCapabilityAnsweredHookForTest(nullptr); }
};

// Grows the stored table by a paper "G1", "G2", ... after each of the driver's next answers.
int g_growths = 0;
int g_growthsLeft = 0;
void GrowTable() {
  if (g_growthsLeft == 0) return;
  --g_growthsLeft;
  AppendElsewhere(std::string("G").append(std::to_string(++g_growths)));
}

TEST_F(FollowTest, NamesAndTableComeFromOneSnapshotWhileTheTableGrows) {
  g_growths = 0;
  g_growthsLeft = 3;
  qv::spooler::SetCapabilityAnsweredHookForTest(GrowTable);
  // The tool's load (a count, then the names: three answers): count, names and table agree,
  // as they were when it began.
  ASSERT_TRUE(tool.loadPapers(false));
  EXPECT_EQ(tool.paperNames(), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(g_growthsLeft, 0);

  // A caller of its own: the count, then the names, each call answering from one snapshot;
  // what it writes never goes past the count it returns.
  g_growthsLeft = 2;
  std::vector<char> names(64 * 32, '\x7F');
  const int counted = DeviceCapabilitiesA(kPrinter, nullptr, DC_PAPERNAMES, nullptr, nullptr);
  const int written = DeviceCapabilitiesA(kPrinter, nullptr, DC_PAPERNAMES, names.data(), nullptr);
  qv::spooler::SetCapabilityAnsweredHookForTest(nullptr);
  EXPECT_EQ(counted, 7);  // four papers and the load's three
  ASSERT_EQ(written, 8);  // and the one added after the count; not the one added inside the call
  for (std::size_t i = 64 * static_cast<std::size_t>(written); i < names.size(); ++i)
    ASSERT_EQ(names[i], '\x7F') << "byte " << i;
  EXPECT_STREQ(names.data() + 64 * 7, "G4");
  EXPECT_EQ(StoredNames().size(), 9u);
}

TEST_F(FollowTest, AnIdleToolReloadsWhatAnotherProgramStored) {
  EXPECT_FALSE(tool.followStore(false));  // nothing changed
  tool.setCurrentPaper(2);
  AppendElsewhere("Outside");
  EXPECT_FALSE(tool.followStore(true));  // an edit pending: left to its registration
  EXPECT_EQ(tool.paperCount(), 4);
  ASSERT_TRUE(tool.followStore(false));
  EXPECT_EQ(tool.paperNames(), (std::vector<std::string>{"A", "B", "C", "D", "Outside"}));
  EXPECT_EQ(tool.currentPaper(), 2);
  EXPECT_FALSE(tool.followStore(false));
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(FollowTest, ARegistrationOverAnotherProgramsTableIsRefusedAndTheToolReloads) {
  struct Heard : PaperToolObserver {
    int papers = 0;
    void papersChanged() override { ++papers; }
  } heard;
  tool.subscribe(heard);
  AppendElsewhere("Outside");
  EXPECT_FALSE(AppendPaper(tool, Paper("Mine", 90), "Mine"));
  WarnStoreFailed(tool);  // as the windows do after a refused store: said already
  tool.unsubscribe(heard);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "用紙設定ツール");
  EXPECT_EQ(box.shown[0].text, "他のプログラムが用紙を変更しました。\r\n最新の用紙を読み込みます。");
  EXPECT_EQ(box.shown[0].buttons, Buttons::Ok);
  const std::vector<std::string> outside = {"A", "B", "C", "D", "Outside"};
  EXPECT_EQ(StoredNames(), outside);
  EXPECT_EQ(tool.paperNames(), outside);
  EXPECT_GE(heard.papers, 1);
  // The reloaded table is the tool's now: the next registration stores.
  ASSERT_TRUE(AppendPaper(tool, Paper("Mine", 90), "Mine"));
  EXPECT_FALSE(tool.storeRefusedAsStale());
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"A", "B", "C", "D", "Outside", "Mine"}));
  EXPECT_EQ(box.shown.size(), 1u);

  // A cut refused the same way holds no paper: the paper stays stored.
  AppendElsewhere("Later");
  EXPECT_FALSE(CutPaper(tool, 0));
  EXPECT_FALSE(tool.heldPaper());
  EXPECT_EQ(tool.paperNames().front(), "A");
  EXPECT_EQ(tool.paperCount(), 7);
  EXPECT_EQ(box.shown.size(), 2u);
}

}  // namespace
}  // namespace qv::papers
