// The property-sheet host driven as a driver drives it: a stand-in sheet entry adds pages whose
// procedures record the messages they get, while a script clicks the real dialog.
#include <dlfcn.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sheets/compstui.h"
#include "platform/sheets/sheet_messages.h"
#include "platform/spooler/spooler.h"

namespace {

// Drives the sheet host through its shared library with a fake driver entry and page procedure,
// and checks message order, results and application handling. Each test describes its pages and a
// script in a Fixture; StandInEntry adds the pages, and RecordingPage logs their messages and
// queues the script when the first page is initialised. The script runs inside the host's modal
// loop, so Run returns only after the sheet has been closed. Entry and page procedure are plain
// functions that find the fixture through g_fixture, which SetUp sets and TearDown clears.
struct Fixture;
Fixture* g_fixture = nullptr;

struct PageSpec {
  int dialogId;
  const char16_t* title;
  DWORD flags;
};

// One fixture may serve several runs, and the host resets nothing in it. Before another run
// pageWidgets must be emptied, because the script is queued only when the list holds exactly one
// widget. Its pointers dangle once Run has returned, since the dialog owns the pages.
struct Fixture {
  std::vector<PageSpec> pages;
  WORD headerFlags = PSUIHDRF_PROPTITLE;
  bool failInit = false;
  std::vector<std::string> log;       // page messages: "INIT 10", "SET 10", ...
  std::vector<WORD> reasons;          // reasons the entry was called with
  std::vector<QWidget*> pageWidgets;  // by dialog order
  // Points into the host's own run record, so it is usable only while Run is executing.
  PROPSHEETUI_INFO* info = nullptr;
  std::function<void(QDialog*)> script;  // runs once the sheet is up
  bool withControls = false;             // each page gets a hidden field, then a check box
};

// An unlisted code still gets a text, so an unexpected notification breaks the exact log
// comparisons instead of going unnoticed.
std::string Name(UINT code) {
  if (code == PSN_SETACTIVE) return "SET";
  if (code == PSN_KILLACTIVE) return "KILL";
  if (code == PSN_APPLY) return "APPLY";
  if (code == PSN_HELP) return "HELP";
  if (code == PSN_RESET) return "RESET";
  return "NOTIFY?";
}

INT_PTR RecordingPage(HWND window, UINT message, WPARAM, LPARAM lParam) {
  QWidget* widget = qv::sheets::WidgetOf(window);
  if (message == WM_INITDIALOG) {
    auto* added = reinterpret_cast<PROPSHEETPAGEW*>(lParam);
    // Only WM_INITDIALOG brings the page record; later messages find the page's number through
    // this property.
    widget->setProperty("testId", added->dialogId);
    g_fixture->pageWidgets.push_back(widget);
    if (g_fixture->withControls) {
      auto* layout = new QVBoxLayout(widget);
      // The hidden field is created before the check box, so a search for the first control meets
      // it first and has to skip it. Only the box is named, for example "first10", which lets a
      // test tell where the focus went.
      auto* hidden = new QLineEdit(widget);
      hidden->hide();
      layout->addWidget(hidden);
      auto* box = new QCheckBox(QStringLiteral("box"), widget);
      box->setObjectName(QStringLiteral("first%1").arg(added->dialogId));
      layout->addWidget(box);
    }
    g_fixture->log.push_back("INIT " + std::to_string(added->dialogId));
    auto* page = reinterpret_cast<PROPSHEETPAGEW*>(lParam);
    // StandInEntry puts 77 in each page it adds; finding it here shows that the host hands back
    // the page's own parameter.
    EXPECT_EQ(page->lParam, 77);
    // The size is 1 only for the first page. The zero timer cannot fire before an event loop runs,
    // so the script starts once the host has initialised the remaining pages and entered exec(),
    // when the sheet is the active modal widget.
    if (g_fixture->pageWidgets.size() == 1 && g_fixture->script)
      QTimer::singleShot(0, [] { g_fixture->script(qobject_cast<QDialog*>(QApplication::activeModalWidget())); });
    return TRUE;
  }
  const std::string id = std::to_string(widget->property("testId").toInt());
  if (message == WM_HELP) g_fixture->log.push_back("WM_HELP " + id);
  if (message != WM_NOTIFY) return FALSE;
  UINT code = reinterpret_cast<NMHDR*>(lParam)->code;
  // Logged before the result is reported below: the applied listener runs inside that call and
  // expects "APPLY 10" to be the last entry already.
  g_fixture->log.push_back(Name(code) + " " + id);
  // The first page reports OK for the whole sheet when it applies, as a driver's page does.
  if (code == PSN_APPLY && id == "10")
    g_fixture->info->pfnComPropSheet(g_fixture->info->hComPropSheet, CPSFUNC_SET_RESULT, 1, CPSUI_OK);
  // Zero also answers PSN_KILLACTIVE; any other value there would make the host refuse to apply,
  // and OK would leave the sheet open.
  return PSNRET_NOERROR;
}

// Plays the driver's side of the protocol. A positive return accepts the call; at INIT anything
// else makes the host give up before a window is shown.
LONG StandInEntry(PROPSHEETUI_INFO* info, LPARAM param) {
  g_fixture->info = info;
  g_fixture->reasons.push_back(info->Reason);
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT:
      if (g_fixture->failInit) return -1;
      for (const PageSpec& spec : g_fixture->pages) {
        // The record may live on the stack for one iteration, because the host copies it and its
        // title while adding the page.
        PROPSHEETPAGEW page{};
        page.dwSize = sizeof(page);
        page.dwFlags = spec.flags;
        page.dialogId = spec.dialogId;
        page.pszTitle = spec.title;
        page.pfnDlgProc = &RecordingPage;
        page.lParam = 77;
        // Handles count from 1, so 0 can only mean that the page was refused.
        if (info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW,
                                  reinterpret_cast<LPARAM>(&page), 0) == 0)
          return -1;
      }
      // This value stands when no page reports a result, as in the test whose pages are 320 and
      // 319: only page 10 ever sends CPSFUNC_SET_RESULT.
      info->Result = CPSUI_OK;  // as the document sheet does: OK unless cancelled
      return 1;
    case PROPSHEETUI_REASON_GET_INFO_HEADER: {
      auto* header = reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(param);
      header->Flags = g_fixture->headerFlags;
      header->pTitle = u"ZAM QV-620";
      header->IconID = 64082;
      return 1;
    }
    case PROPSHEETUI_REASON_SET_RESULT:
      // The host reads info->Result after the dialog closes and just before DESTROY, so the last
      // value stored here is what the caller receives on OK.
      info->Result = static_cast<ULONG_PTR>(reinterpret_cast<SETRESULT_INFO*>(param)->Result);
      return 1;
    case PROPSHEETUI_REASON_DESTROY:
      return 1;
  }
  return -1;
}

class PropertySheetHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loading at run time exercises the exported C functions as a program without its own link to
    // the host would. RTLD_LOCAL keeps the library's symbols out of later lookups by other
    // libraries.
    library_ = dlopen((qv::spooler::LibraryDirectory() + "/libqv620sheets.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << dlerror();
    host_ = reinterpret_cast<CommonPropertySheetUIWFn>(dlsym(library_, kCommonPropertySheetUIWName));
    ASSERT_NE(host_, nullptr);
    // Help is offered on the first and third pages but not the second, so turning from 10 to 20
    // must disable the Help button.
    fixture_.pages = {{10, u"印刷設定", PSP_HASHELP}, {20, u"印刷品質", 0}, {30, u"カラー設定", PSP_HASHELP}};
    g_fixture = &fixture_;
  }
  void TearDown() override {
    g_fixture = nullptr;
    // TearDown also runs when an assertion in SetUp has failed, so the library may never have been
    // loaded.
    if (library_) dlclose(library_);
  }
  LONG Run(DWORD* result) { return host_(nullptr, &StandInEntry, 0, result); }

  void* library_ = nullptr;
  CommonPropertySheetUIWFn host_ = nullptr;
  Fixture fixture_;
};

// Looks a button up by the host's object names: "1" OK, "2" Cancel, "12321" Apply, "9" Help. The
// result is null when the sheet has no such button, which one test relies on.
QPushButton* Button(QDialog* sheet, const char* name) { return sheet->findChild<QPushButton*>(name); }

