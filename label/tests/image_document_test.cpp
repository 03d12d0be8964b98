// The image document: opening and saving label files against the tool's papers, and the object
// operations of the editor.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <functional>

#include "platform/testing/temp_store.h"
#include "label/editing/image_view_state.h"
#include "label/image_document.h"
#include "label/tests/hand_bytes.h"

namespace qv::image {
namespace {

using namespace qv::image::testing;

class RecordingBox : public papers::MessageBox {
 public:
  struct Shown {
    std::string caption, text;
    papers::Icon icon;
  };
  std::vector<Shown> shown;
  papers::Answer show(const std::string& caption, const std::string& text, papers::Buttons,
                      papers::Icon icon) override {
    shown.push_back({caption, text, icon});
    return papers::Answer::Ok;
  }
};

class RecordingHost : public DocumentHost {
 public:
  std::vector<std::string> calls;
  void showImageViewForLoad(bool on) override { calls.push_back(on ? "show" : "restore"); }
  void paperSelected() override { calls.push_back("paper"); }
  void orientationChanged() override { calls.push_back("orientation"); }
};

PaperRecord Paper(std::int32_t width, std::int32_t length) {
  PaperRecord paper{};
  paper.recordSize = 160;
  paper.width = width;
  paper.length = length;
  paper.topMargin = 1;
  paper.leftMargin = 2;
  return paper;
}

class DocumentTest : public ::testing::Test {
 protected:
  DocumentTest() : tool(box), document(tool, box) {
    tool.replacePapers({{Paper(100000, 50000), "Label A"}, {Paper(54000, 86000), kCardName}, {Paper(60000, 80000), "Label B"}});
    tool.setOrientation(1);
    document.setHost(&host);
  }
  std::string write(const Bytes& bytes, const std::string& name = "label.lim") {
    const auto path = dir.path() / name;
    WriteFile(path, bytes);
    return path.string();
  }
  void setCornerMarkMethod(int method) {
    CornerMarks marks = document.cornerMarks();
    marks.method = method;
    document.setCornerMarks(marks);
  }
  void expectEmptied() {
    EXPECT_EQ(document.count(), 0);
    EXPECT_FALSE(document.cornerMarks().enabled);
    EXPECT_EQ(state.selection, -1);
    EXPECT_FALSE(document.modified());
  }

