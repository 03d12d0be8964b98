// Copy, delete and the paper list's reordering, each stored through the table store.
#include "papers/paper_table_edits.h"

#include <gtest/gtest.h>

#include "papers/tests/tool_store_fixture.h"

namespace qv::papers {
namespace {

using testing::Paper;
using testing::ToolStoreTest;

// Order() reads the papers the tool holds in memory and StoredOrder() the bytes in the store.
// Comparing both shows whether an edit reached the store or stayed in memory.
class TableEditTest : public ToolStoreTest {
 protected:
  void SetUp() override { UseTable({Paper("A", 55), Paper("B", 60), Paper("C", 70), Paper("D", 80)}); }
  std::string Order() {
    std::string order;
    for (const auto& p : tool.papers()) order += NameOfRecord(p.record, tool.platform) + ",";
    return order;
  }
  std::string StoredOrder() {
    std::vector<BYTE> data = LabelData();
    std::string order;
    // Records of 160 bytes follow a head of 4 bytes, so four papers start at 4, 164, 324 and 484.
    // An incomplete record at the end is left out.
    for (std::size_t at = 4; at + 160 <= data.size(); at += 160) {
      PaperRecord r;
      std::memcpy(&r, data.data() + at, 160);
      order += NameOfRecord(r, tool.platform) + ",";
    }
    return order;
  }
};

// A moved paper becomes the current one in its new row, and a refused command leaves both the
// order and the current paper, 1, as they were.
TEST_F(TableEditTest, ReorderingCommands) {
  struct Case {
    const char* what;
    bool (*run)(PaperTool&, int);
    int selected;
    bool runs;
    const char* order;
    int current;
  } cases[] = {
      {"top", MoveToTop, 2, true, "C,A,B,D,", 0},
      {"top of first", MoveToTop, 0, false, "A,B,C,D,", 1},
      {"bottom", MoveToBottom, 1, true, "A,C,D,B,", 3},
      {"bottom of last", MoveToBottom, 3, false, "A,B,C,D,", 1},
      {"cut", CutPaper, 1, true, "A,C,D,", 0},
      {"cut without row", CutPaper, -1, false, "A,B,C,D,", 1},
      {"paste without held paper", PastePaper, 0, false, "A,B,C,D,", 1},
  };
  for (const Case& c : cases) {
    // The commands change the stored table, so each case starts from A, B, C, D again.
    SetUp();
    // The cut case leaves B held, which would let the paste case further down run.
    tool.setHeldPaper(std::nullopt);
    tool.setCurrentPaper(1);
    EXPECT_EQ(c.run(tool, c.selected), c.runs) << c.what;
    EXPECT_EQ(Order(), c.order) << c.what;
    EXPECT_EQ(tool.currentPaper(), c.current) << c.what;
    if (c.runs) {
      EXPECT_EQ(StoredOrder(), c.order) << c.what;
    }
  }
}

TEST_F(TableEditTest, PasteGoesBelowTheSelectedRowAndOnlyTheLastCutIsHeld) {
  ASSERT_TRUE(CutPaper(tool, 3));  // D held
  ASSERT_TRUE(CutPaper(tool, 0));  // A held, D gone for good
  EXPECT_EQ(Order(), "B,C,");
  // Row 0 is B, so the held A goes in at index 1 and becomes current.
  ASSERT_TRUE(PastePaper(tool, 0));
  EXPECT_EQ(Order(), "B,A,C,");
  EXPECT_EQ(StoredOrder(), "B,A,C,");
  EXPECT_EQ(tool.currentPaper(), 1);
  EXPECT_FALSE(tool.heldPaper());
  EXPECT_FALSE(CanPaste(tool, 0));
}

// The last paper must stay, so a table never becomes empty through these commands. They refuse
// without a message.
TEST_F(TableEditTest, OnePaperIsNeitherCutNorMovedNorDeleted) {
  UseTable({Paper("Only", 55)});
  EXPECT_FALSE(CanCut(tool, 0));
  EXPECT_FALSE(CanMoveToTop(tool, 0));
  EXPECT_FALSE(CanMoveToBottom(tool, 0));
  EXPECT_FALSE(CutPaper(tool, 0));
  EXPECT_FALSE(DeletePaper(tool, 0));
  EXPECT_EQ(tool.paperCount(), 1);
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(TableEditTest, DeleteShowsTheFollowingOrTheNewLastPaper) {
  // The result is the row to show next, so 0 is a success here: B has moved up into the deleted
  // row. Callers must test whether there is a result, not whether it is zero.
  EXPECT_EQ(DeletePaper(tool, 0), 0);
  EXPECT_EQ(Order(), "B,C,D,");
  // Row 2 was the last of three, so no paper follows and the new last row, 1, is shown.
  EXPECT_EQ(DeletePaper(tool, 2), 1);
  EXPECT_EQ(Order(), "B,C,");
  EXPECT_EQ(StoredOrder(), "B,C,");
  // DeletePaper() itself asked nothing above; the question is a separate call that the caller
  // makes first.
  box.answers = {Answer::No};
  EXPECT_FALSE(AskDeletePaper(box, "B"));
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "用紙の削除");
  EXPECT_EQ(box.shown[0].text, "B　を削除します。\r\nよろしいですか？");
  EXPECT_EQ(box.shown[0].buttons, Buttons::YesNo);
}

TEST_F(TableEditTest, DeleteTellsWhetherTheTableWasStored) {
  bool stored = false;
  EXPECT_EQ(DeletePaper(tool, 1, &stored), 1);
  EXPECT_TRUE(stored);
  LoseCurrentPrinter();
  // Set to true again so that the false below must come from the call. The row is returned even
  // when storing fails, so only this flag tells the two outcomes apart.
  stored = true;
  EXPECT_EQ(DeletePaper(tool, 0, &stored), 0);  // gone from the table in memory only
  EXPECT_FALSE(stored);
  EXPECT_EQ(Order(), "C,D,");
  EXPECT_EQ(StoredOrder(), "A,C,D,");
}

// The copy's name is a prefix of four single-byte characters plus the old name, cut to 30
// characters: 26 letters fit and "0123" is lost.
TEST_F(TableEditTest, CopyCutsTheNameAndRefusesADuplicate) {
  const std::string longName = "abcdefghijklmnopqrstuvwxyz0123";  // 30 characters
  UseTable({Paper(longName, 55)});
  ChangeRecord(0, [](PaperRecord& r) { r.head2Density = 9; });
  ASSERT_TRUE(CopyPaper(tool, 0));
  ASSERT_EQ(tool.paperCount(), 2);
  const std::string copyName = "\xBA\xCB\xDF-abcdefghijklmnopqrstuvwxyz";
  EXPECT_EQ(NameOfRecord(tool.paper(1).record, tool.platform), copyName);
  EXPECT_EQ(tool.paper(1).record.head2Density, 9);  // the stored record, not working values
  EXPECT_EQ(tool.currentPaper(), 1);
  EXPECT_EQ(StoredOrder(), longName + "," + copyName + ",");

  // A second copy of the same paper would get the same name again, so it is refused and nothing is
  // added.
  EXPECT_FALSE(CopyPaper(tool, 0));
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "用紙の登録");
  EXPECT_EQ(box.shown[0].text, "コピー用紙名が重複しています。");
  EXPECT_EQ(tool.paperCount(), 2);
}

TEST_F(TableEditTest, RegisterRefusesWithTheRuleMessageAndStoresNothing) {
  PaperValues values = LoadPaperValues(tool.paper(1).record, tool.paper(1).name, HeadForm::TwoHead);
  // "C" is the name of the paper at index 2, so registering it for index 1 is a duplicate.
  values.name = "C";
  std::vector<BYTE> before = LabelData();
  EXPECT_FALSE(RegisterPaper(tool, 1, values));
  EXPECT_EQ(box.lastText(), "用紙名が重複しています。");
  EXPECT_EQ(LabelData(), before);
  values.name = "B2";
  values.head2Density = 4;
  ASSERT_TRUE(RegisterPaper(tool, 1, values));
  EXPECT_EQ(StoredOrder(), "A,B2,C,D,");
}

}  // namespace
}  // namespace qv::papers
