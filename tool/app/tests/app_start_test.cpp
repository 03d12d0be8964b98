// Start-up of the tool: the printer named on the command line, a label image file to open, the
// window listed among the system's windows, and a second start handing over to the first.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

#include "platform/testing/temp_store.h"
#include "tool/app/image_view_pane.h"
#include "tool/app/right_pane_frame.h"
#include "tool/app/tests/app_fixture.h"

namespace qv::app::testing {
namespace {

using StartUp = AppTest;

// The program's look (made by the test environment as by main()): one Japanese font for all its
// text, Latin letters included, and Qt's own dialogs in Japanese whatever the locale.
TEST_F(StartUp, TheApplicationHasTheInterfaceFontAndJapaneseQtTexts) {
  // Checks the font asked for; the loop below checks the one found.
  EXPECT_EQ(QApplication::font().family(), "IPAPGothic");
  EXPECT_EQ(QApplication::font().pointSize(), 9);
  for (const char* text : {"ZAM QV-620", "はがき(100 x 148)"}) {
    QLabel label(QString::fromUtf8(text));
    // QFontInfo reports the font in use after matching, so a missing font shows up here even
    // though the request names it.
    EXPECT_EQ(QFontInfo(label.font()).family(), "IPAPGothic") << text;
  }
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Folder"), QString::fromUtf8("フォルダ"));
  // Here any translation will do; only the untranslated English text fails.
  EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

// Runs the whole start-up once for each form of the argument. With no name, or one that matches no
// printer, the tool ends on the two-head printer.
TEST_F(StartUp, SelectsThePrinterOfTheCommandLine) {
  struct Case {
    std::vector<std::string> arguments;
    const char* printer;
  } cases[] = {
      {{}, kTwoHeadPrinter},
      {{"\"/PZAM QV-610\""}, kOneHeadPrinter},  // as the driver's device page starts it
      {{"/PZAM QV-610"}, kOneHeadPrinter},      // as a shell passes "/PZAM QV-610"
      {{"\"/PZAM QV-610"}, kTwoHeadPrinter},    // no closing quote: "ZAM QV-61" is no printer
      {{"\"/PNo such printer\""}, kTwoHeadPrinter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
    // A new tool each round, so that the printer chosen in one case cannot carry over to the next.
    papers::PaperTool run(box);
    ToolStart started = start(c.arguments, run);
    ASSERT_EQ(started.result, StartResult::Run);
    ASSERT_TRUE(started.frame);
    EXPECT_EQ(run.printerName(), c.printer);
    // The printer box in the window must agree with the tool's own state.
    EXPECT_EQ(started.frame->findChild<QComboBox*>(QStringLiteral("1000"))->currentText(), QString::fromLatin1(c.printer));
    EXPECT_TRUE(started.frame->isVisible());
    // The window found by class and title must be this frame's; a second start looks for a running
    // tool by the same pair.
    EXPECT_EQ(FindWindowW(kMainWindowClass, kMainWindowTitle), started.frame->handle());
    // The window must leave the system's list before the next round, or that start would hand over
    // to it instead of running.
    started.frame.reset();
    EXPECT_EQ(FindWindowW(kMainWindowClass, kMainWindowTitle), nullptr);
    EXPECT_TRUE(image().opened.empty());
  }
}

TEST_F(StartUp, ImageFileOfTheCommandLineOpensInTheImageView) {
  qv::testing::TempDir files;
  // The file is never created: RecordingImage only notes the path and reports success.
  std::string label = (files.path() / "ラベル.LIM").string();
  papers::PaperTool run(box);
  ToolStart started = start({"/PZAM QV-610", label}, run);
  ASSERT_TRUE(started.frame);
  EXPECT_EQ(run.printerName(), kOneHeadPrinter);
  ASSERT_EQ(image().opened.size(), 1u);
  EXPECT_EQ(image().opened[0], QString::fromStdString(label));
  EXPECT_EQ(started.frame->rightPane()->viewType(), CRightPaneFrame::kImageView);
}

TEST_F(StartUp, SecondStartOnlyTellsTheRunningWindowToComeToTheFront) {
  // A bare window with the tool's class and title is enough to pass for a running tool, and its
  // messages can be taken one by one here.
  auto running = windows::Window::Create(kMainWindowClass, kMainWindowTitle);
  ASSERT_TRUE(running);
  papers::PaperTool second(box);
  ToolStart again = start({"\"/PZAM QV-620\""}, second);
  EXPECT_EQ(again.result, StartResult::ActivatedOther);
  EXPECT_FALSE(again.frame);
  auto message = running->take(0);
  ASSERT_TRUE(message);
  // Without a file argument the request to come to the front is the one message sent.
  EXPECT_EQ(message->message, WM_USER + 1u);
  EXPECT_FALSE(running->take(0)) << "no image file to hand over";
  EXPECT_TRUE(second.printers().empty()) << "the second start looks for no printers";
}

TEST_F(StartUp, SecondStartRaisesTheFirstAndHandsItsFileOver) {
  CMainFrame& first = open();
  // Minimized first, so that coming to the front can be seen as a change of state.
  first.showMinimized();
  QApplication::processEvents();
  ASSERT_TRUE(first.isMinimized());
  papers::PaperTool second(box);
  qv::testing::TempDir files;
  // The file name is relative on purpose; the printer named differs from the one the first window
  // uses.
  ToolStart again = start({"\"/PZAM QV-610\"", "label.lim"}, second);
  EXPECT_EQ(again.result, StartResult::ActivatedOther);
  EXPECT_FALSE(again.frame);
  // The path must arrive absolute, because a running tool may have another working directory than
  // the second start.
  QString expected = QFileInfo(QStringLiteral("label.lim")).absoluteFilePath();
  // The message is handled in the event loop, so the test runs it for up to 100 x 10 ms, one
  // second, and leaves as soon as the file arrives.
  for (int i = 0; i < 100 && image().opened.empty(); ++i) QTest::qWait(10);
  EXPECT_FALSE(first.isMinimized());
  ASSERT_EQ(image().opened.size(), 1u);
  EXPECT_EQ(image().opened[0], expected);
  EXPECT_EQ(first.rightPane()->viewType(), CRightPaneFrame::kImageView);
  EXPECT_EQ(tool.printerName(), kTwoHeadPrinter) << "the running window keeps its printer";
}

TEST_F(StartUp, ProgramStartedAgainHandsOverAndEnds) {
  CMainFrame& first = open();
  qv::testing::TempDir files;
  QString label = QString::fromStdString((files.path() / "card.lim").string());
  QProcess program;
  // Runs the built program as a process of its own, so the hand-over crosses a process boundary,
  // unlike in the test above.
  program.setProgram(QString::fromStdString((qv::testing::BinDirectory() / "qv620pap").string()));
  program.setArguments({QStringLiteral("\"/PZAM QV-620\""), label});
  program.start();
  ASSERT_TRUE(program.waitForStarted(10000));
  // Waits by running this process's event loop, so the first window can respond while the other
  // program is still working; waitForFinished would block it. The limit is 1000 x 10 ms, ten
  // seconds.
  for (int i = 0; i < 1000 && program.state() != QProcess::NotRunning; ++i) QTest::qWait(10);
  ASSERT_EQ(program.state(), QProcess::NotRunning) << "the second start ends by itself";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  // The program may end before its message has been handled here.
  for (int i = 0; i < 100 && image().opened.empty(); ++i) QTest::qWait(10);
  ASSERT_EQ(image().opened.size(), 1u);
  EXPECT_EQ(image().opened[0], label);
  EXPECT_TRUE(first.isVisible());
}

// Without a display the program says so in one line and ends with status 1, not with Qt's
// abort.
TEST_F(StartUp, ProgramWithoutADisplaySaysItNeedsOne) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // All three go, since any one of them could still lead Qt to a display or platform plugin.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(QString::fromLatin1(name));
  QProcess program;
  program.setProcessEnvironment(environment);
  program.setProgram(QString::fromStdString((qv::testing::BinDirectory() / "qv620pap").string()));
  program.start();
  // Blocking is fine here, as this program needs nothing from the test's event loop.
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 1);
  // The whole output is compared, so an extra line from Qt fails the test too.
  EXPECT_EQ(program.readAllStandardError(), "qv620pap: a graphical display is needed (DISPLAY is not set)\n");
  EXPECT_EQ(program.readAllStandardOutput(), "");
}

TEST_F(StartUp, HandedOverLabelFileOpensInTheRealEditView) {
  // No view factories are passed, so the window gets the tool's own edit view, which the cast to
  // ImageViewPane below relies on.
  ToolStart started = StartTool(tool, papers::ParseToolArguments(0, nullptr));
  ASSERT_TRUE(started.frame);
  CMainFrame& frame = *started.frame;
  frame.resize(900, 700);
  frame.showImageView();
  // Lets the new size and the view switch take effect before the view's centre is used as a mouse
  // position.
  QApplication::processEvents();
  auto* view = frame.findChild<QWidget*>(QStringLiteral("CQV620PAPView"));
  ASSERT_NE(view, nullptr);
  // An ellipse is drawn with the mouse so that the saved file holds exactly one object to
  // recognise later.
  frame.runCommand(papers::command::kToolEllipse);
  QPoint from = view->rect().center(), to = from + QPoint(30, 40);
  QTest::mousePress(view, Qt::LeftButton, {}, from);
  QTest::mouseMove(view, to);
  QTest::mouseRelease(view, Qt::LeftButton, {}, to);
  ASSERT_EQ(frame.image().objectCount(), 1);
  qv::testing::TempDir files;
  std::string label = (files.path() / "円.lim").string();
  ASSERT_TRUE(static_cast<ImageViewPane&>(frame.image()).document().save(label));
  // Empties the image and turns to the paper list, so that the object and the image view seen at
  // the end can only come from the hand-over.
  frame.image().newDocument();
  frame.showPaperList();
  ASSERT_EQ(frame.image().objectCount(), 0);

  papers::PaperTool second(box);
  EXPECT_EQ(start({label}, second).result, StartResult::ActivatedOther);
  // Waits for the object count rather than the message, as the file has to be read as well.
  for (int i = 0; i < 100 && frame.image().objectCount() == 0; ++i) QTest::qWait(10);
  EXPECT_EQ(frame.image().objectCount(), 1);
  EXPECT_EQ(frame.rightPane()->viewType(), CRightPaneFrame::kImageView);
  QAction* recent = frame.findChild<QAction*>(QStringLiteral("57616"));
  ASSERT_NE(recent, nullptr);
  EXPECT_TRUE(recent->isVisible());
  // Opening by hand-over also enters the file in the recent files, with its full path as the
  // action's data.
  EXPECT_EQ(recent->data().toString(), QString::fromStdString(label));
}

TEST_F(StartUp, ClosingOffersToSaveAModifiedImageAndAMissingFileIsNamed) {
  ToolStart started = StartTool(tool, papers::ParseToolArguments(0, nullptr));
  ASSERT_TRUE(started.frame);
  CMainFrame& frame = *started.frame;
  // A file that cannot be opened is reported through the tool's message box, which this fixture
  // records, so nothing has to be answered.
  EXPECT_FALSE(frame.openImageFile(QStringLiteral("/nonexistent/none.lim")));
  ASSERT_FALSE(box.shown.empty());
  EXPECT_EQ(box.lastText(), "ファイルを開けませんでした。");
  frame.resize(900, 700);
  QApplication::processEvents();
  auto* view = frame.findChild<QWidget*>(QStringLiteral("CQV620PAPView"));
  // The drawn rectangle makes the image modified; that is what brings up the question on closing.
  frame.runCommand(papers::command::kToolRectangle);
  QPoint from = view->rect().center(), to = from + QPoint(30, 40);
  QTest::mousePress(view, Qt::LeftButton, {}, from);
  QTest::mouseMove(view, to);
  QTest::mouseRelease(view, Qt::LeftButton, {}, to);
  ASSERT_EQ(frame.image().objectCount(), 1);
  // Cancel comes first because it leaves the window open for the second pass; No closes it.
  for (auto [button, closes] : {std::pair{QMessageBox::Cancel, false}, {QMessageBox::No, true}}) {
    QString text;
    // This question is a Qt box that blocks close(), so it is answered from the timer in
    // WhenModal.
    WhenModal([](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
              [&, button = button](QWidget* w) {
                auto* question = static_cast<QMessageBox*>(w);
                // The text is copied out now and checked after the box has gone.
                text = question->text();
                question->button(button)->click();
              },
              [&] { frame.close(); });
    EXPECT_EQ(text, QStringLiteral("無題 への変更を保存しますか？"));
    EXPECT_EQ(frame.isVisible(), !closes);
    // A refused close must keep the window in the system's list, and an accepted one must remove
    // it even though the frame object still exists.
    EXPECT_EQ(FindWindowW(kMainWindowClass, kMainWindowTitle) != nullptr, !closes);
  }
}

}  // namespace
}  // namespace qv::app::testing
