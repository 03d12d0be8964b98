// Running programs as CUPS runs a filter: arguments, extra environment, standard input from a
// file, standard output to a file, standard error captured.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace qv::cups::testing {

// Runs a program in a child process and hands back its exit status and error text. RunProgram
// points the child's three standard streams at files, waits for it to end, and reads the error
// file back through FileText. Standard output stays in its file for the caller to read.
struct ProgramResult {
  int status = -1;  // exit status, −1 when it did not exit
  std::string err;
};

// A file that cannot be opened reads as an empty string, not as an error.
inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// argv[0] must be a path, as execv does not search PATH. Each run truncates both output files, so
// a caller reusing out must read it before the next run.
inline ProgramResult RunProgram(const std::vector<std::string>& argv,
                                const std::vector<std::pair<std::string, std::string>>& environment,
                                const std::filesystem::path& in, const std::filesystem::path& out) {
  const std::filesystem::path errPath = out.string() + ".err";
  const pid_t child = ::fork();
  if (child == 0) {
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    const int input = ::open(in.empty() ? "/dev/null" : in.c_str(), O_RDONLY);
    const int output = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int error = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (input < 0 || output < 0 || error < 0) ::_exit(127);
    ::dup2(input, 0);
    ::dup2(output, 1);
    ::dup2(error, 2);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ProgramResult result;
  // A child killed by a signal keeps −1; 127 can mean that a file or the program could not be
  // opened.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.err = FileText(errPath);
  return result;
}

}  // namespace qv::cups::testing
