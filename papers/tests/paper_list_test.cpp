// The paper list's selection rule and its reorder commands on a real store.
#include <gtest/gtest.h>

#include "common/paper_table.h"
#include "papers/frame_selections.h"
#include "papers/paper_list.h"
#include "papers/tests/fake_paper_host.h"
#include "papers/tests/tool_store_fixture.h"
#include "papers/tool_texts.h"

namespace qv::papers::testing {
namespace {

class PaperListTest : public ToolStoreTest {
 protected:
  void SetUp() override { UseTable({Paper("A", 50), Paper("B", 60), Paper("C", 70), Paper("D", 80)}); }
  // Names of the stored table, as a second reader of the printer sees them.
  std::string StoredNames(const std::string& printer = kPrinter) {
    std::vector<BYTE> value = StoredValue(printer, "LabelData").value_or(std::vector<BYTE>{});
    PaperTable table = PaperTable::FromLabelData(value, value.size() < 4 ? 0 : value[0]).value_or(PaperTable());
    std::string names;
    for (const PaperRecord& r : table.records()) names += NameOfRecord(r, PlatformFamily::Nt);
    return names;
  }
  FakePaperHost host{tool};
  PaperListLogic list{tool, host};
};

TEST_F(PaperListTest, SelectionChangeAsksAboutObjectsOncePerClick) {
  EXPECT_EQ(list.selectionChanged(false, 2), std::nullopt);  // not selected and focused
  EXPECT_EQ(list.selectionChanged(true, 0), std::nullopt);   // the current paper
  EXPECT_TRUE(host.log.empty());

  host.objects = true;
  box.answers = {Answer::No};
  EXPECT_EQ(list.selectionChanged(true, 2), 0);  // back to the current paper
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "オブジェクトの削除");
  EXPECT_EQ(box.shown[0].text, "登録されたオブジェクトはすべて削除されます。\r\nよろしいですか？");
  EXPECT_EQ(box.shown[0].buttons, Buttons::YesNo);
  EXPECT_EQ(list.selectionChanged(true, 0), std::nullopt);  // the put-back row asks nothing
  EXPECT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(tool.currentPaper(), 0);

  box.answers = {Answer::Yes};
  EXPECT_EQ(list.selectionChanged(true, 3), std::nullopt);
  EXPECT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(host.log, (std::vector<std::string>{"empty", "current 3"}));

