// The tool's table store: every change compares the stored table with the one it began from,
// stores the table once and reads it back once, a store
// the printer refuses leaves the papers in memory, and the store's own result is what the
// printer now holds.
#include "papers/paper_table_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "common/paper_table.h"
#include "papers/paper_file.h"
#include "papers/paper_table_edits.h"
#include "papers/tests/label_data_calls.h"
#include "papers/tests/tool_store_fixture.h"

namespace qv::papers {
namespace {

using testing::CountedLabelDataCalls;
using testing::LabelDataCalls;
using testing::Paper;
using testing::ScopedEnv;
using testing::ToolStoreTest;

class TableStoreTest : public ToolStoreTest {
 protected:
  void SetUp() override { UseTable({Paper("A", 50), Paper("B", 60), Paper("C", 70), Paper("D", 80)}); }

  // The same table stored, as the tool holds it after loading: its edits check the store first.
  void StoreStartingTable() { ASSERT_TRUE(tool.storeTable(false, -1)); }

  // The table as the tool holds it, in the bytes it stores.
  std::vector<BYTE> ToolTable() { return PaperTable(tool.records()).toLabelData(); }

  // Writes a paper-information file of the NT family and gives its path.
  std::string PaperFile(const std::vector<PaperRecord>& table) {
    std::string path = (files.path() / "papers.ldt").string();
    std::vector<BYTE> bytes = PaperFileBytes(table, PlatformFamily::Nt);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (file) {
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fclose(file);
    }
    return path;
  }

  qv::testing::TempDir files;
};

TEST_F(TableStoreTest, EveryEditChecksTheStoreStoresOnceAndReadsTheTableBackOnce) {
  StoreStartingTable();
  const struct {
    const char* what;
    std::function<bool(PaperTool&)> edit;
    int papers;  // afterwards
  } cases[] = {
      {"append", [](PaperTool& t) { return AppendPaper(t, Paper("E", 90), "E"); }, 5},
      {"register",
       [](PaperTool& t) {
         PaperValues values = LoadPaperValues(t.paper(1).record, t.paper(1).name, t.form());
         values.head2Density = 4;
         return RegisterPaper(t, 1, values);
       },
       5},
      {"copy", [](PaperTool& t) { return CopyPaper(t, 0); }, 6},
      {"delete", [](PaperTool& t) { return DeletePaper(t, 5).has_value(); }, 5},
      {"move to top", [](PaperTool& t) { return MoveToTop(t, 3); }, 5},
      {"move to bottom", [](PaperTool& t) { return MoveToBottom(t, 0); }, 5},
      {"cut", [](PaperTool& t) { return CutPaper(t, 2); }, 4},
      {"paste", [](PaperTool& t) { return PastePaper(t, 0); }, 5},
      {"import", [this](PaperTool& t) { return ImportPapers(t, PaperFile({Paper("X", 55), Paper("Y", 65)}), nullptr); },
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CountedLabelDataCalls() = {};
    ASSERT_TRUE(c.edit(tool));
    const LabelDataCalls calls = CountedLabelDataCalls();
    EXPECT_EQ(calls.stores, 1);
    EXPECT_EQ(calls.reads, 2);  // the table unchanged by others since, then the table read back
    EXPECT_EQ(tool.paperCount(), c.papers);
    EXPECT_EQ(LabelData(), ToolTable());
    // The names are the driver's again, from the stored records.
    for (const papers::Paper& paper : tool.papers()) EXPECT_EQ(paper.name, NameOfRecord(paper.record, tool.platform));
  }
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(TableStoreTest, ACutTableIsReadOnceMoreForItsSizeAndStoredAgain) {
  std::vector<PaperRecord> papers;
  for (int i = 0; i < 120; ++i) papers.push_back(Paper(std::string(1, 'P').append(std::to_string(i)), 60));
  UseTable(papers);
  CountedLabelDataCalls() = {};
  {
    ScopedEnv truncate("QV620_TEST_TRUNCATE_VALUES", std::to_string(4 + 160 * 50 + 17));
    ASSERT_TRUE(tool.storeTable(false, -1));
  }
  const LabelDataCalls calls = CountedLabelDataCalls();
  EXPECT_EQ(calls.stores, 2);  // the whole table, then the papers the printer kept
  EXPECT_EQ(calls.reads, 2);   // the kept size, then the table read back
  EXPECT_EQ(tool.paperCount(), 50);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].text, "用紙の登録に失敗しました。");
}

TEST_F(TableStoreTest, AStoreThePrinterRefusesKeepsTheEditInMemoryAndSaysSo) {
  const std::vector<BYTE> before = LabelData();
  LoseCurrentPrinter();
  CountedLabelDataCalls() = {};
  EXPECT_FALSE(AppendPaper(tool, Paper("E", 90), "E"));
  EXPECT_EQ(CountedLabelDataCalls().stores, 0);
  EXPECT_EQ(CountedLabelDataCalls().reads, 0);
  ASSERT_EQ(tool.paperCount(), 5);
  EXPECT_EQ(tool.paper(4).name, "E");
  EXPECT_EQ(tool.currentPaper(), 4);
  EXPECT_EQ(LabelData(), before);

  PaperTableStore store(box, "no such printer", PlatformFamily::Nt, true);
  EXPECT_FALSE(store.store({tool.papers(), 0}, true, 0));
  EXPECT_FALSE(store.load(true, 0));
  EXPECT_EQ(LabelData(), before);
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(TableStoreTest, TheStoresResultIsWhatThePrinterNowHolds) {
  PaperTableStore store(box, kPrinter, PlatformFamily::Nt, false);
  // The current paper stays when it is still a paper, else it is the first.
  const struct {
    int current;
    int expected;
  } cases[] = {{2, 2}, {3, 3}, {7, 0}, {-1, 0}};
  for (const auto& c : cases) {
    std::optional<LoadedPapers> stored = store.store({tool.papers(), c.current}, false, -1);
    ASSERT_TRUE(stored) << c.current;
    EXPECT_EQ(stored->currentPaper, c.expected) << c.current;
    ASSERT_EQ(stored->papers.size(), 4u);
    EXPECT_EQ(stored->papers[3].name, "D");
  }
  EXPECT_EQ(LabelData(), ToolTable());
  std::optional<LoadedPapers> loaded = store.load(false, 1);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->currentPaper, 1);
  ASSERT_EQ(loaded->papers.size(), 4u);
  EXPECT_EQ(loaded->papers[0].name, "A");
}

}  // namespace
}  // namespace qv::papers
