// The main window driven offscreen through its controls' object names: printer, paper and
// orientation changes with the object question, navigation clicks, commands and their enabling,
// bars, splitters, banner, help and about box, and the placement kept in the user's settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "tool/app/banner_view.h"
#include "tool/app/locked_splitter.h"
#include "tool/app/navigation_bar.h"
#include "tool/app/right_pane_frame.h"
#include "tool/app/tests/app_fixture.h"
#include "papers/tool_texts.h"
#include "ui/widgets/tests/accessible_names.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#undef None
#undef Bool
#undef Status

namespace qv::app::testing {
namespace {

using papers::Answer;
using namespace papers::command;

// The caption and the text are compared whole with what the message box received, so the line
// break must stay "\r\n".
constexpr char kObjectCaption[] = "オブジェクトの削除";
constexpr char kObjectQuestion[] = "登録されたオブジェクトはすべて削除されます。\r\nよろしいですか？";

// Finds a control by its number, which is its object name in decimal. ADD_FAILURE is used because
// ASSERT macros only compile in functions returning void; it names the missing id before the
// caller uses the null pointer.
template <typename T>
T* Control(QWidget& root, int id) {
  T* found = root.findChild<T*>(QString::number(id));
  if (!found) ADD_FAILURE() << "no control " << id;
  return found;
}

QString Banner(CMainFrame& frame) { return frame.banner()->text(); }
// The label counts from one while the tool counts from zero: paper 2 of thirteen reads "3 / 13".
QString Counter(CMainFrame& frame) { return Control<QLabel>(frame, 1054)->text(); }

// Qt emits activated only for a choice made by the user, so setCurrentIndex alone would not look
// like one. The combo box already shows the new entry when the signal goes out; a refused change
// therefore has to put the old index back, which the tests check through currentIndex().
void Choose(QComboBox* combo, int index) {
  combo->setCurrentIndex(index);
  emit combo->activated(index);  // the user's selection, accepted
}

// Opens the folder first when another one is showing, because the bar has item buttons only for
// the folder it shows. A failed ASSERT here ends this helper alone; the calling test goes on, and
// its own expectations then fail.
void ClickItem(CMainFrame& frame, int folder, int item) {
  if (frame.navigationBar()->shownFolder() != folder)
    QTest::mouseClick(frame.navigationBar()->findChild<QPushButton*>(QStringLiteral("folder%1").arg(folder)), Qt::LeftButton);
  auto* button = frame.navigationBar()->findChild<QToolButton*>(QStringLiteral("item%1_%2").arg(folder).arg(item));
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
}

using MainWindow = AppTest;

// The argument names the second printer of the list, so the checks on the combo box, the banner
// and the corner marks also show that the start did not simply take the first one.
TEST_F(MainWindow, OpensOnThePaperListWithBarsFilled) {
  CMainFrame& frame = open("\"/PZAM QV-610\"");
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("用紙設定ツール"));
  auto* printers = Control<QComboBox>(frame, 1000);
  ASSERT_EQ(printers->count(), 2);
  EXPECT_EQ(printers->itemText(0), QStringLiteral("ZAM QV-620"));
  EXPECT_EQ(printers->currentText(), QStringLiteral("ZAM QV-610"));
  auto* papers = Control<QComboBox>(frame, 1001);
  ASSERT_EQ(papers->count(), 13);
  EXPECT_EQ(papers->itemText(3), QStringLiteral("はがき(100 x 148)"));
  EXPECT_EQ(Counter(frame), QStringLiteral("1 / 13"));
  EXPECT_TRUE(Control<QRadioButton>(frame, 1023)->isChecked());
  EXPECT_EQ(frame.rightPane()->viewType(), CRightPaneFrame::kPaperList);
  EXPECT_EQ(Banner(frame), QStringLiteral("ZAM QV-610   用紙リスト"));
  EXPECT_EQ(image().cornerMarkMethod, 0);  // one head: cross marks

  NavigationBar* bar = frame.navigationBar();
  EXPECT_EQ(bar->objectName(), QStringLiteral("59648"));
  EXPECT_EQ(bar->shownFolder(), 1);
  ASSERT_EQ(bar->folderCount(), 2);
  EXPECT_EQ(bar->itemText(0, 1), QStringLiteral("ZAM QV-610"));
  // Gathered into a vector so that a single comparison covers the number of items, their order and
  // their texts. ClickItem(frame, 1, n) in later tests relies on this order: 0 list, 1 image, 2
  // paper settings, 3 print.
  std::vector<QString> edit;
  for (int i = 0; i < bar->itemCount(1); ++i) edit.push_back(bar->itemText(1, i));
  EXPECT_EQ(edit, (std::vector<QString>{QStringLiteral("用紙リスト"), QStringLiteral("イメージ編集"),
                                        QStringLiteral("用紙設定"), QStringLiteral("印刷")}));
  auto* objects = frame.findChild<QToolBar*>(QStringLiteral("146"));
  ASSERT_NE(objects, nullptr);
  EXPECT_EQ(objects->windowTitle(), QStringLiteral("オブジェクトの挿入"));
  auto* corner = qobject_cast<QToolButton*>(objects->widgetForAction(frame.action(kCornerMarks)));
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->text(), QStringLiteral("トンボ"));
  EXPECT_GE(corner->width(), 31);
  EXPECT_GE(corner->height(), 30);
}