  qv::testing::TempDir dir;
  RecordingBox box;
  papers::PaperTool tool;
  CQV620PAPDoc document;
  ImageViewState state{document};
  RecordingHost host;
};

Bytes TextAndRectangle(const std::string& version) {
  Bytes file = LimHeader(version, 2);
  Add(file, TextRecord(4));
  Add(file, {0x82, 0x60, 0x82, 0x61});
  Add(file, RectangleRecord());
  return file;
}

TEST_F(DocumentTest, OpenTakesPaperOrientationAndCornerMarksFromAVersion11File) {
  document.setModified(true);
  ASSERT_EQ(document.open(write(TextAndRectangle("Version 1.1"))), OpenResult::Loaded);
  EXPECT_TRUE(box.shown.empty());
  EXPECT_EQ(document.count(), 2);
  EXPECT_EQ(document.object(0).text, "\x82\x60\x82\x61");
  EXPECT_EQ(tool.currentPaper(), 1);
  EXPECT_EQ(tool.orientation(), 2);
  EXPECT_EQ(document.fileOrientation, 2);
  EXPECT_TRUE(document.cornerMarks().enabled);
  EXPECT_EQ(document.cornerMarks().method, kEdgeRectangle);
  EXPECT_FLOAT_EQ(document.cornerMarks().verticalWidth, 0.2f);
  EXPECT_FLOAT_EQ(document.cornerMarks().verticalLength, 8);
  EXPECT_FALSE(document.recomputePositions());
  EXPECT_FALSE(document.modified());
  EXPECT_EQ(host.calls, (std::vector<std::string>{"show", "paper", "orientation", "restore"}));
}

TEST_F(DocumentTest, AVersion10FileKeepsTheOrientationAndRecomputesPositions) {
  ASSERT_EQ(document.open(write(TextAndRectangle("Version 1.0"))), OpenResult::Loaded);
  EXPECT_EQ(tool.orientation(), 1);
  EXPECT_TRUE(document.recomputePositions());
}

TEST_F(DocumentTest, RefusedFilesShowTheirMessageAndEmptyTheImage) {
  struct Case {
    const char* what;
    Bytes bytes;
    OpenResult result;
    const char* text;  // empty: no message
  };
  Bytes badSignature = TextAndRectangle("Version 1.1");
  badSignature[0] = 'X';
  Bytes unknownPaper = TextAndRectangle("Version 1.1");
  Put(unknownPaper, 34, {'N', 'o', 'n', 'e'});
  Bytes otherSize = TextAndRectangle("Version 1.1");
  Put(otherSize, 68, {0xf1});  // 54001 µm
  Bytes cut = TextAndRectangle("Version 1.1");
  cut.resize(cut.size() - 1);
  Bytes missingBitmap = LimHeader("Version 1.1", 1);
  Add(missingBitmap, ImageRecord((dir.path() / "gone.bmp").string()));
  const Case cases[] = {
      {"signature", badSignature, OpenResult::Unusable, "指定されたファイルは使用できません！"},
      {"too short for a header", Bytes(50, 'Z'), OpenResult::Unusable, "指定されたファイルは使用できません！"},
      {"unknown paper", unknownPaper, OpenResult::NoPaper, "用紙がありません。"},
      {"size changed", otherSize, OpenResult::SizeChanged, "用紙のサイズが変更されています。"},
      {"cut object", cut, OpenResult::Damaged, ""},
      {"missing bitmap", missingBitmap, OpenResult::Damaged, ""},
  };
  for (const Case& c : cases) {
    document.setCornerMarks(CornerMarks{true, kCrossMarks, 1, 2, 3, 4, 5, 6});
    document.addRecord(DrawingObject{});
    state.selection = 0;
    document.setModified(true);
    box.shown.clear();
    tool.setCurrentPaper(0);
    tool.setOrientation(1);
    EXPECT_EQ(document.open(write(c.bytes)), c.result) << c.what;
    if (*c.text) {
      ASSERT_EQ(box.shown.size(), 1u) << c.what;
      EXPECT_EQ(box.shown[0].text, c.text);
      EXPECT_EQ(box.shown[0].caption, "用紙設定ツール");
      EXPECT_EQ(box.shown[0].icon, c.result == OpenResult::Unusable ? papers::Icon::Stop : papers::Icon::Warning);
    } else {
      EXPECT_TRUE(box.shown.empty()) << c.what;
    }
    expectEmptied();
    // The dimensions, the method and the tool's paper stay as they were.
    EXPECT_EQ(document.cornerMarks(), (CornerMarks{false, kCrossMarks, 1, 2, 3, 4, 5, 6})) << c.what;
    EXPECT_EQ(tool.currentPaper(), 0) << c.what;
    EXPECT_EQ(tool.orientation(), 1) << c.what;
  }
  // A file that cannot be opened leaves the document alone: the caller says so.
  document.addRecord(DrawingObject{});
  EXPECT_EQ(document.open((dir.path() / "nothing.lim").string()), OpenResult::CannotOpen);
  EXPECT_EQ(document.count(), 1);
}

TEST_F(DocumentTest, OnlyTheFirstPaperOfTheNameCounts) {
  tool.replacePapers({{Paper(100000, 50000), "Label A"}, {Paper(54000, 80000), kCardName}, {Paper(54000, 86000), kCardName}});
  EXPECT_EQ(document.open(write(TextAndRectangle("Version 1.1"))), OpenResult::SizeChanged);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].text, "用紙のサイズが変更されています。");
}

TEST_F(DocumentTest, APaperNameMustMatchExactly) {
  tool.replacePapers({{Paper(54000, 86000), kCardName + "X"}, {Paper(54000, 86000), "\x83\x4a\x81\x5b"}});
  EXPECT_EQ(document.open(write(TextAndRectangle("Version 1.1"))), OpenResult::NoPaper);
}

TEST_F(DocumentTest, CornerMarkValueZeroLeavesTheMethodOneSetsCrosses) {
  Bytes off = TextAndRectangle("Version 1.1");
  Put(off, 78, {0});
  setCornerMarkMethod(kCrossMarks);
  ASSERT_EQ(document.open(write(off)), OpenResult::Loaded);
  EXPECT_FALSE(document.cornerMarks().enabled);
  EXPECT_EQ(document.cornerMarks().method, kCrossMarks);
  Bytes crosses = TextAndRectangle("Version 1.1");
  Put(crosses, 78, {1});
  setCornerMarkMethod(kEdgeRectangle);
  ASSERT_EQ(document.open(write(crosses)), OpenResult::Loaded);
  EXPECT_TRUE(document.cornerMarks().enabled);
  EXPECT_EQ(document.cornerMarks().method, kCrossMarks);
}

