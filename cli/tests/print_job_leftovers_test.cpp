// qv620 print ended by a signal around the moment its output file is put in place: what a killed
// job leaves is removed by the next one, a job in place is a success whatever signal comes then,
// and output files leave no lock files behind.
#include <gtest/gtest.h>

#include <QImage>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cli/tests/spawned_command.h"
#include "platform/testing/folder_entries.h"
#include "platform/testing/scoped_env.h"
#include "platform/testing/temp_store.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using qv::testing::FolderEntries;

std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Waits up to 30 seconds for the condition.
bool WaitUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class PrintLeftovers : public ::testing::Test {
 protected:
  static bool HaveEngine() { return fs::exists(qv::testing::BinDirectory() / ".." / "lib" / "libqv620eng.so"); }
  void SetUp() override {
    QImage image(600, 400, QImage::Format_RGB888);
    image.fill(Qt::white);
    for (int y = 100; y < 140; ++y)
      for (int x = 100; x < 140; ++x) image.setPixelColor(x, y, Qt::black);
    ASSERT_TRUE(image.save(QString::fromStdString(page_.string())));
    fs::create_directories(out_);
    std::ofstream(output_) << "previous job";
  }
  // Starts qv620 print of the page to the output file; its stderr goes to stderr.txt.
  pid_t StartPrint(const fs::path& output) {
    return qv::cli::testing::StartCommand(store_.path(), {"print", "ZAM QV-620", page_.string(), "--output", output.string()},
                                 store_.path() / "stderr.txt");
  }
  static int Wait(pid_t pid) { return qv::cli::testing::WaitForCommand(pid); }
  // The hidden file the job is written into beside the output file, once there.
  bool PartialFileIsThere() const {
    for (const std::string& name : FolderEntries(out_))
      if (name.starts_with(".job.bin.")) return true;
    return false;
  }
  std::string StderrText() const { return Read(store_.path() / "stderr.txt"); }

  qv::testing::TempStore store_;
  const fs::path page_ = store_.path() / "mark.png";
  const fs::path out_ = store_.path() / "out";
  const fs::path output_ = out_ / "job.bin";
  const fs::path spool_ = store_.path() / "spool";
};

// Killed outright while the job is put in place, a job leaves its partial file beside the output
// and its job file in the spool folder; the next job into that folder removes both.
TEST_F(PrintLeftovers, WhatAKilledJobLeftGoesWithTheNextJob) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  pid_t pid = -1;
  {
    qv::testing::ScopedEnv pause("QV620_TEST_RENAME_PAUSE", "before");
    pid = StartPrint(output_);
  }
  ASSERT_TRUE(WaitUntil([&] { return PartialFileIsThere(); })) << StderrText();
  ::kill(pid, SIGKILL);
  Wait(pid);
  ASSERT_EQ(FolderEntries(out_).size(), 2u) << "the killed job's partial file";
  ASSERT_FALSE(FolderEntries(spool_).empty()) << "the killed job's job file";
  EXPECT_EQ(Read(output_), "previous job");

  const int status = Wait(StartPrint(out_ / "other.bin"));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << StderrText();
  EXPECT_EQ(FolderEntries(out_), (std::vector<std::string>{"job.bin", "other.bin"}));
  EXPECT_EQ(FolderEntries(spool_), std::vector<std::string>{});
  EXPECT_EQ(Read(output_), "previous job");
}

// A signal before the job is in place stops it: the previous output stays and the process ends
// by the signal. Once the job is in place it is delivered: the process ends with success.
TEST_F(PrintLeftovers, ASignalAfterTheRenameLeavesTheJobDelivered) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  struct Case {
    const char* pause;
    int signal;
    bool delivered;
  };
  const Case cases[] = {
      {"before", SIGTERM, false},
      {"after", SIGTERM, true},
      {"after", SIGINT, true},
      {"after", SIGHUP, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pause) + " the rename, signal " + std::to_string(c.signal));
    std::ofstream(output_) << "previous job";
    pid_t pid = -1;
    {
      qv::testing::ScopedEnv pause("QV620_TEST_RENAME_PAUSE", c.pause);
      pid = StartPrint(output_);
    }
    ASSERT_TRUE(WaitUntil([&] { return c.delivered ? Read(output_) != "previous job" : PartialFileIsThere(); }))
        << StderrText();
    // Past the partial file's making, into the pause.
    if (!c.delivered) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(pid, c.signal);
    const int status = Wait(pid);
    if (c.delivered) {
      ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_GT(Read(output_).size(), 100u);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), c.signal);
      EXPECT_EQ(Read(output_), "previous job");
    }
    EXPECT_EQ(FolderEntries(out_), std::vector<std::string>{"job.bin"});
    EXPECT_EQ(FolderEntries(spool_), std::vector<std::string>{});
  }
}

// Jobs to output files in several folders leave only their files: no lock file for any of them
// in the spool folder.
TEST_F(PrintLeftovers, OutputFilesLeaveNoLockFiles) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  qv::testing::TempDir elsewhere;
  const std::vector<fs::path> outputs = {out_ / "a.bin", out_ / "b.bin", elsewhere.path() / "c.bin",
                                         store_.path() / "d.bin"};
  for (const fs::path& output : outputs) {
    const int status = Wait(StartPrint(output));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output << StderrText();
    EXPECT_GT(Read(output).size(), 100u);
  }
  EXPECT_EQ(FolderEntries(spool_), std::vector<std::string>{});
  EXPECT_EQ(FolderEntries(out_), (std::vector<std::string>{"a.bin", "b.bin", "job.bin"}));
  EXPECT_EQ(FolderEntries(elsewhere.path()), std::vector<std::string>{"c.bin"});
}

}  // namespace