// In a window too narrow for both, the paper bar takes a row of its own instead of pushing the
// standard bar's buttons behind its overflow arrow; a wide window keeps them on one row.
TEST_F(MainWindow, NarrowWindowKeepsEveryStandardButtonShowing) {
  CMainFrame& frame = open("\"/PZAM QV-620\"");
  auto* standard = frame.findChild<QToolBar*>(QStringLiteral("128"));
  auto* paper = frame.findChild<QToolBar*>(QStringLiteral("paperBar"));
  ASSERT_NE(standard, nullptr);
  ASSERT_NE(paper, nullptr);
  frame.show();
  for (int width : {700, 900, 1400}) {
    SCOPED_TRACE(width);
    frame.resize(width, 600);
    // Lets the layout settle at the new width before visibility and positions are read.
    QApplication::processEvents();
    for (QAction* action : standard->actions()) {
      if (action->isSeparator()) continue;
      QWidget* button = standard->widgetForAction(action);
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(button->isVisible()) << action->text().toStdString();
    }
    // Checks both directions at once: at 700 and 900 the two bars must have different y positions,
    // at 1400 the same one.
    EXPECT_EQ(paper->y() == standard->y(), width == 1400);
  }
}

// Drives the bar on its own, without a main window, so the notifications are seen as the bar sends
// them.
TEST(NavigationBarWidget, FoldersItemsAndNotifications) {
  NavigationBar bar(nullptr, 59648, 0x1FC);
  // The two picture sizes differ so that iconSize() tells which list a button draws from: 40 for
  // the large one, 16 for the small one.
  QList<QPixmap> large{QPixmap(40, 40)}, small{QPixmap(16, 16)};
  bar.setImageList(large, true);
  bar.setImageList(small, false);
  EXPECT_EQ(bar.addFolder(QStringLiteral("プリンタ"), 0), 0);
  EXPECT_EQ(bar.addFolder(QStringLiteral("編集"), 0), 1);
  QString longName = QStringLiteral("事務所の受付カウンター横のラベルプリンタ");
  // Both insertions go to position 0, so the second pushes B along: the long name ends up as
  // item0_0 and B as item0_1.
  bar.insertItem(0, 0, QStringLiteral("B"), 0, 0);
  bar.insertItem(0, 0, longName, 0, 0);  // before B
  bar.openFolder(0);
  bar.resize(120, 400);
  bar.show();
  // The spy starts after the setup, so the two notices expected below can only come from the two
  // clicks.
  QSignalSpy notices(&bar, &NavigationBar::notification);
  auto* first = bar.findChild<QToolButton*>(QStringLiteral("item0_0"));
  ASSERT_NE(first, nullptr);
  // At a width of 120 the caption is cut and ends in an ellipsis (U+2026); the tool tip must still
  // give the whole name.
  EXPECT_TRUE(first->text().endsWith(QChar(0x2026))) << first->text().toStdString();
  EXPECT_EQ(first->toolTip(), longName);
  EXPECT_EQ(first->iconSize(), QSize(40, 40));
  QTest::mouseClick(bar.findChild<QToolButton*>(QStringLiteral("item0_1")), Qt::LeftButton);
  QTest::mouseClick(bar.findChild<QPushButton*>(QStringLiteral("folder1")), Qt::LeftButton);
  EXPECT_EQ(bar.shownFolder(), 1);
  // Opening a folder removes the item buttons of the one before, so a button pointer such as first
  // must not be used after a folder change; look the button up again by name.
  EXPECT_EQ(bar.findChild<QToolButton*>(QStringLiteral("item0_0")), nullptr);
  ASSERT_EQ(notices.size(), 2);
  // A notice carries a kind and an index. The click on item0_1 gives kind 1 with index 1, the
  // click on folder1 kind 2 with index 1.
  EXPECT_EQ(notices[0], (QList<QVariant>{qint64{1}, qint64{1}}));
  EXPECT_EQ(notices[1], (QList<QVariant>{qint64{2}, qint64{1}}));
  bar.openFolder(0);
  bar.resize(50, 400);  // too narrow for the large pictures
  EXPECT_EQ(bar.findChild<QToolButton*>(QStringLiteral("item0_1"))->iconSize(), QSize(16, 16));
}

// Enter activates an item as Space does.
TEST(NavigationBarWidget, EnterAndSpaceActivateTheItemInFocus) {
  NavigationBar bar(nullptr, 59648, 0x1FC);
  bar.addFolder(QStringLiteral("プリンタ"), 0);
  bar.insertItem(0, 0, QStringLiteral("A"), 0, 0);
  bar.insertItem(0, 1, QStringLiteral("B"), 0, 0);
  bar.openFolder(0);
  bar.resize(120, 400);
  bar.show();
  bar.activateWindow();
  QSignalSpy notices(&bar, &NavigationBar::notification);
  auto* second = bar.findChild<QToolButton*>(QStringLiteral("item0_1"));
  second->setFocus();
  // A window system may grant activation, and focus with it, some time after the request. The loop
  // looks up to 100 times, 10 ms apart, so it waits about a second at most and stops as soon as
  // the focus is there.
  for (int i = 0; i < 100 && !second->hasFocus(); ++i) QTest::qWait(10);
  QTest::keyClick(second, Qt::Key_Space);
  QTest::keyClick(second, Qt::Key_Return);
  // The keypad's Enter has a key code of its own, Key_Enter, apart from Key_Return of the main
  // block, so handling one does not cover the other.
  QTest::keyClick(second, Qt::Key_Enter, Qt::KeypadModifier);
  ASSERT_EQ(notices.size(), 3);
  for (const QList<QVariant>& notice : notices) EXPECT_EQ(notice, (QList<QVariant>{qint64{1}, qint64{1}}));
}