TEST_F(DocumentTest, ImageObjectsReadTheirBitmapFiles) {
  const auto bitmap = dir.path() / "logo.bmp";
  WriteFile(bitmap, TwoByTwoBitmap());
  Bytes file = LimHeader("Version 1.1", 1);
  Add(file, ImageRecord(bitmap.string()));
  ASSERT_EQ(document.open(write(file)), OpenResult::Loaded);
  EXPECT_EQ(document.object(0).bitmap.size(), 56u);  // 70 − 14
  EXPECT_EQ(document.object(0).record.bitsOffset(), 48);
}

TEST_F(DocumentTest, SaveWritesVersion11OfTheCurrentPaperAndReopensIdentical) {
  const std::string path = write(TextAndRectangle("Version 1.0"));
  ASSERT_EQ(document.open(path), OpenResult::Loaded);
  tool.setOrientation(2);
  document.setModified(true);
  ASSERT_TRUE(document.save(path));
  EXPECT_FALSE(document.modified());
  EXPECT_EQ(ReadFile(path), TextAndRectangle("Version 1.1"));
  const auto before = document.objects();
  ASSERT_EQ(document.open(path), OpenResult::Loaded);
  ASSERT_EQ(document.count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(document.object(i).record, before[static_cast<std::size_t>(i)].record);
    EXPECT_EQ(document.object(i).text, before[static_cast<std::size_t>(i)].text);
  }
}

TEST_F(DocumentTest, AFailedSaveKeepsTheOldFileAndTheModifiedFlag) {
  const std::string path = write(TextAndRectangle("Version 1.1"));
  ASSERT_EQ(document.open(path), OpenResult::Loaded);
  document.addRecord(document.object(1));
  document.setModified(true);
  // A disk that fills up after 200 bytes of the new file.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 200;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = document.save(path);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(document.modified());
  EXPECT_EQ(ReadFile(path), TextAndRectangle("Version 1.1"));
  EXPECT_FALSE(document.save((dir.path() / "no-such-folder" / "x.lim").string()));
  EXPECT_TRUE(document.modified());
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(DocumentTest, NewEmptiesButKeepsDimensionsMethodAndDefaults) {
  document.setCornerMarks(CornerMarks{true, kCrossMarks, 1, 2, 3, 4, 5, 6});
  state.defaults.penWidth = 2.5f;
  document.addRecord(DrawingObject{});
  document.setModified(true);
  document.newDocument();
  expectEmptied();
  EXPECT_EQ(document.cornerMarks(), (CornerMarks{false, kCrossMarks, 1, 2, 3, 4, 5, 6}));
  EXPECT_FLOAT_EQ(state.defaults.penWidth, 2.5f);
}

class ObjectCommandsTest : public DocumentTest {
 protected:
  ObjectCommandsTest() {
    tool.setCurrentPaper(1);  // 54 × 86 mm
    state.setClientRect({0, 0, 800, 600});
    state.updateZoom(96, 96);
  }
  // The object a press with the tool starts, before the drag adds it to the document.
  const ObjectRecord& create(Tool kind, Point p) {
    state.setTool(kind);
    EXPECT_TRUE(state.createObject(p));
    return state.created->record;
  }
};

TEST_F(ObjectCommandsTest, CreationCopiesTheDefaultsOfItsKind) {
  state.defaults.penWidth = 3;  // replaced: the defaults take their first values now
  const ObjectRecord& l = create(Tool::Line, {220, 15});
  EXPECT_TRUE(state.defaultsInitialised);
  EXPECT_TRUE(state.created.has_value());
  EXPECT_EQ(state.selection, -1);
  EXPECT_EQ(l.kind(), ObjectKind::Line);
  EXPECT_FLOAT_EQ(l.penWidth(), 0.1f);
  EXPECT_EQ(l.pen(), (Pen{kPenSolid, 1, 0, 0}));
  EXPECT_EQ(l.viewRect(), (Rect{220, 15, 220, 15}));
  EXPECT_EQ(l.position(), (Rect{0, 0, 0, 0}));
  EXPECT_EQ(l.brush(), (Brush{0, 0, 0}));  // lines take no fill: the bytes stay zero

  state.defaults.cornerWidth = 7;
  state.defaults.filled = 1;
  const ObjectRecord& r = create(Tool::RoundRectangle, {300, 100});
  EXPECT_EQ(r.kind(), ObjectKind::RoundRectangle);
  EXPECT_EQ(r.cornerWidth(), 7);
  EXPECT_EQ(r.cornerHeight(), 5);
  EXPECT_EQ(r.flag(), 1);
  EXPECT_EQ(r.brush(), (Brush{0, 0xffffff, 0}));

  const ObjectRecord& t = create(Tool::Text, {300, 100});
  EXPECT_EQ(t.kind(), ObjectKind::Text);
  EXPECT_EQ(t.font(), DefaultFont());
  EXPECT_EQ(t.textLength(), 0);
  state.setTool(Tool::None);
  EXPECT_FALSE(state.createObject({1, 1}));
}

TEST_F(ObjectCommandsTest, FrontBackAndDelete) {
  for (std::int32_t i = 0; i < 3; ++i) {
    DrawingObject o;
    o.record.setKind(ObjectKind::Rectangle);
    o.record.setFlag(i);
    document.addRecord(o);
  }
  const auto order = [&] {
    std::vector<int> flags;
    for (const DrawingObject& o : document.objects()) flags.push_back(o.record.flag());
    return flags;
  };
  state.selection = 0;
  state.bringToFront();
  EXPECT_EQ(order(), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(state.selection, -1);
  EXPECT_TRUE(document.modified());
  state.selection = 2;
  state.sendToBack();
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2}));
  document.setModified(false);
  state.selection = 2;
  state.bringToFront();  // already on top
  EXPECT_FALSE(document.modified());
  state.selection = 1;
  state.deleteSelected();
  EXPECT_EQ(order(), (std::vector<int>{0, 2}));
  EXPECT_EQ(state.selection, -1);
  EXPECT_TRUE(document.modified());
}

