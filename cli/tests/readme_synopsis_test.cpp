// The README's command-line synopsis is the usage text of qv620 --help, line for line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/tests/cli_runner.h"

namespace qv::cli {
namespace {

using testing::RunCli;

// The indented block that opens the README's command-line section, without its indent.
std::vector<std::string> ReadmeSynopsis() {
  std::ifstream readme(QV_README_PATH);
  std::vector<std::string> synopsis;
  std::string line;
  bool inSection = false;
  while (std::getline(readme, line)) {
    if (!inSection) {
      inSection = line == "## The command line";
      continue;
    }
    if (line.rfind("    ", 0) == 0) {
      synopsis.push_back(line.substr(4));
    } else if (!line.empty() || !synopsis.empty()) {
      break;
    }
  }
  return synopsis;
}

// The general form and every command line of qv620 --help, each as "qv620 ...".
std::vector<std::string> HelpSynopsis() {
  const auto help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  std::istringstream lines(help.out);
  std::vector<std::string> synopsis;
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("usage: qv620 ", 0) == 0) synopsis.push_back(line.substr(7));
    if (line.rfind("  qv620 ", 0) == 0) synopsis.push_back(line.substr(2));
  }
  return synopsis;
}

TEST(ReadmeSynopsis, ListsTheCommandsAsHelpDoes) {
  const std::vector<std::string> readme = ReadmeSynopsis();
  ASSERT_FALSE(readme.empty()) << "no synopsis block under \"## The command line\" in " << QV_README_PATH;
  const std::vector<std::string> help = HelpSynopsis();
  std::ostringstream both;
  for (std::size_t i = 0; i < std::max(readme.size(), help.size()); ++i) {
    both << "README: " << (i < readme.size() ? readme[i] : "(none)") << "\n"
         << "help:   " << (i < help.size() ? help[i] : "(none)") << "\n";
  }
  EXPECT_EQ(readme, help) << both.str();
}

}  // namespace
}  // namespace qv::cli
