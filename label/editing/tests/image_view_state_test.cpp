// The edit view's state without a screen: creating objects with the defaults, the object
// commands on the selection, and every kind of edit passing the document's gate once.
#include "label/editing/image_view_state.h"

#include <gtest/gtest.h>

#include <functional>

#include "label/image_document.h"
#include "label/tests/hand_bytes.h"
#include "papers/tests/recording_message_box.h"
#include "platform/testing/temp_store.h"

namespace qv::image {
namespace {

using namespace qv::image::testing;

// Runs the edit view's state and a real document together without a window. The fixtures build on
// each other: ViewStateTest supplies papers, a message box and a temporary directory,
// ObjectCommandsTest picks a paper and fixes the client area and zoom, and EditGateTest adds a
// small image and listens to the document. The first tests check records and defaults after single
// commands. The gate tests then check which steps the document reports and what becomes of its
// modified flag.
Bytes OneRectangle() {
  Bytes file = LimHeader("Version 1.1", 1);
  Add(file, RectangleRecord());
  return file;
}

// The 54 × 86 mm card, portrait, the second of the tool's papers.
class ViewStateTest : public ::testing::Test {
 protected:
  ViewStateTest() : tool(box), document(tool, box) {
    PaperRecord card{};
    card.recordSize = 160;
    // In thousandths of a millimetre: 54000 is 54 mm.
    card.width = 54000;
    card.length = 86000;
    PaperRecord other = card;
    other.length = 50000;
    // The card goes second, so index 1 selects it.
    tool.replacePapers({{other, "Label A"}, {card, kCardName}});
    tool.setOrientation(1);
  }
  std::string fileWith(const Bytes& bytes, const std::string& name) {
    WriteFile(dir.path() / name, bytes);
    return (dir.path() / name).string();
  }

