// The printer's properties: page 320 starts the paper settings tool for the printer, unless a
// paper information dialog is open in any process.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/codepage/codepage.h"
#include "platform/windows/windows.h"
#include "ui/entry_points.h"
#include "ui/sheet_host.h"
#include "ui/tool_launch.h"
#include "ui/widgets/tests/sheet_test_support.h"

extern char** environ;

namespace qv::ui::testing {
namespace {

constexpr char kHoldWindow[] = "QV620_TEST_HOLD_PAPER_INFORMATION";

// Started as a helper process (this test program with kHoldWindow set): shows a window titled
// like the paper information dialog until its standard input closes.
[[maybe_unused]] const bool kHelper = [] {
  // Runs during static initialisation, before main, so a helper never starts the tests; a normal
  // run leaves here at once.
  if (!std::getenv(kHoldWindow)) return false;
  auto window = qv::windows::Window::Create(u"#32770", kPaperInformationWindowTitle);
  (void)!::write(1, window ? "1" : "0", 1);
  // Blocks until the parent closes its end of the pipe, when read returns 0 and the loop ends.
  char byte;
  while (::read(0, &byte, 1) > 0) {
  }
  ::_exit(0);
}();

// Holds the helper for the object's lifetime. The constructor returns only after the helper has
// answered or failed, so check ready() before relying on the window.
class OtherProcessWindow {
 public:
  OtherProcessWindow() {
    int in[2], out[2];
    // Close-on-exec, so the helper holds no write end of its own input.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copies, so descriptors 0 and 1 survive the exec while the
    // original pipe ends close.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    ::setenv(kHoldWindow, "1", 1);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    // The variable is set only around this call, so the child inherits it through environ and the
    // parent does not keep it.
    bool started = posix_spawn(&pid_, self, &actions, nullptr, argv, environ) == 0;
    ::unsetenv(kHoldWindow);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // Kept open on purpose: this write end is what keeps the helper's window alive.
    input_ = in[1];
    char byte = 0;
    // The parent's copy of the write end is already closed, so a helper that dies early gives end
    // of file here instead of a wait without end.
    ready_ = started && ::read(out[0], &byte, 1) == 1 && byte == '1';
    ::close(out[0]);
  }
  ~OtherProcessWindow() {
    // Must come before waitpid: the helper exits only once its input closes, so waiting first
    // would hang.
    if (input_ >= 0) ::close(input_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  bool ready() const { return ready_; }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  bool ready_ = false;
};

class PaperSettingsPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(printer_.get(), nullptr);
    auto launch = ToolLaunchFor(kTwoHeadPrinter);
    ASSERT_TRUE(launch);
    program_ = WideToUtf8(launch->program);
    log_ = std::filesystem::path(WideToUtf8(launch->workingDirectory)) / "launched.txt";
    // A stand-in tool that notes where it ran and what it was given.
    std::filesystem::create_directories(std::filesystem::path(program_).parent_path());
    // Logs the folder, the argument count and the first argument. Writing under another name and
    // renaming keeps WaitForLog() from reading a half-written file.
    std::ofstream(program_) << "#!/bin/sh\n{ pwd; echo \"$#\"; printf '%s\\n' \"$1\"; } > launched.txt.new\n"
                               "mv launched.txt.new launched.txt\n";
    std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
  }
  // Runs the printer's properties; script runs on page 320.
  void RunDeviceSheet(std::function<void(QDialog*, QWidget*)> script) {
    // The script is set up first because the sheet runs inside the call below; its Cancel click
    // ends that call.
    WhenSheetOpens([&](QDialog* sheet) {
      QWidget* page = ShowPage(sheet, 320);
      ASSERT_NE(page, nullptr);
      script(sheet, page);
      ClickSheetButton(sheet, kCancel);
    });
    DEVICEPROPERTYHEADER header{};
    header.cbSize = sizeof(header);
    header.hPrinter = printer_.get();
    header.pszPrinterName = const_cast<LPWSTR>(kTwoHeadPrinter);
    DWORD result = 99;
    EXPECT_GE(RunCommonPropertySheet(nullptr, &DrvDevicePropertySheets, reinterpret_cast<LPARAM>(&header), &result), 0);
  }
  std::string WaitForLog() {
    // Waits up to 500 × 10 ms, about five seconds; if no log appears, the result is an empty
    // string.
    for (int i = 0; i < 500 && !std::filesystem::exists(log_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Declared before printer_, so the store is there when the printer is opened and outlasts its
  // handle.
  qv::testing::TempStore store_;
  PrinterHandle printer_{kTwoHeadPrinter};
  std::string program_;
  std::filesystem::path log_;
};

TEST_F(PaperSettingsPage, StartsTheToolInItsFolderWithThePrinterNameQuoted) {
  QString tabs;
  RunDeviceSheet([&](QDialog* sheet, QWidget* page) {
    auto* tabWidget = sheet->findChild<QTabWidget*>("12320");
    tabs = tabWidget->tabText(0) + "|" + tabWidget->tabText(1);
    EXPECT_EQ(sheet->findChild<QWidget*>(kApply), nullptr);
    EXPECT_EQ(sheet->findChild<QWidget*>(kHelp), nullptr);
    QTest::mouseClick(Control(page, 4064), Qt::LeftButton);
  });
  EXPECT_EQ(tabs, QString::fromUtf8("用紙設定|ﾊﾞｰｼﾞｮﾝ情報"));
  const std::string directory = std::filesystem::path(program_).parent_path().string();
  // The count of 1 shows that the space in the name did not split the argument; the quotes are
  // part of what the tool receives.
  EXPECT_EQ(WaitForLog(), directory + "\n1\n\"/PZAM QV-620\"\n");
}

TEST_F(PaperSettingsPage, RefusesWhileAPaperInformationDialogIsOpenInAnotherProcess) {
  OtherProcessWindow other;
  ASSERT_TRUE(other.ready());
  QString caption, text;
  RunDeviceSheet([&](QDialog*, QWidget* page) {
    // Set up from within the sheet's script, since the message box opens on top of the sheet
    // during the click.
    WhenModalOpens([](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                   [&](QWidget* w) {
                     auto* box = qobject_cast<QMessageBox*>(w);
                     caption = box->windowTitle();
                     text = box->text();
                     box->accept();
                   });
    QTest::mouseClick(Control(page, 4064), Qt::LeftButton);
  });
  EXPECT_EQ(caption, QString::fromUtf8("用紙設定ツール起動"));
  EXPECT_EQ(text, QString::fromUtf8("用紙情報変更画面が開いています。\n用紙情報変更を終了してください。"));
  // Gives a wrongly started tool time to write its log, without which the check could pass too
  // early.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(log_)) << "the tool was started";
}

}  // namespace
}  // namespace qv::ui::testing
