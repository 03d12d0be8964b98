// The main window's rules without a screen: command enabling, the stored placement's text,
// the program's arguments, the object question around selections and navigation clicks.
#include <gtest/gtest.h>

#include "papers/frame_commands.h"
#include "papers/frame_selections.h"
#include "papers/tests/recording_message_box.h"
#include "papers/tool_arguments.h"
#include "papers/window_placement.h"

namespace qv::papers {
namespace {

using namespace command;

// Checks the main window's rules by plain calls, without creating a window. The command,
// placement, argument and navigation tests compare results with fixed expectations, most of them
// in tables of cases. The Selections fixture instead runs FrameSelections on a PaperTool whose
// papers exist in memory only, with an image that counts its emptyings and a message box that is
// given its answers beforehand. List and Image build the states of the two views the command tests
// start from.
FrameState List() { return FrameState{}; }
// selected is an index into the objects, and -1 means none: Image(3, 2) has the last of three
// selected.
FrameState Image(int objects = 0, int selected = -1) {
  FrameState s;
  s.imageShown = true;
  s.objectCount = objects;
  s.selectedObject = selected;
  return s;
}

TEST(FrameCommands, EnablingFollowsViewObjectsAndSelection) {
  FrameState marks = Image();
  marks.cornerMarksOn = true;
  // Index 1 of 2 is the last object, so this state also expects kSendToBack enabled and
  // kBringToFront disabled.
  FrameState text = Image(2, 1);
  text.selectedIsText = true;
  FrameState clip = Image();
  clip.clipboardHoldsObjects = true;
  // A command in neither list is not checked for that state. The stacking commands follow the
  // selected index: of three objects, index 0 can only come forward and index 2 can only go back,
  // while a single object can do neither. Corner marks alone are enough to print but not to save.
  struct Case {
    const char* what;
    FrameState state;
    std::vector<int> enabled, disabled;
  } cases[] = {
      {"list", List(), {kImport, kExport, kNewPaper, kEditPaper, kShowImageView, kHelp, kAbout, kExit}, {kNew, kOpen, kSave, kPrint, kShowPaperList, kCornerMarks, kToolLine, kPaste, kCornerMarkSettings, kUndo}},
      {"empty image", Image(), {kNew, kOpen, kShowPaperList, kEditPaper, kCornerMarks, kInsertImage, kToolEllipse, kCornerMarkSettings}, {kSave, kSaveAs, kPrint, kPrintPreview, kPrintSetup, kImport, kNewPaper, kShowImageView, kCut, kPaste, kProperties}},
      {"corner marks only", marks, {kPrint, kPrintPreview, kPrintSetup}, {kSave, kSaveAs}},
      {"objects, none selected", Image(3), {kSave, kSaveAs, kPrint}, {kCut, kCopy, kDeleteObject, kBringToFront, kSendToBack, kEnlargeFull}},
      {"first of three selected", Image(3, 0), {kCut, kCopy, kDeleteObject, kBringToFront, kEnlargeWidth, kProperties}, {kSendToBack, kEditText}},
      {"last of three selected", Image(3, 2), {kSendToBack}, {kBringToFront}},
      {"only object selected", Image(1, 0), {kCut, kEnlargeLength}, {kBringToFront, kSendToBack}},
      {"text selected", text, {kEditText, kSendToBack}, {kBringToFront}},
      {"own clipboard", clip, {kPaste}, {kCut}},
  };
  for (const Case& c : cases) {
    for (int id : c.enabled) EXPECT_TRUE(CommandEnabled(id, c.state)) << c.what << ": " << id;
    for (int id : c.disabled) EXPECT_FALSE(CommandEnabled(id, c.state)) << c.what << ": " << id;
  }
}

TEST(FrameCommands, ChecksAndPrompts) {
  FrameState s = Image();
  s.cornerMarksOn = true;
  s.paperBarShown = false;
  EXPECT_EQ(CommandChecked(kCornerMarks, s), true);
  EXPECT_EQ(CommandChecked(kTogglePaperBar, s), false);
  EXPECT_EQ(CommandChecked(kToggleStandardBar, s), true);
  // No value differs from false: this command has no check state at all, while the hidden paper
  // bar's command has one that is off.
  EXPECT_EQ(CommandChecked(kToolLine, s), std::nullopt);
  // One prompt holds a longer and a shorter text around a line feed. The status text and the tool
  // tip of a command are read separately below.
  EXPECT_EQ(CommandPrompt(kSaveAs), "作業中のﾌｧｲﾙを新しい名前で保存\n名前をつけて保存");
  EXPECT_EQ(CommandStatusText(kToggleObjectBar), "ｵﾌﾞｼﾞｪｸﾄ挿入ﾂｰﾙ ﾊﾞｰの 表示/非表示");
  EXPECT_EQ(CommandToolTip(kToggleObjectBar), "ｵﾌﾞｼﾞｪｸﾄ挿入ﾂｰﾙ ﾊﾞｰの表示切り替え");
  EXPECT_EQ(CommandToolTip(kShowImageView), "イメージ編集表示");
  // An id without a prompt gives an empty text.
  EXPECT_EQ(CommandPrompt(12345), "");
  EXPECT_EQ(FrameString(kStrIndicatorKana), "ｶﾅ");
}

TEST(WindowPos, TextFormAndItsReading) {
  // The last four numbers are the window's left, top, right and bottom; the ones before them may
  // be negative, as -8 is here.
  WindowPlacement p{2, 3, -1, -1, -8, -8, 100, 50, 1124, 818};
  EXPECT_EQ(FormatWindowPos(p), "2,3,-1,-1,-8,-8,100,50,1124,818");
  EXPECT_EQ(ParseWindowPos("2,3,-1,-1,-8,-8,100,50,1124,818"), p);
  // Refused are nine or eleven numbers, a trailing comma, a negative first number, letters, a
  // leading blank and a number too large for 32 bits. The two rectangles are refused for having no
  // extent: right 100 equals left 100, and bottom 50 equals top 50.
  for (const char* bad : {"", "2,3,-1,-1,-8,-8,100,50,1124", "2,3,-1,-1,-8,-8,100,50,1124,818,0",
                          "2,3,-1,-1,-8,-8,100,50,1124,", "-2,3,-1,-1,-8,-8,100,50,1124,818", "2,3,a,-1,-8,-8,100,50,1124,818",
                          "2,3,-1,-1,-8,-8,100,50,1124,818x", "2,3,-1,-1,-8,-8,100,50,1124,99999999999",
                          "2,3,-1,-1,-8,-8,100,50,100,818", "2,3,-1,-1,-8,-8,100,50,1124,50", " 2,3,-1,-1,-8,-8,100,50,1124,818"})
    EXPECT_EQ(ParseWindowPos(bad), std::nullopt) << bad;
}

TEST(WindowPos, StartUpShowCommandReplacesTheStoredOne) {
  std::string maximized = "2,3,-1,-1,-1,-1,10,20,810,620";
  EXPECT_EQ(PlacementToRestore(maximized, kShow)->showCommand, kShow);
  // kShowNormal leaves the stored maximized state in force, while kShow above takes its place.
  EXPECT_EQ(PlacementToRestore(maximized, kShowNormal)->showCommand, kShowMaximized);
  EXPECT_EQ(PlacementToRestore("2,3,-1,-1,-1,-1,10,20,810", kShow), std::nullopt);
}

TEST(ToolArguments, PrinterAndImageFile) {
  // commandLine is what remains for the printer name, imageFile the first argument taken as an
  // image. A /P argument without quotes gets them, because PrinterNameFromCommandLine looks for
  // the opening quote and drops the last character. The .lim ending counts in either case, but
  // needs a name before it, and a second image name stays in the command line.
  struct Case {
    std::vector<const char*> argv;
    const char* commandLine;
    const char* imageFile;
  } cases[] = {
      {{"qv620pap"}, "", ""},
      {{"qv620pap", "\"/PZAM QV-620\""}, "\"/PZAM QV-620\"", ""},
      {{"qv620pap", "/PZAM QV-620"}, "\"/PZAM QV-620\"", ""},
      {{"qv620pap", "/PZAM QV-620", "label.lim"}, "\"/PZAM QV-620\"", "label.lim"},
      {{"qv620pap", "/tmp/ラベル.LIM"}, "", "/tmp/ラベル.LIM"},
      {{"qv620pap", "a.lim", "b.lim"}, "b.lim", "a.lim"},
      {{"qv620pap", "/Pname.lim"}, "\"/Pname.lim\"", ""},  // a printer may be named so
      {{"qv620pap", ".lim"}, ".lim", ""},
  };
  for (const Case& c : cases) {
    ToolArguments parsed = ParseToolArguments(static_cast<int>(c.argv.size()), c.argv.data());
    EXPECT_EQ(parsed.commandLine, c.commandLine);
    EXPECT_EQ(parsed.imageFile, c.imageFile);
  }
}

// Counts each call of empty, even on an image without objects, so a test can tell an emptying from
// nothing having happened.
class CountingImage : public LabelImage {
 public:
  bool hasObjects() const override { return objects > 0; }
  void empty() override {
    objects = 0;
    ++emptied;
  }
  int objects = 0;
  int emptied = 0;
};

class Selections : public ::testing::Test {
 protected:
  Selections() {
    // Four papers with paper 1 current, so that tests can move to another index and back.
    // replacePapers stores nothing, so no printer is needed.
    std::vector<Paper> papers(4);
    for (int i = 0; i < 4; ++i) papers[i].name = "paper" + std::to_string(i);
    tool.replacePapers(papers, 1);
  }
  // The order of these members matters: the tool keeps a reference to box, and selections is built
  // from the tool and the image.
  testing::RecordingMessageBox box;
  PaperTool tool{box};
  CountingImage image;
  FrameSelections selections{tool, image};
};

TEST_F(Selections, SameValueAsksNothing) {
  // With objects present a real change would bring up the question, so the empty log at the end
  // shows that none was asked.
  image.objects = 2;
  EXPECT_EQ(selections.changePaper(1), Change::None);
  EXPECT_EQ(selections.changeOrientation(1), Change::None);
  EXPECT_EQ(selections.changePrinter(tool.currentPrinter()), Change::None);
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(Selections, ObjectQuestionDecides) {
  image.objects = 2;
  // The two No answers refuse the paper and the orientation, and the first Yes lets paper 3
  // through and empties the image. The last Yes is left over, which is why three questions are
  // expected and not four.
  box.answers = {Answer::No, Answer::No, Answer::Yes, Answer::Yes};
  EXPECT_EQ(selections.changePaper(3), Change::Refused);
  EXPECT_EQ(selections.changeOrientation(2), Change::Refused);
  EXPECT_EQ(tool.currentPaper(), 1);
  EXPECT_EQ(tool.orientation(), 1);
  EXPECT_EQ(image.objects, 2);
  EXPECT_EQ(selections.changePaper(3), Change::Done);
  EXPECT_EQ(tool.currentPaper(), 3);
  EXPECT_EQ(image.emptied, 1);
  EXPECT_EQ(selections.changeOrientation(2), Change::Done);  // nothing left to ask about
  EXPECT_EQ(tool.orientation(), 2);
  ASSERT_EQ(box.shown.size(), 3u);
  EXPECT_EQ(box.shown[0].caption, "オブジェクトの削除");
  EXPECT_EQ(box.shown[0].text, "登録されたオブジェクトはすべて削除されます。\r\nよろしいですか？");
  EXPECT_EQ(selections.changePaper(9), Change::Refused);  // no such paper
}

TEST_F(Selections, NewPaperEmptiesTheImageOrKeepsThePaper) {
  // The argument is the paper that was current before; it still is, so no paper was added.
  selections.afterNewPaper(1);  // nothing added
  EXPECT_EQ(image.emptied, 0);
  tool.setCurrentPaper(3);
  selections.afterNewPaper(1);  // added, no objects: emptied without a question
  EXPECT_EQ(image.emptied, 1);
  EXPECT_TRUE(box.shown.empty());
  image.objects = 1;
  box.answers = {Answer::No};
  // Paper 3 is current and the answer is No: the selection returns to paper 1 and the object
  // stays.
  selections.afterNewPaper(1);
  EXPECT_EQ(tool.currentPaper(), 1);
  EXPECT_EQ(image.objects, 1);
  EXPECT_EQ(box.shown.size(), 1u);
}

TEST(Navigation, ClicksByFolderAndItem) {
  // wParam tells the kind of click, and only 1 leads to an action here. In folder 1 the item picks
  // the action; item 3 prints only when the image is shown and printable, and item 4 does nothing.
  struct Case {
    long long wParam, item;
    int folder;
    bool imageShown, printable;
    NavigationAction action;
  } cases[] = {
      {1, 1, 0, false, false, NavigationAction::ChangePrinter},
      {2, 1, 0, false, false, NavigationAction::Nothing},  // a folder change, renaming, dragging
      {1, 0, 1, true, false, NavigationAction::ShowPaperList},
      {1, 1, 1, false, false, NavigationAction::ShowImageView},
      {1, 2, 1, false, false, NavigationAction::EditPaper},
      {1, 3, 1, false, true, NavigationAction::Nothing},
      {1, 3, 1, true, false, NavigationAction::Nothing},
      {1, 3, 1, true, true, NavigationAction::Print},
      {1, 4, 1, true, true, NavigationAction::Nothing},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NavigationClick(c.wParam, c.item, c.folder, c.imageShown, c.printable), c.action)
        << c.wParam << " " << c.item << " " << c.folder;
}

}  // namespace
}  // namespace qv::papers
