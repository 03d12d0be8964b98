// qv620 print delivering jobs: an interrupted job leaves the previous output in place.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/testing/temp_store.h"

extern char** environ;

namespace {

using Bytes = std::string;
namespace fs = std::filesystem;

Bytes Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class PrintDelivery : public ::testing::Test {
 protected:
  static bool HaveEngine() { return fs::exists(qv::testing::BinDirectory() / ".." / "lib" / "libqv620eng.so"); }
  // Starts qv620 with the arguments on the test's store; its stderr goes to stderr.txt.
  pid_t Start(const std::vector<std::string>& args) {
    std::vector<std::string> all = {(qv::testing::BinDirectory() / "qv620").string(), "--home", store_.path().string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string errPath = (store_.path() / "stderr.txt").string();
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }
  static int Wait(pid_t pid) {
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    return status;
  }
  // A page of random black and red dots: a job of some 350 KB that takes a while to draw.
  fs::path DotsPage() {
    QImage image(1299, 2150, QImage::Format_RGB888);
    std::uint32_t seed = 7;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        seed = seed * 1103515245u + 12345u;
        const int pick = (seed >> 16) % 3;
        image.setPixelColor(x, y, pick == 0 ? QColor(Qt::black) : pick == 1 ? QColor(Qt::red) : QColor(Qt::white));
      }
    }
    const fs::path path = store_.path() / "dots.png";
    EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
    return path;
  }

  qv::testing::TempStore store_;
};

// Killed while its pages are drawn, a job leaves the previous output file as it was; SIGINT and
// SIGTERM also remove the job's own files and end the process by the signal.
TEST_F(PrintDelivery, InterruptedJobLeavesThePreviousOutput) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  const std::string page = DotsPage().string();
  const fs::path out = store_.path() / "out";
  fs::create_directories(out);
  const fs::path spool = store_.path() / "spool";
  for (int signal : {SIGINT, SIGTERM, SIGKILL}) {
    SCOPED_TRACE(signal);
    std::ofstream(out / "job.bin") << "previous job";
    std::vector<std::string> args = {"print", "ZAM QV-620"};
    for (int i = 0; i < 40; ++i) args.push_back(page);
    args.insert(args.end(), {"--output", (out / "job.bin").string()});
    const pid_t pid = Start(args);
    // Midway: the job has a file of its own, beside the output or in the store's spool folder.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Entries(out).size() < 2 && Entries(spool).empty() && Read(out / "job.bin") == "previous job" &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(pid, signal);
    const int status = Wait(pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << Read(store_.path() / "stderr.txt");
    EXPECT_EQ(WTERMSIG(status), signal);
    const Bytes left = Read(out / "job.bin");
    EXPECT_TRUE(left == "previous job") << left.size() << " bytes in the output";
    if (signal != SIGKILL) {
      EXPECT_EQ(Entries(out), std::vector<std::string>{"job.bin"});
      EXPECT_TRUE(Entries(spool).empty());
    }
  }
}

}  // namespace
