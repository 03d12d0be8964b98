// The paper edit dialog's exchange, checks, navigation and table changes on a real store.
#include <gtest/gtest.h>

#include <map>

#include "papers/paper_edit_dialog.h"
#include "papers/tests/fake_paper_host.h"
#include "papers/tests/tool_store_fixture.h"

namespace qv::papers::testing {
namespace {

// Controls as plain values, filled the way the dialog fills its widgets.
class FakeControls : public EditControls {
 public:
  explicit FakeControls(HeadForm form) : form_(form) {}
  std::map<int, std::string> texts;
  std::map<int, int> lists;
  std::map<int, bool> checks;
  int focused = 0;

  // at() throws for a control that was not filled, so a dialog that reads a box its form does not
  // have fails the test instead of getting an empty text.
  std::string text(int control) const override { return texts.at(control); }
  int listIndex(int control) const override { return lists.at(control); }
  bool checked(int control) const override { return checks.at(control); }
  void showPaper(const PaperValues& values, const std::string& counter) override {
    // The values hold the name in the ANSI code page, while the controls work in UTF-8.
    texts[kCtlName] = AnsiToUtf8(values.name);
    texts[kCtlCounter] = counter;
    // Fills just the fields of this form; the field's kind decides which of the three maps takes
    // the value.
    for (const EditField& field : EditFields(form_)) {
      int value = values.*field.value;
      if (field.kind == FieldKind::List) lists[field.control] = value;
      else if (field.kind == FieldKind::Check) checks[field.control] = value != 0;
      else texts[field.control] = std::to_string(value);
    }
  }
  void focus(int control) override { focused = control; }

 private:
  HeadForm form_;
};

class EditDialogTest : public ToolStoreTest {
 protected:
  // Chooses the printer whose model gives the wanted head form, puts the papers straight into the
  // tool's table and opens a new dialog on them. The table is set in memory, so the printer has no
  // LabelData until the dialog stores something.
  void Open(HeadForm form, std::vector<PaperRecord> papers, int current = 0) {
    const char* printer = form == HeadForm::TwoHead ? "ZAM QV-620" : "ZAM QV-610";
    tool.platform = PlatformFamily::Nt;
    ASSERT_TRUE(tool.enumeratePrinters(printer));
    ASSERT_EQ(tool.form(), form);
    std::vector<papers::Paper> table;
    for (const PaperRecord& r : papers) table.push_back({r, NameOfRecord(r, PlatformFamily::Nt)});
    tool.replacePapers(std::move(table), current);
    controls = std::make_unique<FakeControls>(form);
    // The lambda looks up wizardRuns when it is called, so a test can exchange the function at any
    // time before newPaper.
    dialog = std::make_unique<PaperEditDialog>(tool, host, *controls, [this] { return wizardRuns(); });
    dialog->open();
  }
  // A missing value becomes an empty vector, which lets the tests use empty() for "nothing was
  // stored".
  std::vector<BYTE> Stored() { return StoredValue(tool.printerName(), "LabelData").value_or(std::vector<BYTE>{}); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const ShownBox& b : box.shown) texts.push_back(b.text);
    return texts;
  }

