// Test fixture: a store the commands under test may only read, and a way to run them so.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/tests/cli_runner.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/temp_store.h"

namespace qv::cli::testing {

// Runs the command in a child process that may only read the store: as the unprivileged user
// nobody when the tests run as root (root may write any file), else after taking the write
// permissions off the store.
class ReadOnlyStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RunCli({"papers", "ZAM QV-620"}).status, 0);  // the description cache is made now
    if (::geteuid() == 0) {
      if (!NobodyReadsTheDriverLibraries()) GTEST_SKIP() << "user nobody cannot read " << qv::spooler::LibraryDirectory();
      Permit("go+rX");
    } else {
      Permit("a-w");
    }
  }
  void TearDown() override { Permit("u+w"); }

  // A build tree in a private home is out of nobody's reach.
  static bool NobodyReadsTheDriverLibraries() {
    const std::string library = qv::spooler::LibraryDirectory() + "/libqv620ui.so";
    const pid_t child = ::fork();
    if (child == 0) {
      const bool readable = ::setgid(65534) == 0 && ::setuid(65534) == 0 && ::access(library.c_str(), R_OK) == 0;
      ::_exit(readable ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  void Permit(const char* mode) {
    const std::string command = std::string("chmod -R ") + mode + " '" + store.path().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  CliResult RunReadOnly(const std::vector<std::string>& args) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {-1, "", "no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipeEnds[0]);
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
      const CliResult result = RunCli(args);
      const std::string report = std::to_string(result.status) + "\n" + std::to_string(result.out.size()) + "\n" +
                                 result.out + result.err;
      const char* at = report.data();
      for (std::size_t left = report.size(); left > 0;) {
        const ssize_t written = ::write(pipeEnds[1], at, left);
        if (written <= 0) ::_exit(4);
        at += written;
        left -= static_cast<std::size_t>(written);
      }
      ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {-1, "", "the child failed"};
    std::size_t first = report.find('\n');
    std::size_t second = report.find('\n', first + 1);
    const std::size_t outSize = std::stoul(report.substr(first + 1, second - first - 1));
    return {std::stoi(report.substr(0, first)), report.substr(second + 1, outSize), report.substr(second + 1 + outSize)};
  }

  // The warning about a store other users can read comes first when the store was opened up.
  static std::string WithoutWarnings(const std::string& err) {
    std::string kept;
    for (std::size_t at = 0; at < err.size();) {
      std::size_t end = err.find('\n', at);
      if (end == std::string::npos) end = err.size() - 1;
      const std::string line = err.substr(at, end + 1 - at);
      if (line.rfind("qv620: warning:", 0) != 0) kept += line;
      at = end + 1;
    }
    return kept;
  }

  // The user the commands run as.
  static uid_t ReaderUid() { return ::geteuid() == 0 ? 65534 : ::geteuid(); }

  qv::testing::TempStore store;
};

}  // namespace qv::cli::testing
