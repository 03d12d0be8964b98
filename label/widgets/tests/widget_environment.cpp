// The application the widget tests run in, created once before the first test.
#include "label/widgets/tests/widget_environment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QWidget>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/graphics/font_substitution.h"

namespace qv::image::testing {
namespace {

class WidgetEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "1");
    // The file dialogs remember their folders in the user's settings: keep this run's apart
    // from the user's and from other test programs running beside it.
    configHome_ = std::filesystem::temp_directory_path() / ("qv620-widget-tests-" + std::to_string(::getpid()));
    std::filesystem::create_directories(configHome_);
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(configHome_.string()));
    static int argc = 1;
    static char name[] = "test_imagewidgets";
    static char* argv[] = {name, nullptr};
    application_ = new QApplication(argc, argv);
    graphics::InstallFontSubstitutions();
    QApplication::setFont(QFont("IPAPGothic", 9));
  }
  void TearDown() override {
    delete application_;
    std::error_code ignored;
    std::filesystem::remove_all(configHome_, ignored);
  }

 private:
  QApplication* application_ = nullptr;
  std::filesystem::path configHome_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetEnvironment);

}  // namespace

void SavePicture(QWidget& widget, const char* name) {
  const QByteArray dir = qgetenv("QV620_SCREENSHOT_DIR");
  if (!dir.isEmpty()) widget.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/label-editor-%1.png").arg(name));
}

}  // namespace qv::image::testing
