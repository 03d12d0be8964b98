// qv620 properties and print --dialog through the real sheet host, offscreen: the printer's
// printing preferences are titled as such and hide the paper-information button; a job's sheet
// is the printer's properties and offers it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "cli/tests/cli_runner.h"
#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

using testing::RunCli;

// The sheets need an application; made once the tests run (not while they are listed).
class ApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_cli_sheets";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { application_.reset(); }

 private:
  std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// What the sheet showed when it came up.
struct SeenSheet {
  QString title;
  bool paperInformationHidden = false;
  bool opened = false;
};

// Once a modal sheet is up: notes what it shows, runs change on its print settings page and
// presses the sheet buttons named in buttons ("1" OK, "2" Cancel, "12321" Apply), in order.
// Start before the command.
void WhenSheetOpens(SeenSheet& seen, QStringList buttons, std::function<void(QWidget*)> change = {}) {
  auto* timer = new QTimer;
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, started, &seen, buttons, change] {
    QWidget* sheet = QApplication::activeModalWidget();
    QWidget* page = sheet ? sheet->findChild<QWidget*>(QStringLiteral("318")) : nullptr;
    if (page) {
      timer->stop();
      timer->deleteLater();
      seen.opened = true;
      seen.title = sheet->windowTitle();
      if (QWidget* paperInformation = page->findChild<QWidget*>(QStringLiteral("4064")))
        seen.paperInformationHidden = paperInformation->isHidden();
      if (change) change(page);
      for (const QString& button : buttons)
        if (auto* press = sheet->findChild<QPushButton*>(button); press && press->isEnabled()) press->click();
    } else if (started->elapsed() > 10000) {
      timer->stop();
      timer->deleteLater();
      if (sheet) sheet->close();
    }
  });
  timer->start();
}

std::string Setting(const std::string& settings, const std::string& name) {
  const std::string key = "\n" + name + " ";
  const std::size_t at = ("\n" + settings).find(key);
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size() - 1;
  return settings.substr(start, settings.find('\n', start) - start);
}

class PropertiesSheet : public ::testing::Test {
 protected:
  qv::testing::TempStore store_{qv::testing::PrinterEvents::kRun};
};

TEST_F(PropertiesSheet, PreferencesAreTitledAsSuchAndStoreTheDefaultsWithoutPaperInformation) {
  for (const char* printer : {"ZAM QV-620", "ZAM QV-610"}) {
    SeenSheet seen;
    WhenSheetOpens(seen, {"1"}, [](QWidget* page) {
      if (auto* copies = page->findChild<QLineEdit*>(QStringLiteral("4071"))) copies->setText(QStringLiteral("4"));
    });
    const auto result = RunCli({"properties", printer});
    ASSERT_TRUE(seen.opened) << printer << ": " << result.err;
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(seen.title, QString::fromUtf8(printer) + QString::fromUtf8(" 印刷設定"));
    EXPECT_TRUE(seen.paperInformationHidden) << printer;
    EXPECT_EQ(Setting(RunCli({"settings", printer}).out, "dmCopies"), "4") << printer;
  }
}

TEST_F(PropertiesSheet, AJobsSheetIsThePrintersPropertiesWithPaperInformation) {
  const std::string before = RunCli({"settings", "ZAM QV-620"}).out;
  SeenSheet seen;
  WhenSheetOpens(seen, {"2"});
  const std::string job = (store_.path() / "job.prn").string();
  const auto result = RunCli({"print", "ZAM QV-620", SAMPLE_PICTURE, "--dialog", "--output", job});
  ASSERT_TRUE(seen.opened) << result.err;
  EXPECT_EQ(result.status, 1);  // cancelled: nothing printed
  EXPECT_EQ(seen.title, QString::fromUtf8("ZAM QV-620のプロパティ"));
  EXPECT_FALSE(seen.paperInformationHidden);

  // Cancel on the preferences stores nothing.
  SeenSheet preferences;
  WhenSheetOpens(preferences, {"2"}, [](QWidget* page) {
    if (auto* copies = page->findChild<QLineEdit*>(QStringLiteral("4071"))) copies->setText(QStringLiteral("9"));
  });
  EXPECT_EQ(RunCli({"properties", "ZAM QV-620"}).status, 1);
  EXPECT_TRUE(preferences.opened);
  EXPECT_EQ(RunCli({"settings", "ZAM QV-620"}).out, before);
}

// Apply stores the preferences as OK does: closing with Cancel afterwards keeps them.
TEST_F(PropertiesSheet, PreferencesAppliedAndThenCancelledAreKept) {
  SeenSheet seen;
  WhenSheetOpens(seen, {"12321", "2"}, [](QWidget* page) {
    if (auto* copies = page->findChild<QLineEdit*>(QStringLiteral("4071"))) copies->setText(QStringLiteral("6"));
  });
  const auto result = RunCli({"properties", "ZAM QV-620"});
  ASSERT_TRUE(seen.opened) << result.err;
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Setting(RunCli({"settings", "ZAM QV-620"}).out, "dmCopies"), "6");
}

// What another program reads as the printer's defaults: qv620 settings in a process of its own.
std::string SettingsSeenByAnotherProcess(const std::string& printer) {
  std::string command = "'";
  command.append((qv::testing::BinDirectory() / "qv620").string()).append("' settings '").append(printer).append("' 2>&1");
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
  ::pclose(pipe);
  return out;
}

// Apply stores the preferences there and then: another program sees them while the sheet is
// still open, and Cancel afterwards keeps them.
TEST_F(PropertiesSheet, ApplyStoresTheDefaultsWhileTheSheetIsOpen) {
  const std::string printer = "ZAM QV-620";
  ASSERT_NE(Setting(SettingsSeenByAnotherProcess(printer), "dmCopies"), "");
  ASSERT_NE(Setting(SettingsSeenByAnotherProcess(printer), "dmCopies"), "7");
  SeenSheet seen;
  std::string whileOpen, afterSecondApply;
  WhenSheetOpens(seen, {"2"}, [&](QWidget* page) {
    auto* copies = page->findChild<QLineEdit*>(QStringLiteral("4071"));
    auto* apply = page->window()->findChild<QPushButton*>(QStringLiteral("12321"));
    if (!copies || !apply) return;
    copies->setText(QStringLiteral("7"));
    apply->click();
    whileOpen = SettingsSeenByAnotherProcess(printer);
    copies->setText(QStringLiteral("3"));
    apply->click();
    afterSecondApply = SettingsSeenByAnotherProcess(printer);
  });
  const auto result = RunCli({"properties", printer});
  ASSERT_TRUE(seen.opened) << result.err;
  EXPECT_EQ(Setting(whileOpen, "dmCopies"), "7") << whileOpen;
  EXPECT_EQ(Setting(afterSecondApply, "dmCopies"), "3") << afterSecondApply;
  EXPECT_EQ(result.status, 0) << result.err;  // something was applied
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Setting(SettingsSeenByAnotherProcess(printer), "dmCopies"), "3");
}

}  // namespace
}  // namespace qv::cli