TEST_F(ObjectCommandsTest, FullWidthKeepsTheTopAndBottomPositions) {
  DrawingObject line;
  line.record.setKind(ObjectKind::Line);
  line.record.setPenWidth(1.0f);
  line.record.setPosition({100, 123, 200, 457});
  document.addRecord(line);
  state.viewFromPosition(0);
  state.selection = 0;
  const std::int32_t a = state.halfPenWidth(0);
  EXPECT_EQ(a, 3);  // (96 × 1.73529 × 0.03937 × 1 + 0.5 → 7) ÷ 2
  state.enlarge(Enlarge::Width);
  const ObjectRecord& r = document.object(0).record;
  EXPECT_EQ(r.viewRect().left, 223);
  EXPECT_EQ(r.viewRect().right, 571);
  EXPECT_EQ(r.position().top, 123);
  EXPECT_EQ(r.position().bottom, 457);
  // 3 pixels into the page: ÷ 1.73529 + 0.5 → 2 screen pixels, ÷ 3.77953 × 10 → 5; 351 → 534.
  EXPECT_EQ(r.position().left, 5);
  EXPECT_EQ(r.position().right, 534);
  EXPECT_EQ(state.selectionFrame, r.viewRect().grown(3));
  EXPECT_TRUE(document.modified());
}

TEST_F(ObjectCommandsTest, InsertedImageIsCentredAndSelected) {
  const auto bitmap = dir.path() / "two.bmp";
  WriteFile(bitmap, TwoByTwoBitmap());
  ASSERT_TRUE(state.insertImage(bitmap.string()));
  ASSERT_EQ(document.count(), 1);
  // 1275 × 2031 dots: x0 = 636, y0 = 1014; × 0.42337 → 269.26, 429.3, 270.1, 430.2.
  EXPECT_EQ(document.object(0).record.position(), (Rect{269, 429, 270, 430}));
  EXPECT_EQ(state.selection, 0);
  EXPECT_EQ(state.selectionFrame, document.object(0).record.viewRect());
  EXPECT_TRUE(document.modified());
  EXPECT_FALSE(state.insertImage((dir.path() / "none.bmp").string()));
  EXPECT_EQ(document.count(), 1);
}

