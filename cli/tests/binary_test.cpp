// The built qv620 program itself: run once against a temporary store.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

// Runs the built program through the shell, with a fresh temporary store for each test, and checks
// its exit status and output. Paths enter the command through ShellQuoted, which wraps text in
// single quotes and writes an inner quote as '\'' (close, escaped quote, reopen). The redirections
// at the end of each command decide which stream a test sees.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

TEST(BinaryTest, ProgramListsThePrintersOfItsStore) {
  qv::testing::TempStore store;
  const std::string program = (qv::testing::BinDirectory() / "qv620").string();
  const std::string command =
      ShellQuoted(program) + " --home " + ShellQuoted(store.path().string()) + " printer list --json 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char chunk[4096];
  // fread may return less than a full chunk, so exactly n bytes are appended. The pipe is read to
  // its end before pclose, as closing it early could stop the program in the middle of a write.
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
  const int status = ::pclose(pipe);
  // pclose returns a wait status, not the exit code; WEXITSTATUS has a meaning only once WIFEXITED
  // holds.
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_EQ(out.substr(0, 16), "[\n  {\n    \"name\"");
  EXPECT_NE(out.find("\"driver\": \"ZAM QV-620\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"driver\": \"ZAM QV-610\""), std::string::npos) << out;
}

TEST(BinaryTest, OutputThatCannotBeWrittenFails) {
  // Writes to this Linux device fail as if the disk were full. Buffered output may fail only when
  // it is flushed, so the program must notice errors as late as that.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  qv::testing::TempStore store;
  const std::string program = (qv::testing::BinDirectory() / "qv620").string();
  // Both streams go to the full device, which leaves the exit status as the only evidence.
  const std::string command = ShellQuoted(program) + " --home " + ShellQuoted(store.path().string()) +
                              " settings 'ZAM QV-620' --json >/dev/full 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// A store other users can read gets a warning with the command that closes it; a private one
// none. The command itself runs as usual.
TEST(BinaryTest, StoreOpenToOtherUsersIsWarnedAbout) {
  qv::testing::TempStore store;
  const std::string program = (qv::testing::BinDirectory() / "qv620").string();
  // The order matters: standard error is pointed at the pipe first, then standard output is
  // discarded. Swapped, both would go to /dev/null.
  const std::string command = ShellQuoted(program) + " --home " + ShellQuoted(store.path().string()) +
                              " printer list 2>&1 >/dev/null";
  // ASSERT macros cannot be used in a lambda that returns a value, so a failed popen is carried
  // along as -1 and reported by the EXPECT.
  const auto run = [&] {
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string err;
    char chunk[4096];
    for (std::size_t n; pipe && (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) err.append(chunk, n);
    EXPECT_EQ(pipe ? ::pclose(pipe) : -1, 0);
    return err;
  };
  // The mode is set explicitly so that the result does not depend on how the temporary folder was
  // created.
  std::filesystem::permissions(store.path(), std::filesystem::perms(0700));
  EXPECT_EQ(run(), "");  // the store is made on this first use, private
  std::filesystem::permissions(store.path(), std::filesystem::perms(0755));
  EXPECT_EQ(run(), "qv620: warning: the printer store " + store.path().string() +
                       " can be read by other users; to make it private: chmod 700 " +
                       ShellQuoted(store.path().string()) + "\n");
}

}  // namespace
}  // namespace qv::cli