// Judges the hover look by its pixels: the button is drawn with the mouse over it and the colour
// of its panel is measured.
TEST(NavigationBarWidget, ItemUnderTheMouseKeepsItsWhiteTextReadable) {
  NavigationBar bar(nullptr, 59648, 0x1FC);
  QPixmap picture(40, 40);
  picture.fill(Qt::black);
  bar.setImageList({picture}, true);
  bar.addFolder(QStringLiteral("編集"), 0);
  bar.insertItem(0, 0, QStringLiteral("イメージ編集"), 0, 0);
  bar.openFolder(0);
  bar.resize(120, 400);
  bar.show();
  // The window must be on the screen before the mouse is moved, or the button may not take the
  // move as hovering.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  auto* item = bar.findChild<QToolButton*>(QStringLiteral("item0_0"));
  ASSERT_NE(item, nullptr);
  QTest::mouseMove(item, item->rect().center());
  QApplication::processEvents();
  // Without this check the test could measure the ordinary look and pass without having seen the
  // hover panel.
  ASSERT_TRUE(item->underMouse());
  QImage shown = item->grab().toImage();
  // The panel drawn under the mouse must stay dark enough for the white caption.
  QColor panel = shown.pixelColor(4, 4);
  // QColor lightness runs from 0 for black to 255 for white; a panel of 160 or more would leave
  // white text too little contrast.
  EXPECT_LT(panel.lightness(), 160) << panel.name().toStdString();
}