TEST_F(ObjectCommandsTest, PropertiesOkCopiesTheSelectedAttributes) {
  DrawingObject ellipse;
  ellipse.record.setKind(ObjectKind::Ellipse);
  ellipse.record.setPen({kPenDot, 1, 0, 0x123456});
  ellipse.record.setPenWidth(0.1f);
  ellipse.record.setFlag(1);
  ellipse.record.setBrush({0, 0xabcdef, 0});
  document.addRecord(ellipse);
  state.selection = 0;
  const ObjectDefaults before = state.defaults;
  state.copyAttributesToDefaults();
  EXPECT_EQ(state.defaults.pen, (Pen{kPenDot, 1, 0, 0x123456}));
  EXPECT_EQ(state.defaults.filled, 1);
  EXPECT_EQ(state.defaults.brush.colour, 0xabcdefu);
  EXPECT_EQ(state.defaults.font, before.font);  // not an ellipse's
  EXPECT_TRUE(document.modified());
}

TEST_F(ObjectCommandsTest, FirstCreationAfterPropertiesOkKeepsTheChosenAttributes) {
  // An object opened from a file or pasted, given a fill with OK before anything was drawn.
  DrawingObject ellipse;
  ellipse.record.setKind(ObjectKind::Ellipse);
  ellipse.record.setPen({kPenDash, 1, 0, 0x0000ff});
  ellipse.record.setPenWidth(0.1f);
  ellipse.record.setFlag(1);
  ellipse.record.setBrush({0, 0xff0000, 0});
  document.addRecord(ellipse);
  state.selection = 0;
  state.copyAttributesToDefaults();
  const ObjectRecord& r = create(Tool::Rectangle, {300, 100});
  EXPECT_EQ(r.pen(), (Pen{kPenDash, 1, 0, 0x0000ff}));
  EXPECT_EQ(r.flag(), 1);
  EXPECT_EQ(r.brush(), (Brush{0, 0xff0000, 0}));
  const ObjectRecord& t = create(Tool::Text, {300, 200});
  EXPECT_EQ(t.font(), DefaultFont());  // what the ellipse has not got keeps its first value
}

// Hears the steps that pass the document's edit gate.
class CountingObserver : public DocumentObserver {
 public:
  std::vector<EditKind> heard;
  void documentEdited(EditKind kind) override { heard.push_back(kind); }
};

class EditGateTest : public ObjectCommandsTest {
 protected:
  // Two rectangles and a text, laid out, the second rectangle selected.
  void setUpImage() {
    document.newDocument();
    for (ObjectKind kind : {ObjectKind::Rectangle, ObjectKind::Rectangle, ObjectKind::Text}) {
      DrawingObject object;
      object.record.setKind(kind);
      object.record.setPosition({100, 100, 300, 250});
      document.addRecord(object);
      state.viewFromPosition(document.count() - 1);
    }
    state.selection = 1;
    state.resetFrame();
  }
  // The steps the observers hear while change runs.
  std::vector<EditKind> stepsOf(const std::function<void()>& change) {
    CountingObserver observer;
    document.addObserver(&observer);
    change();
    document.removeObserver(&observer);
    return observer.heard;
  }
};

