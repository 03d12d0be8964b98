// The window tests' application, store, settings and recording views.
#include "tool/app/tests/app_fixture.h"

#include <QStandardPaths>

namespace qv::app::testing {

namespace {
// One application for the whole program, made when the tests run (not when they are listed).
class ApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // QApplication keeps references to argc and argv for its whole life, so they must outlast this
    // call.
    static int argc = 1;
    static char name[] = "test_papapp";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<QApplication>(argc, argv);
    PrepareApplication(*application_);
  }
  // Ends the application before static objects are destroyed.
  void TearDown() override { application_.reset(); }

 private:
  std::unique_ptr<QApplication> application_;
};
// The constant exists for its initializer, which registers the environment before the tests run;
// googletest owns the object.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);
}  // namespace

AppTest::AppTest() {
  // Points the user's native settings at this test's own profile directory.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(profile.path().string()));
}

AppTest::~AppTest() {
  // The window goes first and its pending events are run while the tool, box and store still
  // exist.
  frame.reset();
  QApplication::processEvents();
}

ToolStart AppTest::start(std::vector<std::string> arguments, papers::PaperTool& into) {
  // The parser expects the program name first, as main receives it.
  arguments.insert(arguments.begin(), "qv620pap");
  std::vector<const char*> argv;
  // These pointers reach into the strings of arguments, which must not change from here on.
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return StartTool(
      into, papers::ParseToolArguments(static_cast<int>(argv.size()), argv.data()),
      [this](papers::PaperTool&) {
        // The pane is handed over to StartTool; the raw pointer stays behind so that tests can
        // read the recording. It is null until this factory has run.
        auto pane = std::make_unique<RecordingImage>();
        image_ = pane.get();
        return pane;
      },
      [this](papers::PaperTool&, papers::MessageBox&) {
        auto pane = std::make_unique<RecordingPapers>();
        papers_ = pane.get();
        return pane;
      });
}

CMainFrame& AppTest::open(const std::string& commandLine) {
  std::vector<std::string> arguments;
  if (!commandLine.empty()) arguments.push_back(commandLine);
  ToolStart started = start(arguments, tool);
  EXPECT_EQ(started.result, StartResult::Run);
  frame = std::move(started.frame);
  // There is no window to return a reference to, so the test is ended by an exception.
  if (!frame) throw std::runtime_error("the tool did not start");
  return *frame;
}

// Since act blocks while its dialog is open, the timer does the answering from inside the dialog's
// own event loop, looking every 5 ms. A dialog that does not match is left open.
void WhenModal(const std::function<bool(QWidget*)>& which, const std::function<void(QWidget*)>& answer,
               const std::function<void()>& act) {
  QTimer timer;
  bool answered = false;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (answered || !modal || !which(modal)) return;
    // Set before answering, because answer may run events itself and let the timer fire again.
    answered = true;
    answer(modal);
  });
  timer.start();
  act();
  timer.stop();
  EXPECT_TRUE(answered) << "the dialog did not open";
}

}  // namespace qv::app::testing