TEST_F(MainWindow, MenuHoldsEveryCommandWithKeysAndPrompts) {
  CMainFrame& frame = open();
  QMenuBar* bar = frame.findChild<QMenuBar*>(QStringLiteral("128"));
  ASSERT_NE(bar, nullptr);
  QStringList titles;
  for (QAction* menu : bar->actions()) titles << menu->text();
  EXPECT_EQ(titles, (QStringList{"ﾌｧｲﾙ(&F)", "編集(&E)", "用紙(&P)", "表示(&V)", "ｵﾌﾞｼﾞｪｸﾄ(&O)", "ﾍﾙﾌﾟ(&H)"}));
  // A command three menus deep.
  QMenu* object = bar->actions()[4]->menu();
  // Menus are reached by position, and separators count as positions too. An entry added before
  // one of these shifts the numbers used here and for the shapes below.
  QMenu* insert = object->actions()[0]->menu();
  ASSERT_TRUE(insert);
  EXPECT_EQ(insert->title(), QStringLiteral("挿入"));
  QMenu* shapes = insert->actions()[3]->menu();
  ASSERT_TRUE(shapes);
  // Compares pointers, not texts: the menu entry must be the very QAction that frame.action()
  // returns, so that enabling, check mark and keys are the same wherever the command appears.
  EXPECT_EQ(shapes->actions()[3], frame.action(kToolEllipse));
  EXPECT_EQ(frame.action(kToolEllipse)->text(), QStringLiteral("円／楕円(&C)"));

  struct Keys {
    int id;
    QList<QKeySequence> keys;
  } keys[] = {
      {kCut, {QKeySequence("Ctrl+X"), QKeySequence("Shift+Del")}},
      {kPaste, {QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")}},
      {kUndo, {QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")}},
      {kNew, {QKeySequence("Ctrl+N")}},
  };
  // The lists are compared in order, and Qt takes the first sequence as the primary one, the one a
  // menu shows beside the text.
  for (const Keys& k : keys) EXPECT_EQ(frame.action(k.id)->shortcuts(), k.keys) << k.id;
  EXPECT_FALSE(frame.action(kUndo)->isEnabled());
  EXPECT_EQ(frame.action(kNewPaper)->statusTip(), QStringLiteral("用紙を新規作成"));
  EXPECT_EQ(frame.action(kNewPaper)->toolTip(), QStringLiteral("用紙作成"));
  EXPECT_EQ(frame.action(kEnlargeFull)->toolTip(), QStringLiteral("っ最大拡大"));
  // Pointing at a command puts its prompt in the status bar's message pane.
  QStatusBar* status = frame.findChild<QStatusBar*>(QStringLiteral("59393"));
  ASSERT_NE(status, nullptr);
  // Sends the prompt to the frame just as hovering over the entry would, with no menu to open.
  frame.action(kExport)->showStatusText(&frame);
  EXPECT_EQ(status->currentMessage(), QStringLiteral("現在の用紙情報をファイルに出力します"));
}

// A screen reader finds a name for every control of the window, in both views: the tool bars'
// buttons for what does not fit among them; no hidden tree lingers in the navigation bar.
TEST_F(MainWindow, EveryControlOfTheWindowHasAName) {
  CMainFrame& frame = open();
  frame.show();
  EXPECT_EQ(qv::ui::testing::UnnamedAccessibles(&frame), QStringList()) << "paper list";
  frame.showImageView();
  QApplication::processEvents();
  EXPECT_EQ(qv::ui::testing::UnnamedAccessibles(&frame), QStringList()) << "image view";
  EXPECT_EQ(frame.findChild<QWidget*>(QStringLiteral("1010")), nullptr);
}

// The lock-key boxes show the locks the X server reports, and follow them; without an X server
// (offscreen) no platform tells their states, and there are no boxes.
TEST_F(MainWindow, LockKeyBoxesShowTheLocksTheXServerReports) {
  CMainFrame& frame = open();
  QStatusBar* status = frame.findChild<QStatusBar*>(QStringLiteral("59393"));
  ASSERT_NE(status, nullptr);
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  // Without an X display the test checks that none of the four boxes exists and ends there as
  // passed; it is not reported as skipped.
  if (!x11 || !x11->display()) {
    for (int id : {59142, 59137, 59138, 59139}) EXPECT_EQ(status->findChild<QLabel*>(QString::number(id)), nullptr) << id;
    return;
  }
  QStringList names;
  for (int id : {59142, 59137, 59138, 59139}) {
    auto* box = status->findChild<QLabel*>(QString::number(id));
    ASSERT_NE(box, nullptr) << id;
    names << box->accessibleName();
  }
  // The accessible names stay fixed and follow the order of the ids above. The visible text is
  // what changes: "CAP" while the lock is on, empty while it is off.
  EXPECT_EQ(names, (QStringList{"ｶﾅ", "CAP", "NUM", "SCRL"}));
  auto* caps = status->findChild<QLabel*>(QStringLiteral("59137"));
  auto* num = status->findChild<QLabel*>(QStringLiteral("59138"));
  // XkbLockModifiers changes only the bits given in mask: passing mask again as the value sets
  // them, passing 0 clears them. XSync returns once the server has handled the request, so the
  // wait that follows covers just the boxes' own interval, 400 ms against 250.
  const auto lock = [&](unsigned mask, bool on) {
    XkbLockModifiers(x11->display(), XkbUseCoreKbd, mask, on ? mask : 0);
    XSync(x11->display(), False);
    QTest::qWait(400);  // the boxes look every quarter of a second
  };
  lock(LockMask, true);
  EXPECT_EQ(caps->text(), "CAP");
  // Switching the lock off checks the way back and also leaves the X server's Caps Lock off for
  // whatever runs next.
  lock(LockMask, false);
  EXPECT_EQ(caps->text(), "");
  // Num Lock was not touched, so its box must not have followed Caps Lock.
  EXPECT_EQ(num->text(), "");
}

// Each case gives the number of objects in the image, the answers the message box will return, and
// whether a question and a change are expected. Without objects the printer changes unasked; with
// two objects Yes changes it and No keeps it.
TEST_F(MainWindow, PrinterChangeAsksWhileTheImageHoldsObjects) {
  struct Case {
    int objects;
    std::vector<Answer> answers;
    bool asked, changed;
  } cases[] = {{0, {}, false, true}, {2, {Answer::Yes}, true, true}, {2, {Answer::No}, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objects * 10 + static_cast<int>(c.answers.size()));
    // Closes the window of the case before and must stand above the next declaration: from there
    // on the local reference named frame hides the fixture's member of the same name. The record
    // of boxes belongs to the fixture too and has to be emptied for each case.
    frame.reset();
    box.shown.clear();
    CMainFrame& frame = open("\"/PZAM QV-620\"");
    image().objects = c.objects;
    box.answers.assign(c.answers.begin(), c.answers.end());
    auto* printers = Control<QComboBox>(frame, 1000);
    Choose(printers, 1);
    ASSERT_EQ(box.shown.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(box.shown[0].caption, kObjectCaption);
      EXPECT_EQ(box.shown[0].text, kObjectQuestion);
      EXPECT_EQ(box.shown[0].buttons, papers::Buttons::YesNo);
      EXPECT_EQ(box.shown[0].icon, papers::Icon::Warning);
    }
    EXPECT_EQ(tool.printerName(), c.changed ? kOneHeadPrinter : kTwoHeadPrinter);
    EXPECT_EQ(printers->currentIndex(), c.changed ? 1 : 0);
    // Yes throws the objects away along with the old printer; No must leave both of them in the
    // image.
    EXPECT_EQ(image().objects, c.changed ? 0 : c.objects);
    EXPECT_EQ(Banner(frame), c.changed ? QStringLiteral("ZAM QV-610   用紙リスト") : QStringLiteral("ZAM QV-620   用紙リスト"));
    EXPECT_EQ(image().cornerMarkMethod, c.changed ? 0 : 1);
    // Choosing the printer already chosen asks nothing.
    image().objects = 1;
    // The image holds an object again at this point, so a question would come if the handler did
    // not compare the choice with the present printer. The number of boxes must stay what it was.
    Choose(printers, printers->currentIndex());
    EXPECT_EQ(box.shown.size(), c.asked ? 1u : 0u);
  }
}

// The navigation bar is a second way to change the printer. The tool, both combo boxes and the
// paper list must follow it just as they follow the printer combo box.
TEST_F(MainWindow, PrinterFolderOfTheNavigationBarChangesThePrinter) {
  CMainFrame& frame = open();
  // Taken before the click, since opening the window may already have built the list; the check
  // below only asks for a rise, not for a certain number.
  int rebuilds = papers().rebuilds;
  ClickItem(frame, 0, 1);
  EXPECT_EQ(tool.printerName(), kOneHeadPrinter);
  EXPECT_EQ(Control<QComboBox>(frame, 1000)->currentIndex(), 1);
  EXPECT_EQ(Control<QComboBox>(frame, 1001)->count(), tool.paperCount());
  EXPECT_GT(papers().rebuilds, rebuilds);
  EXPECT_TRUE(box.shown.empty());
}

// A cut paper not yet pasted: 終了 asks whether to discard it (No: the tool stays open), and so
// does a printer change (No: the paper stays held for the other printer).
TEST_F(MainWindow, AHeldPaperIsAskedAboutBeforeTheToolEndsOrThePrinterChanges) {
  CMainFrame& frame = open("\"/PZAM QV-620\"");
  ASSERT_GE(tool.paperCount(), 2);
  // Puts the paper straight into the held state, as if it had been cut, without going through the
  // list and its command.
  tool.setHeldPaper(tool.paper(0).record);
  box.answers = {Answer::No};
  frame.runCommand(kExit);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "カットした用紙の破棄");
  EXPECT_EQ(box.shown[0].text, "カットした用紙がペーストされていません。\r\n破棄しますか？");
  EXPECT_TRUE(frame.isVisible());
  // The window can be found under its class and title for as long as it is open. After the close
  // at the end of this test the same call must return null.
  EXPECT_NE(FindWindowW(kMainWindowClass, kMainWindowTitle), nullptr);

  box.answers = {Answer::No};
  // Here No does not stop the printer change, unlike No to the object question: it only declines
  // to discard, so the printer changes and the paper stays held.
  Choose(Control<QComboBox>(frame, 1000), 1);
  EXPECT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(tool.printerName(), kOneHeadPrinter);
  EXPECT_TRUE(tool.heldPaper().has_value());

  box.answers = {Answer::Yes};
  // Closing the window asks the same question as the exit command. The paper is still held after
  // the two refusals, so this is the third box, and Yes lets the window go.
  frame.close();
  EXPECT_EQ(box.shown.size(), 3u);
  EXPECT_FALSE(frame.isVisible());
  EXPECT_EQ(FindWindowW(kMainWindowClass, kMainWindowTitle), nullptr);
}

TEST_F(MainWindow, PaperChangeAsksWhileTheImageHoldsObjects) {
  for (Answer answer : {Answer::Yes, Answer::No}) {
    frame.reset();
    box.shown.clear();
    CMainFrame& frame = open();
    image().objects = 1;
    box.answers = {answer};
    auto* papers = Control<QComboBox>(frame, 1001);
    Choose(papers, 2);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, kObjectQuestion);
    bool yes = answer == Answer::Yes;
    EXPECT_EQ(tool.currentPaper(), yes ? 2 : 0);
    EXPECT_EQ(papers->currentIndex(), yes ? 2 : 0);
    EXPECT_EQ(Counter(frame), yes ? QStringLiteral("3 / 13") : QStringLiteral("1 / 13"));
    // Written with this-> because the local combo box named papers hides the fixture's method. Yes
    // must select row 2 in the list exactly once, No must not touch the list.
    EXPECT_EQ(this->papers().selectedRows, yes ? std::vector<int>{2} : std::vector<int>{});
    EXPECT_EQ(image().emptied, yes ? 1 : 0);
  }
  // Without objects nothing is asked.
  image().objects = 0;
  box.shown.clear();
  // The reference declared in the loop is gone, so the fixture's own frame is used. It is the
  // window of the No round, still on paper 0; choosing index 5 shows "6 / 13".
  Choose(Control<QComboBox>(*frame, 1001), 5);
  EXPECT_TRUE(box.shown.empty());
  EXPECT_EQ(tool.currentPaper(), 5);
  EXPECT_EQ(Counter(*frame), QStringLiteral("6 / 13"));
}

// A click moves the radio button's mark before the question is asked, so after No the window has
// to set portrait again itself. The answers are used in order: the first click meets No, the
// second Yes.
TEST_F(MainWindow, OrientationNoPutsTheRadioButtonsBack) {
  CMainFrame& frame = open();
  image().objects = 3;
  box.answers = {Answer::No, Answer::Yes};
  auto* portrait = Control<QRadioButton>(frame, 1023);
  auto* landscape = Control<QRadioButton>(frame, 1024);
  QTest::mouseClick(landscape, Qt::LeftButton);
  EXPECT_EQ(tool.orientation(), 1);
  EXPECT_TRUE(portrait->isChecked());
  EXPECT_FALSE(landscape->isChecked());
  // Counted between the two clicks, so that only the accepted change can account for the rise.
  int layouts = image().layouts;
  QTest::mouseClick(landscape, Qt::LeftButton);
  EXPECT_EQ(tool.orientation(), 2);
  EXPECT_TRUE(landscape->isChecked());
  EXPECT_EQ(image().objects, 0);
  EXPECT_GT(image().layouts, layouts);
  EXPECT_EQ(box.shown.size(), 2u);
}

TEST_F(MainWindow, NavigationItemsSwitchViewsEditAndPrint) {
  CMainFrame& frame = open();
  ClickItem(frame, 1, 3);  // print while the list shows: nothing
  EXPECT_TRUE(image().commands.empty());
  ClickItem(frame, 1, 1);
  EXPECT_EQ(frame.rightPane()->viewType(), CRightPaneFrame::kImageView);
  EXPECT_EQ(Banner(frame), QStringLiteral("ZAM QV-620   イメージ編集"));
  ClickItem(frame, 1, 3);  // nothing to print yet
  EXPECT_TRUE(image().commands.empty());
  // Corner marks alone are enough to print: the image still holds no objects here, yet the next
  // click must reach it.
  image().cornerMarks = true;
  ClickItem(frame, 1, 3);
  EXPECT_EQ(image().commands, std::vector<int>{kPrint});
  ClickItem(frame, 1, 2);
  QApplication::processEvents();  // the edit command is posted
  EXPECT_EQ(papers().dialogs, std::vector<std::string>{"edit"});
  ClickItem(frame, 1, 0);
  EXPECT_EQ(frame.rightPane()->viewType(), CRightPaneFrame::kPaperList);
  EXPECT_EQ(Banner(frame), QStringLiteral("ZAM QV-620   用紙リスト"));
}

// Follows the enabling of the commands through three states: the paper list, the empty image view,
// and an image view with corner marks but no objects.
TEST_F(MainWindow, CommandsFollowTheViewAndTheImage) {
  CMainFrame& frame = open();
  auto enabled = [&](int id) { return frame.action(id)->isEnabled(); };
  EXPECT_TRUE(enabled(kNewPaper));
  EXPECT_TRUE(enabled(kImport));
  EXPECT_FALSE(enabled(kNew));
  EXPECT_FALSE(enabled(kShowPaperList));
  frame.action(kShowImageView)->trigger();
  EXPECT_FALSE(enabled(kNewPaper));
  EXPECT_TRUE(enabled(kEditPaper));
  EXPECT_TRUE(enabled(kNew));
  EXPECT_FALSE(enabled(kSave));
  EXPECT_FALSE(enabled(kPrint));
  image().cornerMarks = true;
  // The field is set behind the window's back, so the change is announced for the enabling to be
  // worked out again. Corner marks make the image printable but give nothing to save, which is why
  // only kPrint turns on.
  image().changed();
  EXPECT_FALSE(enabled(kSave));
  EXPECT_TRUE(enabled(kPrint));
  EXPECT_TRUE(frame.action(kCornerMarks)->isChecked());
  // A command the image carries out reaches it; a disabled one does not.
  frame.runCommand(kToolLine);
  frame.runCommand(kCut);
  EXPECT_EQ(image().commands, std::vector<int>{kToolLine});
  // The wizard adding a paper while the image holds objects asks; No keeps the paper.
  frame.action(kShowPaperList)->trigger();
  image().objects = 1;
  // Takes the place of the wizard's work: the new paper becomes current at once, before the
  // question. After No the tool must therefore go back from paper 4 to paper 0.
  papers().wizard = [&] { tool.setCurrentPaper(4); };
  box.answers = {Answer::No};
  frame.action(kNewPaper)->trigger();
  EXPECT_EQ(tool.currentPaper(), 0);
  EXPECT_EQ(box.shown.size(), 1u);
}

TEST_F(MainWindow, AcceleratorsReachTheirCommands) {
  CMainFrame& frame = open();
  frame.show();
  frame.activateWindow();
  // Qt matches shortcuts against the active window, so without activation the keys below might
  // reach no command.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  // Starts from a place outside the right pane, so that F6 has to move the focus there and
  // Shift+F6 has to take it away again.
  frame.navigationBar()->setFocus();
  QTest::keyClick(&frame, Qt::Key_F6);
  EXPECT_TRUE(frame.rightPane()->currentWidget()->hasFocus());
  QTest::keyClick(&frame, Qt::Key_F6, Qt::ShiftModifier);
  EXPECT_FALSE(frame.rightPane()->currentWidget()->hasFocus());
  frame.action(kShowImageView)->trigger();
  image().selected = 0;
  image().objects = 1;
  // The shortcut of a disabled action does nothing. With one object, selected, cut and copy become
  // available, but only once the enabling has been refreshed.
  frame.updateCommands();
  QTest::keyClick(&frame, Qt::Key_Delete, Qt::ShiftModifier);    // cut
  QTest::keyClick(&frame, Qt::Key_Insert, Qt::ControlModifier);  // copy
  QTest::keyClick(&frame, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(image().commands, (std::vector<int>{kCut, kCopy, kPrint}));
}

TEST_F(MainWindow, BarTogglesHideAndShowTheirBars) {
  CMainFrame& frame = open();
  // isVisible() is false for every child of a hidden window, so without this the bars would look
  // hidden whatever their toggles did.
  frame.show();
  struct Case {
    int id;
    const char* bar;
  } cases[] = {{kToggleStandardBar, "128"}, {kTogglePaperBar, "paperBar"}, {kToggleObjectBar, "146"}};
  for (const Case& c : cases) {
    QToolBar* bar = frame.findChild<QToolBar*>(c.bar);
    ASSERT_NE(bar, nullptr) << c.bar;
    QAction* toggle = frame.action(c.id);
    EXPECT_TRUE(toggle->isChecked());
    toggle->trigger();
    EXPECT_FALSE(bar->isVisible()) << c.bar;
    EXPECT_FALSE(toggle->isChecked());
    frame.refreshBars();  // keeps the hidden bar hidden
    EXPECT_FALSE(bar->isVisible()) << c.bar;
    toggle->trigger();
    EXPECT_TRUE(bar->isVisible()) << c.bar;
    EXPECT_TRUE(toggle->isChecked());
  }
}

TEST_F(MainWindow, BannerBorderIsLockedNavigationBorderMoves) {
  CMainFrame& frame = open();
  frame.show();
  QApplication::processEvents();
  // Drags the border after the first pane: handle(1) lies between panes 0 and 1, while handle(0)
  // is the one Qt keeps hidden. The points are relative to the handle.
  auto drag = [](QSplitter* splitter, QPoint by) {
    QSplitterHandle* handle = splitter->handle(1);
    QPoint from = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, from + by);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + by);
  };
  QList<int> inner = frame.innerSplitter()->sizes();
  EXPECT_EQ(inner[0], 25);
  // Pulls 60 pixels down, far more than the 25 of the banner, and neither pane may change. The
  // plain arrow cursor checked next shows that the border does not offer to move either.
  drag(frame.innerSplitter(), QPoint(0, 60));
  EXPECT_EQ(frame.innerSplitter()->sizes(), inner);
  EXPECT_EQ(frame.innerSplitter()->handle(1)->cursor().shape(), Qt::ArrowCursor);
  QList<int> outer = frame.outerSplitter()->sizes();
  EXPECT_EQ(outer[0], 120);
  drag(frame.outerSplitter(), QPoint(50, 0));
  // The navigation pane starts at 120 pixels and follows the drag of 50 to the right: 120 + 50 =
  // 170.
  EXPECT_EQ(frame.outerSplitter()->sizes()[0], 170);
}

TEST_F(MainWindow, BannerIsWhiteTextOnTealInAGreyEdge) {
  CMainFrame& frame = open();
  frame.show();
  QApplication::processEvents();
  QImage banner = frame.banner()->grab().toImage();
  ASSERT_EQ(banner.height(), 25);
  EXPECT_EQ(banner.pixelColor(0, 0), QColor(0xC0, 0xC0, 0xC0));
  // Column 2 is still grey and column 3 is teal, so the left edge is three pixels wide. The last
  // teal point checked, width - 4 and row 21 of 25, leaves the same three pixels on the right and
  // at the bottom.
  EXPECT_EQ(banner.pixelColor(2, 12), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(banner.pixelColor(3, 3), QColor(0x40, 0x80, 0x80));
  EXPECT_EQ(banner.pixelColor(banner.width() - 4, 21), QColor(0x40, 0x80, 0x80));
  // Counts only pure white. Smoothed letter edges are mixed colours and do not count, so the limit
  // is low: 30 of the 116 x 17 = 1972 pixels looked at.
  int white = 0;
  for (int x = 4; x < 120; ++x)
    for (int y = 4; y < 21; ++y) white += banner.pixelColor(x, y) == QColor(Qt::white);
  EXPECT_GT(white, 30) << "the printer's name is written in white";
}

TEST_F(MainWindow, HelpOpensTheToolsHtmlHelp) {
  CMainFrame& frame = open();
  UrlCatcher catcher;
  // Takes over file addresses for the whole program, so the help page ends up in catcher and no
  // browser starts.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
  frame.action(kHelp)->trigger();
  // Unset before the assertions, because a failed ASSERT leaves the function at once and would
  // skip it.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(catcher.urls.size(), 1);
  QString path = catcher.urls[0].toLocalFile();
  EXPECT_TRUE(path.endsWith(QStringLiteral("/share/qv620/QV620PAP.chm/index.html"))) << path.toStdString();
  QFile page(path);
  // The address alone would not show that the page is there, so the file is opened and searched
  // for the tool's name.
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QStringLiteral("用紙設定ツール")));
}