TEST_F(EditGateTest, EveryKindOfEditPassesTheGateOnceAndSetsTheModifiedFlagByItsKind) {
  enum class Flag { Set,
                    Kept,
                    Cleared };
  const auto bitmap = dir.path() / "two.bmp";
  WriteFile(bitmap, TwoByTwoBitmap());
  const std::string file = write(TextAndRectangle("Version 1.1"));
  Bytes unusable = TextAndRectangle("Version 1.1");
  unusable[0] = 'X';
  const std::string refused = write(unusable, "refused.lim");
  const auto moved = [&] {
    Rect frame = state.selectionFrame;
    frame.left += 10;
    frame.right += 10;
    return frame;
  };
  struct Case {
    const char* what;
    std::function<void()> edit;
    EditKind kind;
    Flag modified;
  };
  const std::vector<Case> cases = {
      {"add", [&] { document.addRecord(document.object(0)); }, EditKind::Add, Flag::Set},
      {"create",
       [&] {
         state.setTool(Tool::Ellipse);
         state.createObject({250, 100});
         state.dragCreatedTo({280, 130});
         state.finishCreation({300, 150});
       },
       EditKind::Create, Flag::Set},
      {"insert image", [&] { state.insertImage(bitmap.string()); }, EditKind::InsertImage, Flag::Set},
      {"paste", [&] { state.paste(document.object(0)); }, EditKind::Paste, Flag::Set},
      {"delete", [&] { state.deleteSelected(); }, EditKind::Delete, Flag::Set},
      {"cut", [&] { state.cutSelected(); }, EditKind::Cut, Flag::Set},
      {"bring to front", [&] { state.bringToFront(); }, EditKind::Reorder, Flag::Set},
      {"send to back", [&] { state.sendToBack(); }, EditKind::Reorder, Flag::Set},
      {"replace a record", [&] { document.replaceRecord(0, document.object(1).record); }, EditKind::Change, Flag::Set},
      {"frame moved at a repaint",
       [&] {
         state.selectionFrame = moved();
         state.syncSelectedWithFrame();
       },
       EditKind::Move, Flag::Set},
      {"frame dragged", [&] { state.frameMovedTo(moved()); }, EditKind::Move, Flag::Set},
      {"enlarge", [&] { state.enlarge(Enlarge::Full); }, EditKind::Enlarge, Flag::Set},
      {"property sheet applying two pages",
       [&] {
         CQV620PAPDoc::Edit sheet(document, EditKind::Properties);
         ObjectRecord record = document.object(1).record;
         record.setFlag(1);
         document.replaceRecord(1, record);
         record.setBrush({0, 0x123456, 0});
         document.replaceRecord(1, record);
       },
       EditKind::Properties, Flag::Set},
      {"property sheet OK", [&] { state.copyAttributesToDefaults(); }, EditKind::Properties, Flag::Set},
      {"text editor", [&] { document.setText(2, "AB"); }, EditKind::Text, Flag::Kept},
      {"toggle corner marks", [&] { document.toggleCornerMarks(); }, EditKind::CornerMarks, Flag::Kept},
      {"corner mark settings", [&] { document.setCornerMarks(CornerMarks{false, kEdgeRectangle, 1, 2, 3, 4, 5, 6}); },
       EditKind::CornerMarks, Flag::Kept},
      {"new", [&] { document.newDocument(); }, EditKind::New, Flag::Cleared},
      {"open", [&] { document.open(file); }, EditKind::Open, Flag::Cleared},
      {"open refused", [&] { document.open(refused); }, EditKind::Open, Flag::Cleared},
  };
  for (const Case& c : cases) {
    setUpImage();
    document.setModified(c.modified == Flag::Cleared);
    EXPECT_EQ(stepsOf(c.edit), std::vector<EditKind>{c.kind}) << c.what;
    EXPECT_EQ(document.modified(), c.modified == Flag::Set) << c.what;
  }
}

TEST_F(EditGateTest, StepsJoinTheOneOpenAndAStepThatChangedNothingLeavesNoTrace) {
  setUpImage();
  document.setModified(false);
  // A new text with what the editor gives it: one step of the outermost kind.
  EXPECT_EQ(stepsOf([&] {
              CQV620PAPDoc::Edit gesture(document, EditKind::Create);
              state.setTool(Tool::Text);
              state.createObject({250, 100});
              const int added = state.finishCreation({300, 150});
              document.setText(added, "AB");
            }),
            std::vector<EditKind>{EditKind::Create});
  EXPECT_TRUE(document.modified());
  EXPECT_EQ(document.object(3).text, "AB");

  document.setModified(false);
  const std::vector<std::function<void()>> nothing = {
      [&] {  // a drag without size
        state.setTool(Tool::Rectangle);
        state.createObject({250, 100});
        state.finishCreation({250, 100});
      },
      [&] {  // the property sheet cancelled before anything was applied
        CQV620PAPDoc::Edit sheet(document, EditKind::Properties);
      },
      [&] {  // the frame already round the object
        state.selection = 1;
        state.resetFrame();
        state.syncSelectedWithFrame();
      },
      [&] {
        state.selection = document.count() - 1;
        state.bringToFront();  // already on top
      },
      [&] {  // nothing selected
        state.selection = -1;
        state.deleteSelected();
      },
  };
  for (const auto& change : nothing) EXPECT_TRUE(stepsOf(change).empty());
  EXPECT_FALSE(document.modified());
  EXPECT_EQ(document.count(), 4);
}

}  // namespace
}  // namespace qv::image
