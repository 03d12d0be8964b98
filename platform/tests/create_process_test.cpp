// CreateProcessW: the program runs in its working directory with the command line as its one
// argument, untouched by any shell; a missing program or directory is a failure.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/base/lasterror.h"
#include "platform/codepage/codepage.h"
#include "platform/testing/temp_store.h"
#include "platform/windows/process.h"

namespace {

// Starts a small shell script through CreateProcessW and learns from a file what it received. The
// script writes its working directory, argument count and first argument to seen.new, then renames
// that to seen, so Seen, which waits for the final name, never reads a half-written file. The
// folder name has a space and Japanese characters, which puts the path conversion to the test as
// well.
class CreateProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(work_);
    std::ofstream(program_) << "#!/bin/sh\n{ pwd; echo \"$#\"; printf '%s\\n' \"$1\"; } > seen.new\nmv seen.new seen\n";
    std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
  }
  // The line is taken by value because CreateProcessW wants a writable buffer.
  BOOL Start(const std::filesystem::path& program, std::u16string line, const std::filesystem::path& directory) {
    const std::u16string path = qv::Utf8ToWide(program.string());
    const std::u16string folder = qv::Utf8ToWide(directory.string());
    STARTUPINFOW startup{sizeof(STARTUPINFOW)};
    PROCESS_INFORMATION process{};
    return CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                          &process);
  }
  std::string Seen() {
    const auto file = work_ / "seen";
    // Waits at most 500 times 10 ms, about five seconds; if the file never appears the result is
    // an empty string.
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
  }

  // Must stay ahead of the two paths below, whose initialisers use it.
  qv::testing::TempDir dir_;
  std::filesystem::path work_ = dir_.path() / "作業 3";
  std::filesystem::path program_ = dir_.path() / "tool.sh";
};

TEST_F(CreateProcessTest, TheCommandLineArrivesAsOneUntouchedArgument) {
  ASSERT_TRUE(Start(program_, u"\"/PZAM QV-620 $(touch hacked); `id` *\"", work_));
  EXPECT_EQ(Seen(), work_.string() + "\n1\n\"/PZAM QV-620 $(touch hacked); `id` *\"\n");
  // This file would exist if a shell had expanded the command substitution.
  EXPECT_FALSE(std::filesystem::exists(work_ / "hacked"));
}

TEST_F(CreateProcessTest, AMissingProgramOrFolderFails) {
  SetLastError(0);
  EXPECT_FALSE(Start(dir_.path() / "missing.sh", u"x", work_));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(Start(program_, u"x", dir_.path() / "no folder"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(std::filesystem::exists(work_ / "seen"));
}

}  // namespace
