// The sheet-driving helpers and the application object of the window tests.
#include "ui/widgets/tests/sheet_test_support.h"

#include <QElapsedTimer>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <memory>

#include "platform/sheets/application_look.h"
#include "ui/entry_points.h"

namespace qv::ui::testing {
namespace {

// The windows need an application; made once the tests run (not while they are listed).
class ApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // QApplication keeps references to argc and argv for its whole life, so they are static and
    // not locals of this call.
    static int argc = 1;
    static char name[] = "test_uiwidgets";
    static char* argv[] = {name, nullptr};
    application_ = new QApplication(argc, argv);
    qv::sheets::ApplyApplicationLook(*application_);
  }
  // The application is deleted here, while the program is still running normally, and not during
  // static destruction.
  void TearDown() override {
    delete application_;
    application_ = nullptr;
  }

 private:
  QApplication* application_ = nullptr;
};

// The variable exists for its initialiser, which registers the environment before main runs.
// GoogleTest takes ownership of the object.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// A sheet is recognised by its tab widget's object name. A null sheet gives null, so a modal
// window that is not a dialog can be passed through a cast.
QTabWidget* Tabs(QDialog* sheet) { return sheet ? sheet->findChild<QTabWidget*>("12320") : nullptr; }

}  // namespace

void WhenModalOpens(std::function<bool(QWidget*)> accept, std::function<void(QWidget*)> script) {
  // The caller is about to block in the window's own loop, so a timer looks for the window from
  // inside that loop. It has no parent and deletes itself on both ways out.
  auto* timer = new QTimer;
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, started, accept, script] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && accept(modal)) {
      // The timer stops before the script runs. A script may open further windows with loops of
      // their own, in which the timer would fire again and start it twice.
      timer->stop();
      timer->deleteLater();
      script(modal);
    } else if (started->elapsed() > 10000) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "the expected window did not open";
      // Closing whatever window is up lets the blocked call return, so the test fails instead of
      // hanging.
      if (modal) modal->close();
    }
  });
  timer->start();
}

void WhenSheetOpens(std::function<void(QDialog*)> script) {
  WhenModalOpens([](QWidget* modal) { return Tabs(qobject_cast<QDialog*>(modal)) != nullptr; },
                 [script](QWidget* modal) { script(qobject_cast<QDialog*>(modal)); });
}

QWidget* ShowPage(QDialog* sheet, int dialogId) {
  QTabWidget* tabs = Tabs(sheet);
  if (!tabs) return nullptr;
  const QString name = QString::number(dialogId);
  for (int i = 0; i < tabs->count(); ++i) {
    QWidget* page = tabs->widget(i)->findChild<QWidget*>(name);
    if (!page) continue;
    // The tab is clicked as a user would do it, so the page change takes the sheet's normal path.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
    return page;
  }
  return nullptr;
}

void ClickSheetButton(QDialog* sheet, const char* name) {
  auto* button = sheet->findChild<QPushButton*>(name);
  ASSERT_NE(button, nullptr) << "no sheet button " << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

LONG DocumentProperties(HANDLE printer, const char16_t* device, DEVMODEW* output, DEVMODEW* input,
                        DWORD mode) {
  return DrvDocumentProperties(nullptr, printer, const_cast<LPWSTR>(device), output, input, mode);
}

}  // namespace qv::ui::testing