  FakePaperHost host{tool};
  std::unique_ptr<FakeControls> controls;
  std::unique_ptr<PaperEditDialog> dialog;
  // Returning false stands for a wizard that was left without making a paper.
  std::function<bool()> wizardRuns = [] { return false; };
};

TEST_F(EditDialogTest, ExchangeOrderOfBothForms) {
  // The order decides which of several bad boxes is reported. It is not plain numeric order: 1044
  // and 1060 come before 1021, and the one-head form reads 1000 and 1002 after the margins and
  // adjustments.
  EXPECT_EQ(ExchangeOrder(HeadForm::TwoHead),
            (std::vector<int>{1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013,
                              1014, 1015, 1016, 1017, 1018, 1019, 1020, 1044, 1060, 1021, 1055}));
  EXPECT_EQ(ExchangeOrder(HeadForm::OneHead), (std::vector<int>{1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011,
                                                                1017, 1020, 1000, 1002, 1021, 1044, 1060, 1055}));
}

TEST_F(EditDialogTest, TheFrameworkExchangeStopsAtTheFirstRefusedBox) {
  Open(HeadForm::TwoHead, {Paper("A", 50), Paper("B", 60)});
  EXPECT_EQ(dialog->counterText(), "1 / 2");
  // Two boxes are wrong at once; 1004 is exchanged before 1010, so one message appears and the
  // focus goes to 1004.
  controls->texts[1010] = "-301";  // out of range, but after the width
  controls->texts[1004] = "abc";
  EXPECT_FALSE(dialog->exchange());
  EXPECT_EQ(controls->focused, 1004);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"正の整数を入力してください。"}));
  controls->texts[1004] = "50";
  EXPECT_FALSE(dialog->exchange());
  EXPECT_EQ(controls->focused, 1010);
  EXPECT_EQ(box.lastText(), "-300 から 100 までの整数を入力してください。");
  // This box allows negative numbers, so the message asks for an integer, not for a positive one
  // as box 1004 does.
  controls->texts[1010] = "1x";
  EXPECT_FALSE(dialog->exchange());
  EXPECT_EQ(box.lastText(), "整数を入力してください。");
  controls->texts[1010] = "0";
  // The counter is exchanged like the other texts and has a length limit of its own, although the
  // dialog fills it.
  controls->texts[kCtlCounter] = "1000 / 1000";  // 11 characters
  EXPECT_FALSE(dialog->exchange());
  EXPECT_EQ(controls->focused, kCtlCounter);
  EXPECT_EQ(box.lastText(), "9 文字以内で入力してください。");
  EXPECT_EQ(box.shown.back().caption, "用紙設定ツール");
}

TEST_F(EditDialogTest, ValidationOrderWhenRegistering) {
  Open(HeadForm::TwoHead, {Paper("A", 50), Paper("B", 60)});
  struct Case {
    std::map<int, std::string> typed;
    const char* message;
  } cases[] = {
      {{{kCtlName, ""}}, "用紙名が無効です。"},
      {{{kCtlName, "A "}, {1006, "290"}}, "用紙名が無効です。"},  // names before margins
      {{{kCtlName, std::string(31, 'x')}}, "用紙名が３０文字を超えています。"},
      {{{kCtlName, "B"}, {1006, "290"}}, "用紙名が重複しています。"},
      {{{1005, "55"}, {1006, "40"}, {1007, "6"}}, "余白の設定、または用紙サイズと余白の関係が有効範囲外です。"},
      {{{1004, "120"}, {1008, "7"}, {1009, "8"}}, "余白の設定、または用紙サイズと余白の関係が有効範囲外です。"},
  };
  for (const Case& c : cases) {
    // Opening again reloads the boxes from the table, so the texts of one case do not leak into
    // the next.
    dialog->open();
    for (const auto& [control, text] : c.typed) controls->texts[control] = text;
    box.shown.clear();
    dialog->registerPaper();
    ASSERT_EQ(box.shown.size(), 1u) << c.message;
    EXPECT_EQ(box.shown[0].caption, "用紙の登録");
    EXPECT_EQ(box.shown[0].text, c.message);
  }
  EXPECT_TRUE(Stored().empty());  // nothing reached the printer
  dialog->open();
  // 120 - 8 - 8 leaves 104 mm and passes, whereas the last refused case, 120 - 7 - 8, leaves 105.
  controls->texts[1004] = "120";
  controls->texts[1008] = "8";
  controls->texts[1009] = "8";
  controls->texts[kCtlName] = "A B";
  box.shown.clear();
  dialog->registerPaper();
  EXPECT_TRUE(box.shown.empty());
  std::vector<BYTE> stored = Stored();
  ASSERT_EQ(stored.size(), 4u + 2 * 160u);
  // Past the count, the name starts at byte 4 of the record and has two bytes per character on
  // this platform.
  EXPECT_EQ(std::vector<BYTE>(stored.begin() + 4 + 4, stored.begin() + 4 + 12),
            (std::vector<BYTE>{'A', 0, ' ', 0, 'B', 0, 0, 0}));
  // 120 mm is 120000 micrometres = 0x0001D4C0, stored lowest byte first.
  EXPECT_EQ(std::vector<BYTE>(stored.begin() + 4 + 68, stored.begin() + 4 + 72), (std::vector<BYTE>{0xC0, 0xD4, 0x01, 0}));
  EXPECT_EQ(stored[4 + 84], 8);  // left margin
}

