// Several qv620 processes editing one printer's papers at once: each edit waits for the one
// before it, and every edit that says it succeeded is stored.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "cli/tests/cli_runner.h"
#include "platform/testing/temp_store.h"

extern char** environ;

namespace qv::cli {
namespace {

// Paper i of writer w. Appended piece by piece: GCC 12 at -O3 warns falsely on a literal
// added to a temporary string.
std::string PaperName(int w, int i) {
  std::string name = "W";
  name.append(std::to_string(w)).append("-").append(std::to_string(i));
  return name;
}

using testing::RunCli;

constexpr char kTwoHead[] = "ZAM QV-620";

// Runs the built qv620 with args, its output thrown away; its exit status, or -1.
int RunProgram(const std::vector<std::string>& args) {
  const std::string program = (qv::testing::BinDirectory() / "qv620").string();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const bool started = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (!started || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The names the printer lists, one per paper.
std::multiset<std::string> ListedNames() {
  std::multiset<std::string> names;
  const std::string out = RunCli({"papers", kTwoHead}).out;
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end - at);
    const std::size_t first = line.find('\t'), second = line.find('\t', first + 1);
    names.insert(line.substr(second + 1, line.find('\t', second + 1) - second - 1));
    at = end + 1;
  }
  return names;
}

TEST(PapersConcurrencyTest, EveryAddThatSucceededIsStored) {
  qv::testing::TempStore store;
  const std::multiset<std::string> before = ListedNames();
  ASSERT_EQ(before.size(), 13u);
  constexpr int kProcesses = 4, kAdds = 10;
  // Each worker adds its papers one after another and reports which adds succeeded.
  std::vector<pid_t> workers;
  std::vector<int> reports;
  for (int w = 0; w < kProcesses; ++w) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t worker = ::fork();
    ASSERT_GE(worker, 0);
    if (worker == 0) {
      ::close(pipe[0]);
      for (int i = 0; i < kAdds; ++i) {
        const char succeeded = RunProgram({"papers", kTwoHead, "add", "--name",
                                           PaperName(w, i), "--type", "0"}) == 0;
        if (::write(pipe[1], &succeeded, 1) != 1) ::_exit(2);
      }
      ::_exit(0);
    }
    ::close(pipe[1]);
    workers.push_back(worker);
    reports.push_back(pipe[0]);
  }
  std::multiset<std::string> expected = before;
  for (int w = 0; w < kProcesses; ++w) {
    for (int i = 0; i < kAdds; ++i) {
      char succeeded = 0;
      ASSERT_EQ(::read(reports[w], &succeeded, 1), 1);
      if (succeeded) expected.insert(PaperName(w, i));
    }
    ::close(reports[w]);
    int status = 0;
    ASSERT_EQ(::waitpid(workers[w], &status, 0), workers[w]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // The edits waited for each other: none failed, none was lost.
  EXPECT_EQ(expected.size(), before.size() + kProcesses * kAdds);
  EXPECT_EQ(ListedNames(), expected);
}

}  // namespace
}  // namespace qv::cli