TEST_F(MainWindow, AboutBoxShowsTheVersion) {
  CMainFrame& frame = open();
  QString title, text;
  // The first function recognises the box, the second reads it and presses its button, the third
  // opens it. The strings are copied into locals while the box is still up, so the comparisons
  // below do not need it any more.
  WhenModal([](QWidget* w) { return w->objectName() == QStringLiteral("100"); },
            [&](QWidget* about) {
              title = about->windowTitle();
              text = about->findChild<QLabel*>(QStringLiteral("65535"))->text();
              QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
            },
            [&] { frame.action(kAbout)->trigger(); });
  EXPECT_EQ(title, QStringLiteral("用紙設定ﾂｰﾙのﾊﾞｰｼﾞｮﾝ情報"));
  EXPECT_EQ(text, QStringLiteral("\nZAM QV-610/QV-620 用紙設定ﾂｰﾙ          \n\nﾊﾞｰｼﾞｮﾝ  2.00"));
}

TEST_F(MainWindow, ObjectDrawnInTheRealEditViewMakesThePaperChangeAsk) {
  // Starts the tool through StartTool with no arguments instead of the fixture's open(), so the
  // objects counted here are drawn with the mouse and not set in a field. The window belongs to
  // started and lives until the end of the test.
  ToolStart started = StartTool(tool, papers::ParseToolArguments(0, nullptr));
  ASSERT_TRUE(started.frame);
  CMainFrame& frame = *started.frame;
  frame.resize(900, 700);
  frame.action(kShowImageView)->trigger();
  QApplication::processEvents();
  auto* view = frame.findChild<QWidget*>(QStringLiteral("CQV620PAPView"));
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(frame.action(kPrint)->isEnabled());
  frame.action(kToolRectangle)->trigger();
  // The drag runs from 20 pixels above and left of the centre to 20 below and right of it, which
  // draws a rectangle of about 40 by 40.
  QPoint from = view->rect().center() - QPoint(20, 20), to = view->rect().center() + QPoint(20, 20);
  QTest::mousePress(view, Qt::LeftButton, {}, from);
  QTest::mouseMove(view, to);
  QTest::mouseRelease(view, Qt::LeftButton, {}, to);
  frame.updateCommands();
  ASSERT_EQ(frame.image().objectCount(), 1);
  EXPECT_TRUE(frame.action(kSave)->isEnabled());
  EXPECT_TRUE(frame.action(kPrint)->isEnabled());
  // The same choice is made twice. No keeps the object and paper 0; Yes empties the image and
  // moves to paper 3, after which there is nothing left to save.
  box.answers = {Answer::No, Answer::Yes};
  Choose(Control<QComboBox>(frame, 1001), 3);
  EXPECT_EQ(frame.image().objectCount(), 1);
  EXPECT_EQ(tool.currentPaper(), 0);
  Choose(Control<QComboBox>(frame, 1001), 3);
  EXPECT_EQ(frame.image().objectCount(), 0);
  EXPECT_EQ(tool.currentPaper(), 3);
  EXPECT_EQ(box.shown.size(), 2u);
  EXPECT_FALSE(frame.action(kSave)->isEnabled());
}

