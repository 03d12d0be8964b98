// Starting qv620 in a process of its own for the tests that signal or wait for it.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/temp_store.h"

extern char** environ;

namespace qv::cli::testing {

// Starts qv620 --home HOME ARGS...; its stderr is appended to errorFile. −1 when it cannot start.
inline pid_t StartCommand(const std::filesystem::path& home, const std::vector<std::string>& args,
                          const std::filesystem::path& errorFile) {
  std::vector<std::string> all = {(qv::testing::BinDirectory() / "qv620").string(), "--home", home.string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string errPath = errorFile.string();
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The process's wait status once it has ended.
inline int WaitForCommand(pid_t pid) {
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  return status;
}

}  // namespace qv::cli::testing
