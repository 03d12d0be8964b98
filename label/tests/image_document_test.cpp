// The image document: opening and saving label files against the tool's papers, emptying it,
// and the selection the view keeps dropped when it empties.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <filesystem>

#include "platform/testing/temp_store.h"
#include "label/editing/image_view_state.h"
#include "label/image_document.h"
#include "label/tests/hand_bytes.h"

namespace qv::image {
namespace {

using namespace qv::image::testing;

// Runs a document against a real paper tool and real files in a temporary folder, with message
// boxes and host notifications replaced by recorders. Tests build a label file from hand-written
// bytes, open it through the document, then look at the document, the tool, the view state and
// what the recorders hold. The tool must have its papers before a file is opened, since the paper
// name and size in the file are matched against them.
class RecordingBox : public papers::MessageBox {
 public:
  struct Shown {
    std::string caption, text;
    papers::Icon icon;
  };
  std::vector<Shown> shown;
  // Answers Ok at once, so a refused file cannot leave the run waiting; the buttons offered are
  // not recorded.
  papers::Answer show(const std::string& caption, const std::string& text, papers::Buttons,
                      papers::Icon icon) override {
    shown.push_back({caption, text, icon});
    return papers::Answer::Ok;
  }
};

// Puts all notifications into one list, so a test can check their order as well as their presence.
class RecordingHost : public DocumentHost {
 public:
  std::vector<std::string> calls;
  void showImageViewForLoad(bool on) override { calls.push_back(on ? "show" : "restore"); }
  void paperSelected() override { calls.push_back("paper"); }
  void orientationChanged() override { calls.push_back("orientation"); }
};

// Sizes are in micrometres, as in the file header: 54000 × 86000 is the 54 × 86 mm card. Fields
// not set here are zero.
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
  // Sets the tool apart from what the files ask for: the card is paper 1 and the files want
  // orientation 2, while the tool starts at orientation 1. The members are built in the order they
  // are declared, so the box exists before the tool, and both before the document and its view
  // state.
  DocumentTest() : tool(box), document(tool, box) {
    tool.replacePapers({{Paper(100000, 50000), "Label A"}, {Paper(54000, 86000), kCardName}, {Paper(60000, 80000), "Label B"}});
    tool.setOrientation(1);
    document.setHost(&host);
  }
  // With the default name a second call overwrites the first file in the folder.
  std::string write(const Bytes& bytes, const std::string& name = "label.lim") {
    const auto path = dir.path() / name;
    WriteFile(path, bytes);
    return path.string();
  }
  // Changes only the method; the enabled flag and the dimensions are written back as they were.
  void setCornerMarkMethod(int method) {
    CornerMarks marks = document.cornerMarks();
    marks.method = method;
    document.setCornerMarks(marks);
  }
  void expectEmptied() {
    EXPECT_EQ(document.count(), 0);
    EXPECT_FALSE(document.cornerMarks().enabled);
    // The document does not hold the selection: the view state must have dropped it when the
    // document emptied.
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

// The text record announces 4 bytes, and its two double-byte characters follow directly, before
// the next record. In all 114 + 304 + 4 + 304 = 726 bytes.
Bytes TextAndRectangle(const std::string& version) {
  Bytes file = LimHeader(version, 2);
  Add(file, TextRecord(4));
  Add(file, {0x82, 0x60, 0x82, 0x61});
  Add(file, RectangleRecord());
  return file;
}

TEST_F(DocumentTest, OpenTakesPaperOrientationAndCornerMarksFromAVersion11File) {
  // Set beforehand so that the final check shows loading clears the flag.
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
  // The file's six dimensions are 0.1, 0.2, 5, 6, 7, 8; this is the second and verticalLength the
  // last.
  EXPECT_FLOAT_EQ(document.cornerMarks().verticalWidth, 0.2f);
  EXPECT_FLOAT_EQ(document.cornerMarks().verticalLength, 8);
  EXPECT_FALSE(document.recomputePositions());
  EXPECT_FALSE(document.modified());
  // The image view is shown before paper and orientation are announced, and restored only after
  // both.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"show", "paper", "orientation", "restore"}));
}

TEST_F(DocumentTest, AVersion10FileKeepsTheOrientationAndRecomputesPositions) {
  ASSERT_EQ(document.open(write(TextAndRectangle("Version 1.0"))), OpenResult::Loaded);
  // The file holds orientation 2 here too, but in version 1.0 it is not taken over.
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
  // The paper name starts at byte 34; overwriting its first four bytes gives a name that no paper
  // in the tool has.
  Put(unknownPaper, 34, {'N', 'o', 'n', 'e'});
  Bytes otherSize = TextAndRectangle("Version 1.1");
  Put(otherSize, 68, {0xf1});  // 54001 µm
  Bytes cut = TextAndRectangle("Version 1.1");
  // Leaves 303 of the last record's 304 bytes.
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
    // Each case starts from a document with marks, an object, a selection and the modified flag,
    // so the emptied state can only come from this open.
    document.setCornerMarks(CornerMarks{true, kCrossMarks, 1, 2, 3, 4, 5, 6});
    document.addRecord(DrawingObject{});
    state.selection = 0;
    document.setModified(true);
    box.shown.clear();
    // Paper 0 and orientation 1 differ from the file's 1 and 2, so a refused file that had already
    // changed the tool would show.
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
  // The last case left the document empty, so the count of 1 is the object added just before.
  EXPECT_EQ(document.open((dir.path() / "nothing.lim").string()), OpenResult::CannotOpen);
  EXPECT_EQ(document.count(), 1);
}

TEST_F(DocumentTest, OnlyTheFirstPaperOfTheNameCounts) {
  // The second entry has the right name and a length of 80000, the third fits completely. The
  // search stops at the second, so the size is reported as changed.
  tool.replacePapers({{Paper(100000, 50000), "Label A"}, {Paper(54000, 80000), kCardName}, {Paper(54000, 86000), kCardName}});
  EXPECT_EQ(document.open(write(TextAndRectangle("Version 1.1"))), OpenResult::SizeChanged);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].text, "用紙のサイズが変更されています。");
}

TEST_F(DocumentTest, APaperNameMustMatchExactly) {
  // One name is longer than the file's, the other lacks its last character; neither a prefix match
  // nor a cut name counts.
  tool.replacePapers({{Paper(54000, 86000), kCardName + "X"}, {Paper(54000, 86000), "\x83\x4a\x81\x5b"}});
  EXPECT_EQ(document.open(write(TextAndRectangle("Version 1.1"))), OpenResult::NoPaper);
}

TEST_F(DocumentTest, CornerMarkValueZeroLeavesTheMethodOneSetsCrosses) {
  Bytes off = TextAndRectangle("Version 1.1");
  // Byte 78 is the low byte of the corner-mark value, which the header writes as 2.
  Put(off, 78, {0});
  setCornerMarkMethod(kCrossMarks);
  ASSERT_EQ(document.open(write(off)), OpenResult::Loaded);
  EXPECT_FALSE(document.cornerMarks().enabled);
  EXPECT_EQ(document.cornerMarks().method, kCrossMarks);
  Bytes crosses = TextAndRectangle("Version 1.1");
  Put(crosses, 78, {1});
  // Starts from the other method, so the crosses checked below must come from the file.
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
  // 62 in the file less the 14-byte file header.
  EXPECT_EQ(document.object(0).record.bitsOffset(), 48);
}

TEST_F(DocumentTest, SaveWritesVersion11OfTheCurrentPaperAndReopensIdentical) {
  const std::string path = write(TextAndRectangle("Version 1.0"));
  ASSERT_EQ(document.open(path), OpenResult::Loaded);
  // Opening a version 1.0 file left the tool at 1; with 2 the saved file must equal the
  // hand-written version 1.1 byte for byte.
  tool.setOrientation(2);
  document.setModified(true);
  ASSERT_TRUE(document.save(path));
  EXPECT_FALSE(document.modified());
  EXPECT_EQ(ReadFile(path), TextAndRectangle("Version 1.1"));
  // A copy, because opening the file again replaces the document's objects.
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
  // A second rectangle makes the document differ from the file, so an old file left in place can
  // be told from a new one.
  document.addRecord(document.object(1));
  document.setModified(true);
  // A disk that fills up after 200 bytes of the new file.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Writing past the limit raises SIGXFSZ, which ends the process by default; ignored, the write
  // fails with an error instead.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered, so it can be raised again afterwards without special rights.
  small.rlim_cur = 200;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = document.save(path);
  ::setrlimit(RLIMIT_FSIZE, &old);
  // Limit and handler are put back before the checks, so that what follows can write freely.
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(document.modified());
  EXPECT_EQ(ReadFile(path), TextAndRectangle("Version 1.1"));
  // The folder is missing, so this save fails without the size limit.
  EXPECT_FALSE(document.save((dir.path() / "no-such-folder" / "x.lim").string()));
  EXPECT_TRUE(document.modified());
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(DocumentTest, NewEmptiesButKeepsDimensionsMethodAndDefaults) {
  document.setCornerMarks(CornerMarks{true, kCrossMarks, 1, 2, 3, 4, 5, 6});
  // Defaults for new objects belong to the view state and outlive the emptied document.
  state.defaults.penWidth = 2.5f;
  document.addRecord(DrawingObject{});
  document.setModified(true);
  document.newDocument();
  expectEmptied();
  EXPECT_EQ(document.cornerMarks(), (CornerMarks{false, kCrossMarks, 1, 2, 3, 4, 5, 6}));
  EXPECT_FLOAT_EQ(state.defaults.penWidth, 2.5f);
}

}  // namespace
}  // namespace qv::image