TEST_F(MainWindow, PrinterChangeGivesTheOneHeadListItsSixteenColumns) {
  ToolStart started = StartTool(tool, papers::ParseToolArguments(0, nullptr));
  ASSERT_TRUE(started.frame);
  CMainFrame& frame = *started.frame;
  auto* list = frame.findChild<QTreeView*>(QStringLiteral("CFormList"));
  ASSERT_NE(list, nullptr);
  // The two-head printer the tool starts with has 24 columns. After the change to the one-head
  // printer the same model must report 16, so the list keeps no columns of the printer before.
  EXPECT_EQ(list->model()->columnCount(), 24);
  EXPECT_EQ(list->model()->rowCount(), 13);
  frame.action(kShowImageView)->trigger();  // the list is rebuilt even while hidden
  ClickItem(frame, 0, 1);
  EXPECT_EQ(tool.printerName(), kOneHeadPrinter);
  EXPECT_EQ(list->model()->columnCount(), 16);
  EXPECT_EQ(frame.rightPane()->viewType(), CRightPaneFrame::kImageView);
  // A row chosen in the list becomes the paper of the paper bar.
  frame.action(kShowPaperList)->trigger();
  // Goes the other way from the paper bar: the list's row 4 sets the tool's paper, and the counter
  // ("5 / 13") and the combo box must follow it.
  list->setCurrentIndex(list->model()->index(4, 0));
  EXPECT_EQ(tool.currentPaper(), 4);
  EXPECT_EQ(Counter(frame), QStringLiteral("5 / 13"));
  EXPECT_EQ(Control<QComboBox>(frame, 1001)->currentIndex(), 4);
}