TEST_F(EditDialogTest, NavigationRulesOfBothForms) {
  // Two-head: first paper on the first paper still offers to register the edits.
  Open(HeadForm::TwoHead, {Paper("A", 50), Paper("B", 60), Paper("C", 70)});
  // Kept to show later that answering No brings the stored density back into the box.
  const std::string storedDensity = controls->texts[1016];
  controls->texts[1016] = "5";
  box.answers = {Answer::No};
  dialog->firstPaper();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"変更内容が登録されていません。\r\n登録しますか？"}));
  EXPECT_EQ(box.shown[0].caption, "用紙変更内容の登録");
  EXPECT_EQ(box.shown[0].buttons, Buttons::YesNo);
  EXPECT_EQ(box.shown[0].icon, Icon::Question);
  EXPECT_EQ(controls->texts[1016], storedDensity);  // No: not registered, the stored value back
  controls->texts[1016] = "5";
  box.answers = {Answer::No};
  dialog->nextPaper();  // No again: the edit is dropped and the dialog goes on
  EXPECT_EQ(dialog->shownIndex(), 1);
  // One question from firstPaper and one from nextPaper; the move itself adds none.
  EXPECT_EQ(box.shown.size(), 2u);
  EXPECT_TRUE(Stored().empty());
  dialog->firstPaper();  // nothing pending: no question
  EXPECT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(controls->texts[1016], storedDensity);
  controls->texts[1016] = "5";
  // Yes registers paper 0 first and then moves on, so the stored density belongs to the paper that
  // was left, not to the one now shown.
  box.answers = {Answer::Yes};
  dialog->lastPaper();
  EXPECT_EQ(dialog->shownIndex(), 2);
  EXPECT_EQ(dialog->counterText(), "3 / 3");
  EXPECT_EQ(Stored().at(4 + 120), 5);  // Head 1 density of paper 0
  EXPECT_EQ(tool.currentPaper(), 0);   // navigation leaves the current paper
  dialog->previousPaper();
  EXPECT_EQ(dialog->shownIndex(), 1);

  // One-head: first paper on the first paper does nothing at all.
  box.shown.clear();
  Open(HeadForm::OneHead, {Paper("A", 50), Paper("B", 60)});
  // The edit is pending, yet neither call asks about it, unlike the two-head form above.
  controls->texts[1017] = "5";
  dialog->firstPaper();
  dialog->previousPaper();
  EXPECT_TRUE(box.shown.empty());
  // One past the limit of 20. The exchange refuses before the question about registering can come
  // up, and the dialog stays on paper 0.
  controls->texts[1017] = "21";
  dialog->nextPaper();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"-20 から 20 までの整数を入力してください。"}));
  EXPECT_EQ(dialog->shownIndex(), 0);
}

TEST_F(EditDialogTest, OneHeadFormOffersToRegisterAReducedRibbon) {
  PaperRecord metallic = Paper("M", 60);
  metallic.head2RibbonType = 3;
  metallic.head1RibbonType = 4;
  Open(HeadForm::OneHead, {metallic, Paper("B", 60)});
  // The record holds 3, which this form shows as row 1. Shown and stored values now differ, so the
  // dialog counts as modified without any typing.
  EXPECT_EQ(controls->lists[1002], 1);
  EXPECT_TRUE(dialog->modified());
  box.answers = {Answer::Yes};
  dialog->nextPaper();
  EXPECT_EQ(box.shown.size(), 1u);
  std::vector<BYTE> stored = Stored();
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored[4 + 148], 1);  // Head 2: narrow
  // The one-head form edits the Head 2 slot, so the Head 1 value must survive the store.
  EXPECT_EQ(stored[4 + 136], 4);  // Head 1 slot untouched
}

