// qv620 properties and print --dialog where no window can be shown: a clear error, nothing
// stored and nothing printed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "cli/tests/cli_runner.h"
#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

using testing::RunCli;

// Takes the display away for the test's life.
class NoDisplay {
 public:
  NoDisplay() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
  }
  ~NoDisplay() {
    for (std::size_t i = 0; i < std::size(kNames); ++i)
      if (saved_[i]) ::setenv(kNames[i], saved_[i]->c_str(), 1);
  }

 private:
  static constexpr const char* kNames[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
  std::vector<std::optional<std::string>> saved_;
};

class PropertiesCommandTest : public ::testing::Test {
 protected:
  qv::testing::TempStore store_{qv::testing::PrinterEvents::kRun};
};

TEST_F(PropertiesCommandTest, WithoutADisplayTheSheetsAreRefusedAndNothingChanges) {
  const std::string before = RunCli({"settings", "ZAM QV-620"}).out;
  NoDisplay noDisplay;
  // One line that says what is missing, before Qt would abort for want of a display.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"properties", "ZAM QV-620"}, {"properties", "ZAM QV-620", "--device"}}) {
    const auto result = RunCli(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "qv620: properties needs a graphical display (DISPLAY is not set)\n");
  }
  {
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    const auto result = RunCli({"properties", "ZAM QV-620"});
    ::unsetenv("QT_QPA_PLATFORM");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "qv620: properties needs a graphical display (DISPLAY is not set)\n");
  }
  // print --dialog prints nothing when its dialog cannot be shown.
  const std::filesystem::path job = store_.path() / "job.prn";
  const std::filesystem::path picture = store_.path() / "dot.bmp";
  {
    // A one-pixel 24-bit bitmap: file header, info header, one white pixel padded to 4 bytes.
    const unsigned char bmp[] = {
        'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,    // file: size 58, bits at 54
        40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,  // info: 1 × 1, 24 bits
        0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0xFF, 0xFF, 0xFF, 0};  // white, padded
    std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof bmp);
  }
  const auto print = RunCli({"print", "ZAM QV-620", picture.string(), "--dialog", "--output", job.string()});
  EXPECT_EQ(print.status, 1);
  EXPECT_NE(print.err.find("cannot be shown"), std::string::npos) << print.err;
  EXPECT_FALSE(std::filesystem::exists(job));
  EXPECT_EQ(RunCli({"settings", "ZAM QV-620"}).out, before);
}

// The program itself, with no display in its environment at all.
TEST_F(PropertiesCommandTest, TheProgramWithoutADisplayEndsWithOneLine) {
  const std::filesystem::path err = store_.path() / "err.txt";
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                              (qv::testing::BinDirectory() / "qv620").string() + "' --home '" +
                              store_.path().string() + "' properties 'ZAM QV-620' 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream file(err);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()),
            "qv620: properties needs a graphical display (DISPLAY is not set)\n");
}

TEST_F(PropertiesCommandTest, NamesTheProblemWithItsArguments) {
  EXPECT_EQ(RunCli({"properties"}).status, 2);
  EXPECT_EQ(RunCli({"properties", "ZAM QV-620", "--colour"}).status, 2);
  const auto unknown = RunCli({"properties", "no such printer"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("no such printer"), std::string::npos);
}

}  // namespace
}  // namespace qv::cli