// ---------------------------------------------------------------------------------------------
// Placement

QString StoredPlacement(QSettings& settings) { return settings.value(QStringLiteral("Settings/WindowPos")).toString(); }

// The stored text is ten numbers, the last four being left, top, right and bottom. 40,30,840,630
// thus opens at (40, 30) with a size of 800 x 600, and closing at 50,60 with 1000 x 500 stores
// 50,60,1050,560.
TEST_F(MainWindow, PlacementIsStoredAndRestored) {
  settings()->setValue(QStringLiteral("Settings/WindowPos"), QStringLiteral("0,1,-1,-1,-1,-1,40,30,840,630"));
  {
    CMainFrame& frame = open();
    EXPECT_EQ(frame.geometry(), QRect(40, 30, 800, 600));
    EXPECT_TRUE(frame.isVisible());
    frame.setGeometry(50, 60, 1000, 500);
    frame.close();
  }
  EXPECT_EQ(StoredPlacement(*settings()), QStringLiteral("0,1,-1,-1,-1,-1,50,60,1050,560"));
  EXPECT_TRUE(settings()->contains(QStringLiteral("Control Bar/State")));
  EXPECT_EQ(FindWindowW(kMainWindowClass, kMainWindowTitle), nullptr) << "gone once closed";
}

TEST_F(MainWindow, MaximizedWindowReopensInItsNormalRectangle) {
  settings()->setValue(QStringLiteral("Settings/WindowPos"), QStringLiteral("0,1,-1,-1,-1,-1,40,30,840,630"));
  {
    CMainFrame& frame = open();
    frame.showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(frame.isMaximized());
    frame.close();
  }
  // The rectangle stored is the normal one from before maximizing, not the size of the screen.
  // Only the first two numbers tell the states apart: 0,1 for a window closed in its normal state,
  // 2,3 for one closed maximized.
  EXPECT_EQ(StoredPlacement(*settings()), QStringLiteral("2,3,-1,-1,-1,-1,40,30,840,630"));
  // The first window has to be gone before the second opens; the reference frame must not be used
  // after this.
  frame.reset();
  CMainFrame& again = open();
  EXPECT_FALSE(again.isMaximized());
  EXPECT_EQ(again.geometry(), QRect(40, 30, 800, 600));
}