  host.log.clear();
  EXPECT_EQ(list.selectionChanged(true, 1), std::nullopt);  // no objects left: no question
  EXPECT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(host.log, (std::vector<std::string>{"current 1"}));
}

TEST_F(PaperListTest, EnablingOfTheReorderCommands) {
  struct Case {
    int selected;
    bool top, bottom, cut, paste;
  } cases[] = {{-1, false, false, false, false}, {0, false, true, true, false}, {2, true, true, true, false}, {3, true, false, true, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(list.enabled(kCmdMoveToTop, c.selected), c.top) << c.selected;
    EXPECT_EQ(list.enabled(kCmdMoveToBottom, c.selected), c.bottom) << c.selected;
    EXPECT_EQ(list.enabled(kCmdCutPaper, c.selected), c.cut) << c.selected;
    EXPECT_EQ(list.enabled(kCmdPastePaper, c.selected), c.paste) << c.selected;
  }
  UseTable({Paper("A", 50)});
  for (int command : {kCmdMoveToTop, kCmdMoveToBottom, kCmdCutPaper, kCmdPastePaper})
    EXPECT_FALSE(list.enabled(command, 0)) << command;
  EXPECT_FALSE(list.run(kCmdCutPaper, 0));
  EXPECT_TRUE(host.log.empty());
}

TEST_F(PaperListTest, ReorderingStoresTheNewOrder) {
  host.objects = true;  // none of the commands asks about them
  ASSERT_TRUE(list.run(kCmdMoveToTop, 2));
  EXPECT_EQ(StoredNames(), "CABD");
  EXPECT_EQ(tool.currentPaper(), 0);
  ASSERT_TRUE(list.run(kCmdMoveToBottom, 1));
  EXPECT_EQ(StoredNames(), "CBDA");
  EXPECT_EQ(tool.currentPaper(), 3);
  EXPECT_EQ(tool.paperNames(), (std::vector<std::string>{"C", "B", "D", "A"}));
  EXPECT_TRUE(box.shown.empty());
  EXPECT_EQ(host.log, (std::vector<std::string>{"changed", "changed"}));
  EXPECT_FALSE(list.run(kCmdMoveToBottom, 3));  // re-checked when it runs
  EXPECT_EQ(host.log.size(), 2u);
}

TEST_F(PaperListTest, CutPasteGoesBelowTheSelectedRowAndKeepsOnlyTheLastCut) {
  tool.setCurrentPaper(2);
  ASSERT_TRUE(list.run(kCmdCutPaper, 1));
  EXPECT_EQ(StoredNames(), "ACD");
  EXPECT_EQ(tool.currentPaper(), 1);
  ASSERT_TRUE(list.run(kCmdCutPaper, 2));  // D replaces B for good
  EXPECT_EQ(StoredNames(), "AC");
  EXPECT_TRUE(list.enabled(kCmdPastePaper, 0));
  ASSERT_TRUE(list.run(kCmdPastePaper, 0));  // first row selected: the paper goes second
  EXPECT_EQ(StoredNames(), "ADC");
  EXPECT_EQ(tool.currentPaper(), 1);
  EXPECT_FALSE(tool.heldPaper().has_value());
  EXPECT_FALSE(list.enabled(kCmdPastePaper, 0));
}

TEST_F(PaperListTest, HeldPaperCrossesToAnotherPrinter) {
  ASSERT_TRUE(list.run(kCmdCutPaper, 3));
  const std::string otherPrinter = "ZAM QV-610";
  ASSERT_TRUE(StoreValue(otherPrinter, "LabelData", REG_BINARY, PaperTable({Paper("X", 50), Paper("Y", 60)}).toLabelData()));
  int other = tool.printers()[0].name == otherPrinter ? 0 : 1;
  ASSERT_EQ(tool.printers().at(other).name, otherPrinter);
  ASSERT_TRUE(tool.selectPrinter(other));
  ASSERT_TRUE(list.enabled(kCmdPastePaper, 0));
  ASSERT_TRUE(list.run(kCmdPastePaper, 0));
  EXPECT_EQ(tool.paper(1).name, "D");
  std::vector<BYTE> value = StoredValue(otherPrinter, "LabelData").value_or(std::vector<BYTE>{});
  EXPECT_EQ(StoredNames(otherPrinter), "XDY");
  ASSERT_EQ(value.size(), 4u + 3 * 160u);
  EXPECT_EQ(value[4 + 160 + 68], 0x80);  // D's width, 80000 µm = 0x13880
  EXPECT_EQ(value[4 + 160 + 69], 0x38);
  EXPECT_EQ(value[4 + 160 + 70], 0x01);
}

// A cut paper lives only in the tool until pasted: ending the tool or changing the printer
// asks first whether to let it go.
TEST_F(PaperListTest, AHeldPaperIsNotLetGoWithoutAQuestion) {
  FrameSelections frame(tool, host);
  EXPECT_TRUE(frame.mayEnd());  // nothing held: nothing asked
  EXPECT_TRUE(box.shown.empty());
  ASSERT_TRUE(list.run(kCmdCutPaper, 3));
  EXPECT_EQ(StoredNames(), "ABC");  // the store no longer has it

  box.answers = {Answer::No};
  EXPECT_FALSE(frame.mayEnd());
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "カットした用紙の破棄");
  EXPECT_EQ(box.shown[0].text, "カットした用紙がペーストされていません。\r\n破棄しますか？");
  EXPECT_EQ(box.shown[0].buttons, Buttons::YesNo);
  EXPECT_EQ(box.shown[0].icon, Icon::Warning);
  EXPECT_TRUE(tool.heldPaper().has_value());
  box.answers = {Answer::Yes};
  EXPECT_TRUE(frame.mayEnd());

  // Another printer: No keeps the paper for pasting there, Yes lets it go with the change.
  ASSERT_TRUE(StoreValue("ZAM QV-610", "LabelData", REG_BINARY, PaperTable({Paper("X", 50)}).toLabelData()));
  const int first = tool.currentPrinter();
  const int other = 1 - first;
  box.shown.clear();
  box.answers = {Answer::No};
  EXPECT_EQ(frame.changePrinter(other), Change::Done);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].text, "カットした用紙がペーストされていません。\r\n破棄しますか？");
  EXPECT_TRUE(tool.heldPaper().has_value());
  box.answers = {Answer::Yes};
  EXPECT_EQ(frame.changePrinter(first), Change::Done);
  EXPECT_EQ(box.shown.size(), 2u);
  EXPECT_FALSE(tool.heldPaper().has_value());
  EXPECT_EQ(frame.changePrinter(other), Change::Done);  // nothing held: nothing asked
  EXPECT_EQ(box.shown.size(), 2u);
  EXPECT_TRUE(frame.mayEnd());
}

TEST_F(PaperListTest, AStoreThatFailsSaysSoAndKeepsTheNewOrderInMemory) {
  LoseCurrentPrinter();
  EXPECT_FALSE(list.run(kCmdMoveToBottom, 0));
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "用紙設定ツール");
  EXPECT_EQ(box.shown[0].text, "用紙の登録に失敗しました。");
  EXPECT_EQ(tool.paperNames(), (std::vector<std::string>{"B", "C", "D", "A"}));
  EXPECT_EQ(host.log, (std::vector<std::string>{"changed"}));
}

}  // namespace
}  // namespace qv::papers::testing
