// The image edit view driven with the mouse, the keyboard and its commands, offscreen.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/testing/temp_store.h"
#include "label/editing/editor_commands.h"
#include "label/widgets/tests/view_fixture.h"
#include "label/widgets/tests/widget_environment.h"

namespace qv::image {
namespace {

using testing::ViewTest;
using testing::WhenModalOpens;
namespace cmd = command;

// The private format "用紙設定ツール" in UTF-8, percent-encoded: X names clipboard formats by
// Latin-1 atoms, and the kana and kanji themselves would reach another program as "???????".
QString ObjectFormat() {
  return QStringLiteral(
      "application/x-qt-windows-mime;value=\"%E7%94%A8%E7%B4%99%E8%A8%AD%E5%AE%9A%E3%83%84%E3%83%BC%E3%83%AB\"");
}

// Call this before the step that opens the editor: a modal dialog keeps that step from returning
// until it is closed, so the answer has to be waiting already.
void AnswerTextEditor(const QString& text) {
  WhenModalOpens([](QWidget* w) { return w->objectName() == "156"; },
                 [text](QWidget* w) {
                   w->findChild<QPlainTextEdit*>("1003")->setPlainText(text);
                   QTest::mouseClick(w->findChild<QPushButton*>("1"), Qt::LeftButton);
                 });
}

TEST_F(ViewTest, PageSitsOnTheLightYellowGroundWithItsShadow) {
  EXPECT_EQ(view_->accessibleName(), "イメージ編集");
  const Rect page = viewState().placement.page;
  // The pixel probes below step a few pixels in from the page's edges, so they need a page of real
  // size.
  ASSERT_GT(page.width(), 100);
  const QImage picture = view_->grab().toImage();
  EXPECT_EQ(picture.pixelColor(2, 2), QColor(0xff, 0xff, 0xc0));
  EXPECT_EQ(picture.pixelColor(page.left, page.top), QColor(Qt::black));  // outline
  EXPECT_EQ(picture.pixelColor(page.left + 5, page.top + 5), QColor(Qt::white));
  // The shadow is shifted down and to the right. Three pixels outside the bottom-right corner is
  // grey, while three pixels outside the right edge near the top is still the ground colour.
  EXPECT_EQ(picture.pixelColor(page.right + 3, page.bottom + 3), QColor(0x80, 0x80, 0x80));  // shadow
  EXPECT_EQ(picture.pixelColor(page.right + 3, page.top + 3), QColor(0xff, 0xff, 0xc0));     // above it
  testing::SavePicture(*host_, "image_view_host");
}

TEST_F(ViewTest, EachToolDragsOutOneObjectOfItsKind) {
  struct Case {
    int command;
    ObjectKind kind;
  };
  for (const Case& c : std::vector<Case>{{cmd::kToolLine, ObjectKind::Line},
                                         {cmd::kToolRectangle, ObjectKind::Rectangle},
                                         {cmd::kToolRoundRectangle, ObjectKind::RoundRectangle},
                                         {cmd::kToolEllipse, ObjectKind::Ellipse},
                                         {cmd::kToolText, ObjectKind::Text}}) {
    const int before = doc().count();
    // Cleared for each case, so the check on modified() below proves that this tool set the flag
    // and not an earlier one.
    doc().setModified(false);
    // Only the text tool opens an editor when the drag ends, so only that case gets an answer
    // prepared.
    if (c.kind == ObjectKind::Text) AnswerTextEditor("ラベル");
    // Each drag starts 50 units below the last and is 40 high, so it never begins on an earlier
    // object. With before = 2 it runs from (100, 200) to (300, 240).
    const QPoint from = pagePoint(100, 100 + 50 * before);
    const QPoint to = pagePoint(300, 140 + 50 * before);
    const int index = drawWith(c.command, from, to);
    ASSERT_EQ(doc().count(), before + 1);
    ASSERT_EQ(index, before);
    const ObjectRecord& record = doc().object(index).record;
    EXPECT_EQ(record.kind(), c.kind);
    EXPECT_EQ(viewState().currentTool, Tool::None);  // each tool places one object
    EXPECT_FALSE(viewState().created.has_value());
    EXPECT_TRUE(doc().modified());
    // The position is what the drag covered, in tenths of a millimetre from the paper's corner.
    EXPECT_EQ(record.position(), ViewToPosition({from.x(), from.y(), to.x(), to.y()}, viewState().screen, viewState().placement.page));
    // The drag is made in whole view pixels, so converting back to tenths of a millimetre can miss
    // the requested value slightly.
    EXPECT_NEAR(record.position().left, 100, 3);
    EXPECT_NEAR(record.position().right, 300, 3);
    EXPECT_EQ(viewState().selectionFrame, record.viewRect().grown(viewState().halfPenWidth(index)));
  }
  // Text is the fifth case, hence index 4. The document holds the text in code page bytes, not in
  // the UTF-8 the editor was given.
  EXPECT_EQ(doc().object(4).text, "\x83\x89\x83\x78\x83\x8b");  // "ラベル" in the system code page
  testing::SavePicture(*view_, "image_view_objects");
}

TEST_F(ViewTest, LineDirectionFollowsTheDrag) {
  struct Case {
    QPoint from, to;
    int flag;
  };
  // The flag tells which diagonal the line follows, not which end was drawn first: either
  // direction between top-left and bottom-right gives 0, either direction along the other diagonal
  // gives 1.
  for (const Case& c : std::vector<Case>{{{250, 300}, {150, 200}, 0},  // bottom-right to top-left
                                         {{150, 300}, {250, 200}, 1},  // bottom-left to top-right
                                         {{250, 200}, {150, 300}, 1},
                                         {{150, 200}, {250, 300}, 0}}) {
    const int index = drawWith(cmd::kToolLine, c.from, c.to);
    ASSERT_GE(index, 0);
    const ObjectRecord& record = doc().object(index).record;
    EXPECT_EQ(record.flag(), c.flag);
    // A normalized rectangle no longer tells the two diagonals apart, so the flag is the only
    // record of the line's slope.
    EXPECT_EQ(record.viewRect().normalized(), record.viewRect());  // kept normalized
    // Normalized, then snapped onto the tenths of a millimetre it stands for.
    const Rect view = record.viewRect();
    EXPECT_NEAR(view.left, 150, 1);
    EXPECT_NEAR(view.right, 250, 1);
    EXPECT_NEAR(view.top, 200, 1);
    // Compared without tolerance: the stored view rectangle must be exactly what the stored
    // position converts to, or the two would drift apart on later edits.
    EXPECT_EQ(view, PositionToView(record.position(), viewState().screen, viewState().placement.page));
  }
}

TEST_F(ViewTest, ClickWithAToolArmedLeavesNothingAndDisarms) {
  ASSERT_TRUE(host_->route(cmd::kToolRectangle));
  EXPECT_EQ(viewState().currentTool, Tool::Rectangle);
  // Press and release at one point span no area, so no object comes of it, yet the tool is used
  // up.
  click({200, 200});
  EXPECT_EQ(doc().count(), 0);
  EXPECT_EQ(viewState().currentTool, Tool::None);
  EXPECT_FALSE(doc().modified());
}

TEST_F(ViewTest, TopmostObjectIsHitAndTheSelectedOneIsDrawnOnTop) {
  drawWith(cmd::kToolRectangle, {120, 120}, {220, 220});
  // The two squares share the area from 180 to 220 in both directions, so (200, 200) lies on both
  // and (140, 140) only on the first.
  drawWith(cmd::kToolRectangle, {180, 180}, {280, 280});
  // Filled in two colours so the picture tells them apart.
  for (auto [index, colour] : {std::pair{0, 0x0000ffu}, std::pair{1, 0xff0000u}}) {
    // Changes a copy and hands it back whole through replaceRecord(), as object() is used here for
    // reading.
    ObjectRecord record = doc().object(index).record;
    record.setFlag(1);
    // Red is in the low byte of the colour: 0x0000ff comes out red and 0xff0000 blue in the pixel
    // checks below.
    record.setBrush({0, colour, 0});
    doc().replaceRecord(index, record);
  }
  click({30, 30});  // beside everything: nothing selected
  EXPECT_EQ(viewState().selection, -1);
  click({200, 200});
  EXPECT_EQ(viewState().selection, 1);  // the later one
  click({30, 30});
  click({140, 140});
  EXPECT_EQ(viewState().selection, 0);
  const QImage picture = view_->grab().toImage();
  EXPECT_EQ(picture.pixelColor(200, 200), QColor(0xff, 0, 0));  // the selected red one above the blue
  click({30, 30});
  const QImage unselected = view_->grab().toImage();
  EXPECT_EQ(unselected.pixelColor(200, 200), QColor(0, 0, 0xff));  // array order again
  testing::SavePicture(*view_, "image_view_overlap");
}

TEST_F(ViewTest, FrameMovesAndResizesKeepingMinimumSizes) {
  const int index = drawWith(cmd::kToolRectangle, {150, 150}, {250, 230});
  const Rect before = doc().object(index).record.position();
  doc().setModified(false);
  // The press lands in the middle of the frame, away from its handles. The drag goes 30 right and
  // 20 down, taking the left edge from 150 to about 180 and the top from 150 to about 170.
  drag({200, 190}, {230, 210});  // inside: a move
  EXPECT_TRUE(doc().modified());
  const Rect moved = doc().object(index).record.viewRect();
  EXPECT_NEAR(moved.width(), 100, 2);
  EXPECT_NEAR(moved.left, 180, 2);  // the drag's 30 and 20 pixels, onto the position grid
  EXPECT_NEAR(moved.top, 170, 2);
  EXPECT_EQ(doc().object(index).record.position(),
            ViewToPosition(moved, viewState().screen, viewState().placement.page));
  EXPECT_NE(doc().object(index).record.position(), before);

  // The bottom handle dragged far above the top: one pixel high, never inside out.
  const Rect frame = viewState().selectionFrame;
  // The handle is grabbed three pixels outside the frame, midway along its bottom edge.
  const QPoint bottomHandle((frame.left + frame.right) / 2, frame.bottom + 3);
  drag(bottomHandle, {bottomHandle.x(), 20});
  EXPECT_LE(doc().object(index).record.viewRect().height(), 1);
  // The top edge stays where it was; the dragged bottom edge stops at it instead of pushing it
  // upwards or changing places with it.
  EXPECT_EQ(doc().object(index).record.viewRect().top, moved.top);
  EXPECT_GE(viewState().selectionFrame.height(), 1);

  // A line may become flat.
  click({30, 30});
  const int line = drawWith(cmd::kToolLine, {150, 300}, {250, 340});
  const Rect lineFrame = viewState().selectionFrame;
  // The same kind of drag on a line, whose top lies near 300. Releasing at y 100 goes well past
  // it, and the height ends at exactly 0.
  drag({(lineFrame.left + lineFrame.right) / 2, lineFrame.bottom + 3}, {200, 100});
  EXPECT_EQ(doc().object(line).record.viewRect().height(), 0);
}

TEST_F(ViewTest, EscapeCancelsADrag) {
  const int index = drawWith(cmd::kToolEllipse, {150, 150}, {250, 230});
  const Rect view = doc().object(index).record.viewRect();
  const Rect position = doc().object(index).record.position();
  // Drawing the ellipse has set the flag, so it is cleared to show what the cancelled drag does to
  // it.
  doc().setModified(false);
  QTest::mousePress(view_, Qt::LeftButton, {}, {200, 190});
  QTest::mouseMove(view_, {240, 260});
  // Sent while the button is still down. The release that follows must no longer count, or the
  // ellipse would end up moved by 40 and 70 pixels.
  QTest::keyClick(view_, Qt::Key_Escape);
  QTest::mouseRelease(view_, Qt::LeftButton, {}, {240, 260});
  EXPECT_EQ(doc().object(index).record.viewRect(), view);
  EXPECT_EQ(doc().object(index).record.position(), position);
  EXPECT_FALSE(doc().modified());
}

TEST_F(ViewTest, CopyThenPastePutsASelectedTwinOnTop) {
  AnswerTextEditor("AB\nC");
  const int index = drawWith(cmd::kToolText, {150, 150}, {250, 200});
  // The editor's line feed is stored as carriage return and line feed, so the four characters
  // typed become five bytes, the textLength() expected below.
  ASSERT_EQ(doc().object(index).text, "AB\r\nC");
  doc().setModified(false);
  ASSERT_TRUE(host_->route(cmd::kEditCopy));
  EXPECT_FALSE(doc().modified());
  EXPECT_TRUE(view_->commandAvailable(cmd::kEditPaste));
  ASSERT_TRUE(host_->route(cmd::kEditPaste));
  ASSERT_EQ(doc().count(), 2);
  EXPECT_EQ(viewState().selection, 1);
  EXPECT_TRUE(doc().modified());
  // The copy is pasted exactly over the original, so no offset tells the two apart; the click
  // further down shows which one lies on top.
  EXPECT_EQ(doc().object(1).record.position(), doc().object(0).record.position());
  EXPECT_EQ(doc().object(1).text, "AB\r\nC");
  EXPECT_EQ(doc().object(1).record.textLength(), 5);
  click({200, 175});
  EXPECT_EQ(viewState().selection, 1);  // the twin is on top

  // Removes the twin, leaves the original with nothing selected, and puts a block on the clipboard
  // that is taken apart below.
  ASSERT_TRUE(host_->route(cmd::kEditCut));
  EXPECT_EQ(doc().count(), 1);
  EXPECT_EQ(viewState().selection, -1);
  // The block on the clipboard: 305 + 5, then the record and the text with its terminator.
  const QByteArray block = QGuiApplication::clipboard()->mimeData()->data(ObjectFormat());
  ASSERT_EQ(block.size(), 4 + 310);
  // The block starts with its length as four little-endian bytes: 0x0136 is 310, not counting
  // these four.
  EXPECT_EQ(block.left(4), QByteArray("\x36\x01\x00\x00", 4));
  // The text follows the 304 bytes of the record. Its five bytes and the terminator make six, and
  // 304 + 6 gives the 310 again.
  EXPECT_EQ(block.mid(4 + 304), QByteArray("AB\r\nC\0", 6));
}

TEST_F(ViewTest, PasteOfDamagedOrMissingDataAddsNothing) {
  auto* data = new QMimeData;
  // The length announces 310 bytes but a single one follows, so the paste has to stop without
  // adding an object or showing a message.
  data->setData(ObjectFormat(), QByteArray("\x36\x01\x00\x00\x06", 5));  // a short block
  QGuiApplication::clipboard()->setMimeData(data);
  view_->paste();
  EXPECT_EQ(doc().count(), 0);
  EXPECT_TRUE(box_.shown.empty());

  // An image whose bitmap file has gone.
  QByteArray image(4 + 304, '\0');
  image[0] = '\x30';
  image[1] = '\x01';
  image[4] = 1;
  image.replace(4 + 36, 22, "/nonexistent/gone.bmp");
  auto* imageData = new QMimeData;
  imageData->setData(ObjectFormat(), image);
  QGuiApplication::clipboard()->setMimeData(imageData);
  view_->paste();
  EXPECT_EQ(doc().count(), 0);

  QGuiApplication::clipboard()->setText("plain text");
  // The clipboard now holds no object format, so the command is not offered. Calling paste()
  // directly goes round that check and reaches the error message.
  EXPECT_FALSE(view_->commandAvailable(cmd::kEditPaste));
  view_->paste();
  // One message in total, so the paste of the image above showed none.
  ASSERT_EQ(box_.shown.size(), 1u);
  EXPECT_EQ(box_.shown[0].text, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞのﾃﾞｰﾀの取得に失敗しました!");
  EXPECT_EQ(doc().count(), 0);
}

TEST_F(ViewTest, DoubleClickOnTextOpensTheEditorWithoutMarkingModified) {
  AnswerTextEditor("one");
  const int index = drawWith(cmd::kToolText, {150, 150}, {250, 200});
  // Creating the text has set the flag; without this reset the last check could not tell whether
  // the second edit did.
  doc().setModified(false);
  AnswerTextEditor("two");
  // The point is the middle of the text's frame, 150 to 250 across and 150 to 200 down.
  QTest::mouseDClick(view_, Qt::LeftButton, {}, {200, 175});
  EXPECT_EQ(doc().object(index).text, "two");
  EXPECT_FALSE(doc().modified());
}

TEST_F(ViewTest, ContextMenuOnlyWithASelection) {
  QContextMenuEvent nothing(QContextMenuEvent::Mouse, {200, 200}, view_->mapToGlobal(QPoint(200, 200)));
  QApplication::sendEvent(view_, &nothing);  // returns at once: no menu
  drawWith(cmd::kToolRectangle, {150, 150}, {250, 230});
  QStringList seen;
  // Set up before the event is sent, because the open menu runs its own event loop and holds
  // sendEvent() until it closes. The timer fires inside that loop, notes the entries and closes
  // the menu so the test can go on.
  QTimer::singleShot(0, [&] {
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), "124");
    for (QAction* a : popup->findChildren<QAction*>()) seen << a->objectName();
    qobject_cast<QMenu*>(popup)->close();
  });
  // (5, 5) lies outside the rectangle, so it is the selection and not the point that decides
  // whether the menu opens.
  QContextMenuEvent event(QContextMenuEvent::Keyboard, {5, 5}, view_->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(view_, &event);
  // The actions carry their command ids as object names, so the entries are checked without
  // depending on their captions or order.
  for (const char* id : {"32790", "32791", "32792", "32794", "32795", "32804", "32797"}) EXPECT_TRUE(seen.contains(id)) << id;
  EXPECT_EQ(viewState().selection, 0);  // the menu does not change the selection
}

TEST_F(ViewTest, CursorFollowsToolAndFrame) {
  drawWith(cmd::kToolRectangle, {150, 150}, {250, 230});
  const Rect frame = viewState().selectionFrame;
  struct Case {
    QPoint at;
    Qt::CursorShape shape;
  };
  // The first three points lie three pixels outside the frame, where its handles are grabbed; the
  // two corners need opposite diagonal cursors. (200, 190) is inside the frame, (30, 30) away from
  // everything.
  for (const Case& c : std::vector<Case>{{{frame.right + 3, frame.bottom + 3}, Qt::SizeFDiagCursor},
                                         {{frame.right + 3, frame.top - 3}, Qt::SizeBDiagCursor},
                                         {{(frame.left + frame.right) / 2, frame.top - 3}, Qt::SizeVerCursor},
                                         {{200, 190}, Qt::SizeAllCursor},
                                         {{30, 30}, Qt::ArrowCursor}}) {
    QTest::mouseMove(view_, c.at);
    EXPECT_EQ(view_->cursor().shape(), c.shape) << c.at.x() << "," << c.at.y();
  }
  host_->route(cmd::kToolEllipse);
  // A new point next to (30, 30), where the arrow was just expected, so the cross can only come
  // from the armed tool.
  QTest::mouseMove(view_, {31, 31});
  EXPECT_EQ(view_->cursor().shape(), Qt::CrossCursor);
}

TEST_F(ViewTest, CornerMarkSettingsAndTheirToggleLeaveTheModifiedFlag) {
  WhenModalOpens([](QWidget* w) { return w->objectName() == "160"; },
                 [](QWidget* w) {
                   w->findChild<QComboBox*>("1000")->setCurrentIndex(0);
                   auto* distance = w->findChild<QLineEdit*>("1003");
                   distance->setText("5");
                   QTest::mouseClick(w->findChild<QPushButton*>("1"), Qt::LeftButton);
                 });
  ASSERT_TRUE(host_->route(cmd::kCornerMarkSettings));
  EXPECT_EQ(doc().cornerMarks().method, 0);
  EXPECT_FLOAT_EQ(doc().cornerMarks().horizontalDistance, 5.0f);
  // The settings do not switch the marks on. With no objects and the marks still off there is
  // nothing to print.
  EXPECT_FALSE(view_->commandAvailable(cmd::kFilePrint));
  ASSERT_TRUE(host_->route(cmd::kToggleCornerMarks));
  EXPECT_TRUE(doc().cornerMarks().enabled);
  EXPECT_TRUE(host_->action(cmd::kToggleCornerMarks) != nullptr);
  EXPECT_TRUE(view_->commandChecked(cmd::kToggleCornerMarks));
  EXPECT_TRUE(view_->commandAvailable(cmd::kFilePrint));  // marks alone can be printed
  // Neither the dialog nor the toggle may mark the document as changed, even though both alter its
  // corner marks.
  EXPECT_FALSE(doc().modified());
  // A cross 5 mm from the left edge, 10 mm from the top: black on the page there.
  const QPoint mark = pagePoint(50, 100);
  const QImage picture = view_->grab().toImage();
  EXPECT_EQ(picture.pixelColor(mark), QColor(Qt::black));
  testing::SavePicture(*view_, "image_view_corner_marks");
}

TEST_F(ViewTest, InsertImageChoosesABitmapAndSelectsIt) {
  qv::testing::TempDir folder;
  const QString path = QString::fromStdString((folder.path() / "logo.bmp").string());
  QImage bitmap(40, 20, QImage::Format_RGB888);
  bitmap.fill(Qt::blue);
  // The file has to exist before the dialog's answer runs, since that answer selects it by path.
  ASSERT_TRUE(bitmap.save(path, "BMP"));
  WhenModalOpens([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                 [path](QWidget* w) {
                   auto* dialog = qobject_cast<QFileDialog*>(w);
                   dialog->selectFile(path);
                   // QFileDialog declares accept() protected while QDialog has it public. The call
                   // is virtual, so the file dialog's own version still runs.
                   static_cast<QDialog*>(dialog)->accept();
                 });
  ASSERT_TRUE(host_->route(cmd::kInsertImage));
  ASSERT_EQ(doc().count(), 1);
  EXPECT_EQ(doc().object(0).kind(), ObjectKind::Image);
  EXPECT_EQ(viewState().selection, 0);
  EXPECT_TRUE(doc().modified());
  const Rect view = doc().object(0).record.viewRect();
  const QImage picture = view_->grab().toImage();
  EXPECT_EQ(picture.pixelColor((view.left + view.right) / 2, (view.top + view.bottom) / 2), QColor(Qt::blue));
}

TEST_F(ViewTest, EnlargeAndOrderCommandsWorkOnTheSelection) {
  drawWith(cmd::kToolRectangle, {150, 150}, {250, 230});
  drawWith(cmd::kToolEllipse, {160, 160}, {200, 200});
  // The ellipse was drawn last, so it is both selected and at the end of the order.
  EXPECT_FALSE(view_->commandAvailable(cmd::kBringToFront));  // already on top
  ASSERT_TRUE(host_->route(cmd::kSendToBack));
  // The ellipse goes to index 0 and the rectangle moves up to 1. The selection is dropped rather
  // than following the ellipse.
  EXPECT_EQ(doc().object(0).kind(), ObjectKind::Ellipse);
  EXPECT_EQ(viewState().selection, -1);
  // Lies in the rectangle but beyond the ellipse, which ends at 200 both ways, so the hit does not
  // depend on the order.
  click({240, 220});
  ASSERT_EQ(viewState().selection, 1);
  ASSERT_TRUE(host_->route(cmd::kEnlargeWidth));
  const Rect page = viewState().placement.page;
  const Rect view = doc().object(1).record.viewRect();
  EXPECT_EQ(view.left, page.left);
  EXPECT_EQ(view.right, page.right);
  ASSERT_TRUE(host_->route(cmd::kDelete));
  // The enlarged rectangle was still selected, so it is the one deleted and the ellipse remains.
  EXPECT_EQ(doc().count(), 1);
}

TEST_F(ViewTest, LandscapeTurnsThePageAndObjectsMoveWithItsOrigin) {
  const int index = drawWith(cmd::kToolRectangle, {150, 150}, {250, 230});
  const Rect before = doc().object(index).record.viewRect();
  const Rect portrait = viewState().placement.page;
  tool_.setOrientation(2);
  // The test calls this itself after turning the paper; the view then places the page anew and
  // shifts the objects by the same amount.
  view_->layOutAgain();
  const Rect landscape = viewState().placement.page;
  EXPECT_GT(landscape.width(), landscape.height());
  EXPECT_LT(portrait.width(), portrait.height());
  // Moved by the change of the page's corner, not rescaled.
  const Rect after = doc().object(index).record.viewRect();
  EXPECT_EQ(after.left - before.left, landscape.left - portrait.left);
  EXPECT_EQ(after.top - before.top, landscape.top - portrait.top);
  EXPECT_EQ(after.width(), before.width());
  // The frame has to follow the object, or the handles would stay behind at the old place.
  EXPECT_EQ(viewState().selectionFrame, after.grown(viewState().halfPenWidth(index)));
}

// Records the areas the view repaints.
class PaintRecorder : public QObject {
 public:
  // Collects the regions of successive paint events into one, in the view's own coordinates.
  QRegion painted;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    // Lets the event through, so the view still paints as usual while it is watched.
    return false;
  }
};

TEST_F(ViewTest, DraggingRepaintsOnlyAroundTheObject) {
  ASSERT_TRUE(host_->route(cmd::kToolRectangle));
  QTest::mousePress(view_, Qt::LeftButton, {}, {150, 150});
  // Delivers paints still pending from arming the tool and from the press, so the recorder sees
  // only what the move causes.
  QApplication::processEvents();
  PaintRecorder recorder;
  view_->installEventFilter(&recorder);
  // The band now reaches from (150, 150) to (200, 190). Ten pixels more on each side give 140 to
  // 210 across and 140 to 200 down, which counted with both ends is the 71 by 61 allowed below.
  QTest::mouseMove(view_, {200, 190});
  // Repaint requests are queued, so they have to be delivered while the filter is still installed.
  QApplication::processEvents();
  view_->removeEventFilter(&recorder);
  QTest::mouseRelease(view_, Qt::LeftButton, {}, {200, 190});
  // Makes sure the move repainted something before the extent of it is judged.
  ASSERT_FALSE(recorder.painted.isEmpty());
  // The old and the new rubber band, grown by 10 pixels: nothing of the rest of the page.
  EXPECT_TRUE(QRect(140, 140, 71, 61).contains(recorder.painted.boundingRect())) << recorder.painted.boundingRect().x()
                                                                                 << "," << recorder.painted.boundingRect().y() << " " << recorder.painted.boundingRect().width() << "x"
                                                                                 << recorder.painted.boundingRect().height();
}

}  // namespace
}  // namespace qv::image