  qv::testing::TempDir dir;
  // The order of these members matters: they are built from top to bottom, tool from box, document
  // from both and state from document, and destroyed in reverse.
  papers::testing::RecordingMessageBox box;
  papers::PaperTool tool;
  CQV620PAPDoc document;
  ImageViewState state{document};
};

class ObjectCommandsTest : public ViewStateTest {
 protected:
  ObjectCommandsTest() {
    tool.setCurrentPaper(1);  // 54 × 86 mm
    // The pixel values expected in the full-width test hold only for this client area, 96 dpi and
    // the card chosen above.
    state.setClientRect({0, 0, 800, 600});
    state.updateZoom(96, 96);
  }
  // A filled ellipse, added and selected as if opened from a file or pasted.
  void addSelectedEllipse(const Pen& pen, std::uint32_t fill) {
    DrawingObject ellipse;
    ellipse.record.setKind(ObjectKind::Ellipse);
    ellipse.record.setPen(pen);
    ellipse.record.setPenWidth(0.1f);
    ellipse.record.setFlag(1);
    ellipse.record.setBrush({0, fill, 0});
    document.addRecord(ellipse);
    // Index 0 is the new ellipse only because the callers start with an empty document.
    state.selection = 0;
  }
  // The object a press with the tool starts, before the drag adds it to the document.
  const ObjectRecord& create(Tool kind, Point p) {
    state.setTool(kind);
    EXPECT_TRUE(state.createObject(p));
    // The reference points into state.created, so it is good only until the next create; the tests
    // finish with one record before they start another.
    return state.created->record;
  }
};

TEST_F(ObjectCommandsTest, CreationCopiesTheDefaultsOfItsKind) {
  state.defaults.penWidth = 3;  // replaced: the defaults take their first values now
  const ObjectRecord& l = create(Tool::Line, {220, 15});
  EXPECT_TRUE(state.defaultsInitialised);
  EXPECT_TRUE(state.created.has_value());
  // The object being drawn is not in the document yet, so there is no index to select.
  EXPECT_EQ(state.selection, -1);
  EXPECT_EQ(l.kind(), ObjectKind::Line);
  EXPECT_FLOAT_EQ(l.penWidth(), 0.1f);
  EXPECT_EQ(l.pen(), (Pen{kPenSolid, 1, 0, 0}));
  // An empty rectangle at the press point; the drag gives it its size.
  EXPECT_EQ(l.viewRect(), (Rect{220, 15, 220, 15}));
  EXPECT_EQ(l.position(), (Rect{0, 0, 0, 0}));
  EXPECT_EQ(l.brush(), (Brush{0, 0, 0}));  // lines take no fill: the bytes stay zero

  // The defaults have been initialised by now, so these changes last, unlike the pen width set at
  // the start.
  state.defaults.cornerWidth = 7;
  state.defaults.filled = 1;
  const ObjectRecord& r = create(Tool::RoundRectangle, {300, 100});
  EXPECT_EQ(r.kind(), ObjectKind::RoundRectangle);
  EXPECT_EQ(r.cornerWidth(), 7);
  // Only the corner width was changed, so the height keeps its first value.
  EXPECT_EQ(r.cornerHeight(), 5);
  EXPECT_EQ(r.flag(), 1);
  EXPECT_EQ(r.brush(), (Brush{0, 0xffffff, 0}));

  const ObjectRecord& t = create(Tool::Text, {300, 100});
  EXPECT_EQ(t.kind(), ObjectKind::Text);
  EXPECT_EQ(t.font(), DefaultFont());
  EXPECT_EQ(t.textLength(), 0);
  state.setTool(Tool::None);
  // With no tool chosen, a press starts nothing.
  EXPECT_FALSE(state.createObject({1, 1}));
}

TEST_F(ObjectCommandsTest, FrontBackAndDelete) {
  for (std::int32_t i = 0; i < 3; ++i) {
    DrawingObject o;
    o.record.setKind(ObjectKind::Rectangle);
    // The flag serves as a name tag here: it travels with the record and shows where each object
    // ends up.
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
  // The front is the end of the list: moving index 0 there turns 0, 1, 2 into 1, 2, 0.
  EXPECT_EQ(order(), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(state.selection, -1);
  EXPECT_TRUE(document.modified());
  // The move cleared the selection, so it is set again; index 2 is now the object tagged 0.
  state.selection = 2;
  state.sendToBack();
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2}));
  // Cleared so that the next check shows whether a move without effect sets it.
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
  // One view pixel is about 1.5 position units here (10 ÷ 3.77953 ÷ 1.73529), so converting 123
  // and 457 to pixels and back could shift them.
  line.record.setPosition({100, 123, 200, 457});
  document.addRecord(line);
  state.viewFromPosition(0);
  state.selection = 0;
  const std::int32_t a = state.halfPenWidth(0);
  EXPECT_EQ(a, 3);  // (96 × 1.73529 × 0.03937 × 1 + 0.5 → 7) ÷ 2
  state.enlarge(Enlarge::Width);
  const ObjectRecord& r = document.object(0).record;
  // The page starts at pixel 220: 223 − 220 = 3 and 571 − 220 = 351 are the distances converted to
  // positions below.
  EXPECT_EQ(r.viewRect().left, 223);
  EXPECT_EQ(r.viewRect().right, 571);
  EXPECT_EQ(r.position().top, 123);
  EXPECT_EQ(r.position().bottom, 457);
  // 3 pixels into the page: ÷ 1.73529 + 0.5 → 2 screen pixels, ÷ 3.77953 × 10 → 5; 351 → 534.
  EXPECT_EQ(r.position().left, 5);
  EXPECT_EQ(r.position().right, 534);
  // Half the pen width is added on each side, so the frame runs from 220 to 574, the full width of
  // the page.
  EXPECT_EQ(state.selectionFrame, r.viewRect().grown(3));
  EXPECT_TRUE(document.modified());
}

TEST_F(ObjectCommandsTest, InsertedImageIsCentredAndSelected) {
  const auto bitmap = dir.path() / "two.bmp";
  WriteFile(bitmap, TwoByTwoBitmap());
  // Centring two dots rounds down: (1275 − 2) ÷ 2 gives 636 and (2031 − 2) ÷ 2 gives 1014. The far
  // edges lie two dots further, at 638 and 1016.
  ASSERT_TRUE(state.insertImage(bitmap.string()));
  ASSERT_EQ(document.count(), 1);
  // 1275 × 2031 dots: x0 = 636, y0 = 1014; × 0.42337 → 269.26, 429.3, 270.1, 430.2.
  EXPECT_EQ(document.object(0).record.position(), (Rect{269, 429, 270, 430}));
  EXPECT_EQ(state.selection, 0);
  EXPECT_EQ(state.selectionFrame, document.object(0).record.viewRect());
  EXPECT_TRUE(document.modified());
  // A file that does not exist adds no object.
  EXPECT_FALSE(state.insertImage((dir.path() / "none.bmp").string()));
  EXPECT_EQ(document.count(), 1);
}

TEST_F(ObjectCommandsTest, PropertiesOkCopiesTheSelectedAttributes) {
  addSelectedEllipse({kPenDot, 1, 0, 0x123456}, 0xabcdef);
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
  addSelectedEllipse({kPenDash, 1, 0, 0x0000ff}, 0xff0000);
  // Runs before the first creation, which gives the defaults their first values. That step must
  // not overwrite what is copied here, although it does replace a pen width set directly, as the
  // creation test shows.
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
  // Kept in the order heard, so a test can compare both the number and the kinds of steps.
  std::vector<EditKind> heard;
  void documentEdited(EditKind kind) override { heard.push_back(kind); }
};

class EditGateTest : public ObjectCommandsTest {
 protected:
  // Two rectangles and a text, laid out, the second rectangle selected.
  void setUpImage() {
    // Starts from an empty document, so the rectangles get indexes 0 and 1 and the text index 2,
    // which the cases below rely on.
    document.newDocument();
    for (ObjectKind kind : {ObjectKind::Rectangle, ObjectKind::Rectangle, ObjectKind::Text}) {
      DrawingObject object;
      object.record.setKind(kind);
      object.record.setPosition({100, 100, 300, 250});
      document.addRecord(object);
      state.viewFromPosition(document.count() - 1);
    }
    // The middle object, so that both bringing to front and sending to back have something to
    // change.
    state.selection = 1;
    state.resetFrame();
  }
  // The steps the observers hear while change runs.
  std::vector<EditKind> stepsOf(const std::function<void()>& change) {
    // The observer lives on the stack and must be removed before the function returns. It is added
    // only round change, so the steps of the setup are not heard.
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
  const std::string file = fileWith(OneRectangle(), "label.lim");
  Bytes unusable = OneRectangle();
  // Spoiling the first byte makes the file one that open refuses; the step is still heard and the
  // modified flag still cleared.
  unusable[0] = 'X';
  const std::string refused = fileWith(unusable, "refused.lim");
  // Reads the frame when called, after setUpImage has placed it, not when the table is built.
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
         // Press, drag and release together must be heard as one step.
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
         // Holds one step open over both replaceRecord calls, which would otherwise each be a step
         // of kind Change. It closes at the end of the lambda, while the observer is still
         // listening.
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
    // Starts from the opposite where the flag should change: true for Cleared, false for Set. Kept
    // also starts from false, so an edit that wrongly sets the flag is noticed.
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
              // The outer step names the kind: the setText call inside it would be heard as Text
              // on its own.
              CQV620PAPDoc::Edit gesture(document, EditKind::Create);
              state.setTool(Tool::Text);
              state.createObject({250, 100});
              // Returns the new object's index, 3 after the three objects of the setup.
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
        // Released at the press point, so the rectangle has no size and is not added.
        state.finishCreation({250, 100});
      },
      [&] {  // the property sheet cancelled before anything was applied
        // Opened and closed with no change in between, so nothing may be heard.
        CQV620PAPDoc::Edit sheet(document, EditKind::Properties);
      },
      [&] {  // the frame already round the object
        state.selection = 1;
        state.resetFrame();
        // The frame was just reset to the object, so there is no move to pass on.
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
  // The cases share one document without a new setup, so each sets the tool or selection it needs;
  // the flag and count are checked once at the end.
  for (const auto& change : nothing) EXPECT_TRUE(stepsOf(change).empty());
  EXPECT_FALSE(document.modified());
  // The three objects of the setup and the text created above: nothing was added or deleted since.
  EXPECT_EQ(document.count(), 4);
}

}  // namespace
}  // namespace qv::image