TEST_F(EditDialogTest, ObjectQuestionGuardsTheImagesPaperSize) {
  // Paper 1 is both the paper shown and the paper the image was made for, so changing its length
  // would invalidate the image's objects.
  Open(HeadForm::TwoHead, {Paper("A", 50), Paper("B", 60)}, 1);
  host.objects = true;
  controls->texts[1005] = "200";  // length of the image's paper
  box.answers = {Answer::No};
  dialog->registerPaper();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"登録されたオブジェクトはすべて削除されます。\r\nよろしいですか？"}));
  EXPECT_TRUE(Stored().empty());
  EXPECT_EQ(tool.currentPaper(), 1);
  // Answers are used up in the order of the questions. No to the second one calls off the store
  // and the move, even though registering was agreed to.
  box.answers = {Answer::Yes, Answer::No};  // register: yes; objects: no
  dialog->previousPaper();
  EXPECT_EQ(dialog->shownIndex(), 1);
  EXPECT_TRUE(Stored().empty());
  box.answers = {Answer::Yes, Answer::Yes};
  dialog->previousPaper();
  EXPECT_EQ(dialog->shownIndex(), 0);
  // The image is emptied once, on the run where both answers were Yes; the refused attempts left
  // it alone.
  EXPECT_EQ(host.log, (std::vector<std::string>{"empty"}));
  // Second byte of the length at 72 in the second record: 200000 = 0x00030D40, so 0x0D.
  EXPECT_EQ(Stored().at(4 + 160 + 72 + 1), (200000 >> 8) & 0xFF);
}

TEST_F(EditDialogTest, CopyDeleteAndTheImagesPaper) {
  std::string thirty(30, 'n');
  Open(HeadForm::TwoHead, {Paper("A", 50), Paper(thirty, 60), Paper("C", 70)}, 1);
  dialog->copyPaper();
  EXPECT_EQ(dialog->shownIndex(), 3);
  EXPECT_EQ(tool.currentPaper(), 3);
  // The prefix takes four bytes in the ANSI code page, so the 30-byte name loses its last four
  // characters to stay within 30.
  EXPECT_EQ(tool.paper(3).name, "\xBA\xCB\xDF-" + std::string(26, 'n'));
  dialog->firstPaper();
  dialog->nextPaper();  // the 30-character paper again
  // The cut name comes out the same as the first copy's, so it is refused as a duplicate and the
  // table keeps four papers.
  dialog->copyPaper();
  EXPECT_EQ(box.lastText(), "コピー用紙名が重複しています。");
  EXPECT_EQ(tool.paperCount(), 4);

  // Deleting paper 0 moves the image's paper (1) up with it.
  dialog->firstPaper();
  box.answers = {Answer::No};
  dialog->deletePaper();
  EXPECT_EQ(box.lastText(), "A　を削除します。\r\nよろしいですか？");
  EXPECT_EQ(tool.paperCount(), 4);
  // The queued No is used up; with nothing queued the question counts as agreed to, and paper 0
  // goes.
  dialog->deletePaper();
  EXPECT_EQ(tool.paperCount(), 3);
  // The image's paper is tracked apart from the tool's current paper, which the copy had moved to
  // 3. It drops from 1 to 0 because a paper before it was removed.
  EXPECT_EQ(dialog->imagesPaper(), 0);
  EXPECT_EQ(dialog->shownIndex(), 0);
  EXPECT_EQ(tool.paper(0).name, thirty);
  // The image's paper itself: with objects the question comes first.
  host.objects = true;
  // Yes to the deletion, No to losing the objects: both are needed before the paper is removed.
  box.answers = {Answer::Yes, Answer::No};
  dialog->deletePaper();
  EXPECT_EQ(tool.paperCount(), 3);
  box.answers = {Answer::Yes, Answer::Yes};
  dialog->deletePaper();
  EXPECT_EQ(tool.paperCount(), 2);
  // -1 means that the image no longer belongs to a paper in the table.
  EXPECT_EQ(dialog->imagesPaper(), -1);
  // Two papers are left, C and the copy. Deleting the copy at index 1 makes C, at index 0, the
  // last one.
  dialog->lastPaper();
  dialog->deletePaper();  // the last paper: the new last is shown
  EXPECT_EQ(dialog->shownIndex(), 0);
  EXPECT_EQ(dialog->counterText(), "1 / 1");
  std::size_t asked = box.shown.size();
  dialog->deletePaper();  // one paper: nothing happens, nothing is asked
  EXPECT_EQ(box.shown.size(), asked);
  EXPECT_EQ(Stored().size(), 4u + 160u);
}