TEST_F(MainWindow, PlacementOnAScreenNoLongerThereComesBackOnTheScreen) {
  // The rectangle lies far outside the screen and measures 5900 - 5000 = 900 by 4600 - 4000 = 600.
  // The size is kept, and only the position moves to the top left corner of the usable area.
  settings()->setValue(QStringLiteral("Settings/WindowPos"), QStringLiteral("0,1,-1,-1,-1,-1,5000,4000,5900,4600"));
  CMainFrame& frame = open();
  EXPECT_EQ(frame.size(), QSize(900, 600));
  EXPECT_EQ(frame.pos(), QGuiApplication::primaryScreen()->availableGeometry().topLeft());
}

TEST_F(MainWindow, DamagedPlacementIsIgnored) {
  // In turn: nine numbers, eleven numbers, a word in place of a number, a right edge left of the
  // left one (840 to 40), and an empty field. Each must be dropped whole, with no part of it used.
  for (const char* stored : {"0,1,-1,-1,-1,-1,40,30,840", "0,1,-1,-1,-1,-1,40,30,840,630,7", "zero,1,2,3,4,5,6,7,8,9",
                             "0,1,-1,-1,-1,-1,840,30,40,630", "0,1,,-1,-1,-1,40,30,840,630"}) {
    SCOPED_TRACE(stored);
    frame.reset();
    settings()->setValue(QStringLiteral("Settings/WindowPos"), QString::fromLatin1(stored));
    CMainFrame& frame = open();
    EXPECT_TRUE(frame.isVisible());
    // The window opens at its default 900 x 600. A size of 800 x 600, or the position (40, 30)
    // checked next, would mean that the numbers of a damaged text had been used after all.
    EXPECT_EQ(frame.size(), QSize(900, 600));
    EXPECT_NE(frame.pos(), QPoint(40, 30));
  }
}

}  // namespace
}  // namespace qv::app::testing