// Clicks the real tab bar, so the page change travels the same way as a user's.
void ClickTab(QDialog* sheet, int index) {
  QTabBar* bar = sheet->findChild<QTabWidget*>("12320")->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

TEST_F(PropertySheetHost, OkRunsTheProtocolInOrderAndReportsTheSheetsResult) {
  // Filled by the script and compared after Run, when the widgets no longer exist. Each flag
  // starts as the opposite of what is expected, so a script that did not run cannot pass.
  struct Seen {
    QString title;
    QStringList tabs;
    bool applyEnabledBefore = true, applyEnabledAfterChange = false;
    bool helpOnFirst = false, helpOnSecond = true;
    QString okText, cancelText, applyText;
  } seen;
  fixture_.script = [&](QDialog* sheet) {
    ASSERT_NE(sheet, nullptr);
    seen.title = sheet->windowTitle();
    auto* tabs = sheet->findChild<QTabWidget*>("12320");
    for (int i = 0; i < tabs->count(); ++i) seen.tabs << tabs->tabText(i);
    seen.okText = Button(sheet, "1")->text();
    seen.cancelText = Button(sheet, "2")->text();
    seen.applyText = Button(sheet, "12321")->text();
    seen.applyEnabledBefore = Button(sheet, "12321")->isEnabled();
    seen.helpOnFirst = Button(sheet, "9")->isEnabled();
    ClickTab(sheet, 1);
    seen.helpOnSecond = Button(sheet, "9")->isEnabled();
    // The widget belongs to page 20; the message climbs from it to the dialog through window(), as
    // a real page's would.
    qv::sheets::SendSheetMessage(g_fixture->pageWidgets[1], PSM_CHANGED, 0, 0);
    seen.applyEnabledAfterChange = Button(sheet, "12321")->isEnabled();
    // F1 reaches the active page as WM_HELP even though page 20 lacks PSP_HASHELP; that flag
    // governs only the Help button.
    QTest::keyClick(sheet, Qt::Key_F1);
    QTest::mouseClick(Button(sheet, "1"), Qt::LeftButton);
  };
  // 99 is neither CPSUI_OK nor CPSUI_CANCEL, so a result the host failed to write would show.
  DWORD result = 99;
  EXPECT_EQ(Run(&result), CPSUI_OK);
  EXPECT_EQ(result, static_cast<DWORD>(CPSUI_OK));
  EXPECT_EQ(seen.title, QString::fromUtf8("ZAM QV-620のプロパティ"));
  EXPECT_EQ(seen.tabs, (QStringList{"印刷設定", "印刷品質", "カラー設定"}));
  EXPECT_EQ(seen.okText, "OK");
  EXPECT_EQ(seen.cancelText, QString::fromUtf8("キャンセル"));
  EXPECT_EQ(seen.applyText, QString::fromUtf8("適用"));
  EXPECT_FALSE(seen.applyEnabledBefore);
  EXPECT_TRUE(seen.applyEnabledAfterChange);
  EXPECT_TRUE(seen.helpOnFirst);
  EXPECT_FALSE(seen.helpOnSecond);
  // All pages are initialised before the first is activated. OK then sends KILL to the active page
  // 20 alone, but APPLY to all three, including page 30, which was never opened.
  const std::vector<std::string> expected = {
      "INIT 10", "INIT 20", "INIT 30", "SET 10", "KILL 10", "SET 20", "WM_HELP 20",
      "KILL 20", "APPLY 10", "APPLY 20", "APPLY 30"};
  EXPECT_EQ(fixture_.log, expected);
  const std::vector<WORD> reasons = {PROPSHEETUI_REASON_INIT, PROPSHEETUI_REASON_GET_INFO_HEADER,
                                     PROPSHEETUI_REASON_SET_RESULT, PROPSHEETUI_REASON_DESTROY};
  EXPECT_EQ(fixture_.reasons, reasons);
  // The caller is no Qt program: the application made for the sheet is gone again.
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

// The application made for the sheet looks like every program of the suite and carries the
// program's name; the sheet opens with a visible focus on its first control.
TEST_F(PropertySheetHost, OwnApplicationHasTheProgramsNameFontAndJapaneseTextsAndTheFocusShows) {
  fixture_.withControls = true;
  struct Seen {
    QString name, family, exactFamily, folderText;
    QString focus, focusAfterTurn;
    bool focusShows = false;
  } seen;
  fixture_.script = [&](QDialog* sheet) {
    ASSERT_NE(sheet, nullptr);
    seen.name = QCoreApplication::applicationName();
    seen.family = QApplication::font().family();
    // QFont returns the family that was asked for, while QFontInfo returns the one actually
    // matched, so only this value reveals a substitute.
    seen.exactFamily = QFontInfo(QApplication::font()).family();
    seen.folderText = QCoreApplication::translate("QFileDialog", "Folder");
    sheet->activateWindow();
    // Activation depends on the window system and arrives later, so wait up to 100 × 10 ms, about
    // a second.
    for (int i = 0; i < 100 && !sheet->isActiveWindow(); ++i) QTest::qWait(10);
    // The dialog turns the focus display on in a queued call after activation; this wait lets that
    // call run.
    QTest::qWait(20);
    if (QWidget* focus = QApplication::focusWidget()) seen.focus = focus->objectName();
    seen.focusShows = sheet->testAttribute(Qt::WA_KeyboardFocusChange);
    QTest::keyClick(sheet, Qt::Key_Tab, Qt::ControlModifier);
    if (QWidget* focus = QApplication::focusWidget()) seen.focusAfterTurn = focus->objectName();
    QTest::mouseClick(Button(sheet, "2"), Qt::LeftButton);
  };
  DWORD result = 99;
  Run(&result);
  // The name is read from the running executable, so it follows the name of the test binary, not
  // the host's fallback.
  EXPECT_EQ(seen.name, "test_sheets");
  EXPECT_EQ(seen.family, "IPAPGothic");
  EXPECT_EQ(seen.exactFamily, "IPAPGothic");  // installed: no fallback font
  EXPECT_EQ(seen.folderText, QString::fromUtf8("フォルダ"));
  EXPECT_EQ(seen.focus, "first10");
  EXPECT_TRUE(seen.focusShows);
  EXPECT_EQ(seen.focusAfterTurn, "first20");
}

TEST_F(PropertySheetHost, CancelAndClosingTheWindowReportCancelWithoutApplying) {
  for (bool byWindowManager : {false, true}) {
    // Without clearing, the second pass would start with three widgets in the list, its script
    // would not be queued, and the modal sheet would stay open.
    fixture_.log.clear();
    fixture_.pageWidgets.clear();
    fixture_.script = [&](QDialog* sheet) {
      ASSERT_NE(sheet, nullptr);
      if (byWindowManager)
        sheet->close();
      else
        QTest::mouseClick(Button(sheet, "2"), Qt::LeftButton);
    };
    DWORD result = 99;
    EXPECT_EQ(Run(&result), CPSUI_CANCEL);
    // The entry set CPSUI_OK at INIT, yet cancelling overrides it in both the return value and the
    // stored result.
    EXPECT_EQ(result, static_cast<DWORD>(CPSUI_CANCEL));
    // Leaving by Cancel sends the pages nothing: neither KILL nor APPLY follows the first
    // activation.
    EXPECT_EQ(fixture_.log, (std::vector<std::string>{"INIT 10", "INIT 20", "INIT 30", "SET 10"}));
  }
}

TEST_F(PropertySheetHost, ApplyAppliesAndKeepsTheSheetOpen) {
  std::vector<std::string> afterApply;
  fixture_.script = [&](QDialog* sheet) {
    qv::sheets::SendSheetMessage(g_fixture->pageWidgets[0], PSM_CHANGED, 0, 0);
    QTest::mouseClick(Button(sheet, "12321"), Qt::LeftButton);
    // Copied now, because the Help click below adds another entry.
    afterApply = g_fixture->log;
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(Button(sheet, "12321")->isEnabled());
    QTest::mouseClick(Button(sheet, "9"), Qt::LeftButton);
    QTest::mouseClick(Button(sheet, "2"), Qt::LeftButton);
  };
  DWORD result = 99;
  // Page 10 has already reported OK through Apply, but the return value tells only how the sheet
  // was closed.
  EXPECT_EQ(Run(&result), CPSUI_CANCEL);
  // The closing "SET 10" comes from Apply itself: the page was told to leave so that it stores its
  // controls, and is then activated again to refill them.
  EXPECT_EQ(afterApply, (std::vector<std::string>{"INIT 10", "INIT 20", "INIT 30", "SET 10", "KILL 10",
                                                  "APPLY 10", "APPLY 20", "APPLY 30", "SET 10"}));
  EXPECT_EQ(fixture_.log.back(), "HELP 10");
}

// The program's listener hears of every result applied while the sheet is open, after the
// entry took it; Cancel tells it nothing more, and a removed listener hears nothing.
TEST_F(PropertySheetHost, TheAppliedListenerHearsApplyAndOkWhileTheSheetIsOpen) {
  auto setListener = reinterpret_cast<SetSheetAppliedListenerFn>(dlsym(library_, kSetSheetAppliedListenerName));
  ASSERT_NE(setListener, nullptr);
  struct Heard {
    int count = 0;
    std::vector<std::string> logWhenHeard;
    std::vector<WORD> reasonsWhenHeard;
  } heard;
  // The listener is a plain function pointer, so the lambda captures nothing and gets its state
  // through the context.
  setListener(
      [](void* context) {
        auto* h = static_cast<Heard*>(context);
        ++h->count;
        h->logWhenHeard = g_fixture->log;
        h->reasonsWhenHeard = g_fixture->reasons;
        EXPECT_NE(QApplication::activeModalWidget(), nullptr);  // the sheet is still up
      },
      &heard);
  int afterApply = -1;
  fixture_.script = [&](QDialog* sheet) {
    qv::sheets::SendSheetMessage(g_fixture->pageWidgets[0], PSM_CHANGED, 0, 0);
    QTest::mouseClick(Button(sheet, "12321"), Qt::LeftButton);
    afterApply = heard.count;
    QTest::mouseClick(Button(sheet, "2"), Qt::LeftButton);
  };
  DWORD result = 99;
  EXPECT_EQ(Run(&result), CPSUI_CANCEL);
  EXPECT_EQ(afterApply, 1);
  EXPECT_EQ(heard.count, 1);  // Cancel adds nothing
  // The last entry is "APPLY 10", not "APPLY 30": the listener is called from within page 10's
  // procedure, before the other pages apply.
  EXPECT_EQ(heard.logWhenHeard.back(), "APPLY 10");
  // The entry has already recorded SET_RESULT, so whatever it keeps of the result is current when
  // the listener hears of it.
  EXPECT_EQ(heard.reasonsWhenHeard.back(), PROPSHEETUI_REASON_SET_RESULT);

  fixture_.script = [](QDialog* sheet) { QTest::mouseClick(Button(sheet, "1"), Qt::LeftButton); };
  fixture_.pageWidgets.clear();
  EXPECT_EQ(Run(&result), CPSUI_OK);
  EXPECT_EQ(heard.count, 2);

  // Removed before heard goes out of scope, since the host would otherwise keep a pointer to it.
  // The same script then closes a third sheet with OK, and the count stays at 2.
  setListener(nullptr, nullptr);
  fixture_.pageWidgets.clear();
  EXPECT_EQ(Run(&result), CPSUI_OK);
  EXPECT_EQ(heard.count, 2);
}

TEST_F(PropertySheetHost, NoApplyButtonWhenAskedAndNoHelpButtonWithoutHelpPages) {
  fixture_.headerFlags = PSUIHDRF_PROPTITLE | PSUIHDRF_NOAPPLYNOW;
  // Neither page sets PSP_HASHELP, and the host makes a Help button only if at least one page
  // does.
  fixture_.pages = {{320, u"用紙設定", 0}, {319, u"ﾊﾞｰｼﾞｮﾝ情報", 0}};
  bool apply = true, help = true;
  fixture_.script = [&](QDialog* sheet) {
    apply = Button(sheet, "12321") != nullptr;
    help = Button(sheet, "9") != nullptr;
    QTest::mouseClick(Button(sheet, "1"), Qt::LeftButton);
  };
  DWORD result = 99;
  EXPECT_EQ(Run(&result), CPSUI_OK);
  EXPECT_FALSE(apply);
  EXPECT_FALSE(help);
}

TEST_F(PropertySheetHost, AFailedInitShowsNothingAndFails) {
  fixture_.failInit = true;
  DWORD result = 99;
  EXPECT_LT(Run(&result), 0);
  // The host returns before it reaches the result, so the caller's variable keeps its 99.
  EXPECT_EQ(result, 99u);
  // A failed INIT ends the exchange at once: the entry gets no DESTROY, so it has to release by
  // itself whatever it had set up.
  EXPECT_EQ(fixture_.reasons, std::vector<WORD>{PROPSHEETUI_REASON_INIT});
}

TEST_F(PropertySheetHost, ACallersOwnApplicationIsUsedAndKept) {
  // Qt refers to argc and argv for as long as the application lives, so they are declared first
  // and outlive it.
  int argc = 1;
  char name[] = "caller";
  char* argv[] = {name, nullptr};
  QApplication caller(argc, argv);
  fixture_.script = [&](QDialog* sheet) { QTest::mouseClick(Button(sheet, "1"), Qt::LeftButton); };
  DWORD result = 99;
  EXPECT_EQ(Run(&result), CPSUI_OK);
  // The host borrowed the existing application; the same object must still be registered after the
  // sheet has closed.
  EXPECT_EQ(QCoreApplication::instance(), &caller);
}

}  // namespace