TEST_F(EditDialogTest, CloseAndCancelSettleTheImage) {
  Open(HeadForm::TwoHead, {Paper("A", 50), Paper("B", 60)}, 0);
  host.objects = true;
  dialog->nextPaper();
  box.answers = {Answer::No};
  // Paper 1 is shown while the image belongs to paper 0, so closing would switch the image. No
  // keeps the image and its paper, but the dialog still closes.
  EXPECT_TRUE(dialog->close());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"登録されたオブジェクトはすべて削除されます。\r\nよろしいですか？"}));
  EXPECT_EQ(tool.currentPaper(), 0);  // the image's paper stays current
  EXPECT_TRUE(host.log.empty());

  // Cancel compares with the current paper, which a new paper changed.
  wizardRuns = [this] {
    tool.setCurrentPaper(1);
    return true;
  };
  box.shown.clear();
  Open(HeadForm::TwoHead, {Paper("A", 50), Paper("B", 60)}, 0);
  host.objects = false;
  dialog->newPaper();
  EXPECT_EQ(dialog->shownIndex(), 1);
  // The image was made for paper 0 and the current paper is now 1, so cancelling has to settle the
  // image too.
  dialog->cancel();
  EXPECT_EQ(host.log, (std::vector<std::string>{"empty"}));  // without objects, emptied all the same
  EXPECT_TRUE(box.shown.empty());

  // A pending edit not to be registered: the dialog ends without storing it.
  host.log.clear();
  box.shown.clear();
  Open(HeadForm::TwoHead, {Paper("A", 50), Paper("B", 60)}, 0);
  controls->texts[kCtlName] = "Z";
  box.answers = {Answer::No};
  EXPECT_TRUE(dialog->close());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"変更内容が登録されていません。\r\n登録しますか？"}));
  EXPECT_TRUE(Stored().empty());
  EXPECT_EQ(tool.paper(0).name, "A");
  EXPECT_TRUE(host.log.empty());
  // A pending edit that fails its checks still keeps the dialog open.
  controls->texts[kCtlName] = "Z ";
  // No answer is queued, so the question about registering counts as Yes; the trailing space then
  // fails the name check and the dialog stays open.
  EXPECT_FALSE(dialog->close());
  EXPECT_EQ(box.lastText(), "用紙名が無効です。");
  dialog->cancel();  // no check, nothing stored
  EXPECT_TRUE(Stored().empty());
}

TEST_F(EditDialogTest, AnEmptyTableShowsNothingAndAsksNothing) {
  Open(HeadForm::TwoHead, {});
  // Gives the controls plausible contents, so that the silence below comes from the empty table
  // and not from a box that was refused or could not be read.
  PaperValues smallest;  // what the boxes would exchange
  smallest.width = 45;
  smallest.length = 55;
  controls->showPaper(smallest, "");
  dialog->firstPaper();
  dialog->nextPaper();
  dialog->registerPaper();
  dialog->copyPaper();
  dialog->deletePaper();
  EXPECT_TRUE(dialog->close());
  EXPECT_TRUE(box.shown.empty());
  EXPECT_EQ(tool.paperCount(), 0);
}

TEST_F(EditDialogTest, StoresThatFailSaySoAndTheDialogGoesOn) {
  Open(HeadForm::TwoHead, {Paper("A", 50), Paper("B", 60)});
  // From here on stores to the printer fail, while changes to the table in memory go on.
  LoseCurrentPrinter();
  controls->texts[1017] = "4";
  dialog->registerPaper();
  // The copy is added and shown although its store fails, which is why the deletion below asks
  // about the copy and not about A.
  dialog->copyPaper();
  box.answers = {Answer::Yes};
  dialog->deletePaper();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"用紙の登録に失敗しました。", "用紙の登録に失敗しました。",
                                               "ｺﾋﾟ-A　を削除します。\r\nよろしいですか？", "用紙の登録に失敗しました。"}));
  // The copy came and went in memory, so the two original papers are left.
  EXPECT_EQ(tool.paperNames(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(tool.paper(0).record.head2Density, 4);  // in memory
  dialog->firstPaper();
  EXPECT_EQ(dialog->shownIndex(), 0);
  EXPECT_FALSE(StoredValue("ZAM QV-620", "LabelData").has_value());  // nothing reached the printer
}

}  // namespace
}  // namespace qv::papers::testing
