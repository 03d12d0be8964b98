// qv620 help and usage errors: every option explained, wrong command lines named and exit 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "cli/commands.h"
#include "cli/printer_access.h"
#include "cli/tests/cli_runner.h"
#include "cli/usage.h"
#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

using testing::RunCli;

// Runs command lines through RunCli and compares what the user reads: help on the output stream
// with status 0, usage errors on the error stream with status 2. The table returned by Commands
// supplies both the commands to try and the usage text to expect, so a command added there is held
// to the help rule without a change here. Names that cannot be kept or listed faithfully, and the
// words for error codes, are checked at the end.
TEST(HelpAndErrors, CommandHelpExplainsEveryOptionOfItsUsage) {
  for (const Command& command : Commands()) {
    const auto help = RunCli({command.name, "--help"});
    EXPECT_EQ(help.status, 0) << command.name;
    // The first empty line divides the help into usage above and explanation below. Without it
    // there would be nothing to split, so the test stops.
    const std::size_t blank = help.out.find("\n\n");
    ASSERT_NE(blank, std::string::npos) << command.name << " has no explanation:\n"
                                        << help.out;
    const std::string usage = help.out.substr(0, blank);
    const std::string details = help.out.substr(blank);
    // At least one lower-case letter or hyphen must follow the two dashes, so a bare "--" in a
    // usage line is not taken for an option.
    const std::regex option("--[a-z-]+");
    // The iterator refers to both usage and option, so they have to be named objects that outlive
    // the loop.
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it) {
      EXPECT_NE(details.find(it->str()), std::string::npos) << command.name << " does not explain " << it->str();
    }
  }
}

TEST(HelpAndErrors, HelpAnywhereInACommandShowsItsHelp) {
  qv::testing::TempStore store;
  const std::string papersHelp = RunCli({"papers", "--help"}).out;
  // Help wins over an unfinished sub-command and over a missing printer name, and shows the same
  // text both times.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"papers", "ZAM QV-620", "add", "--help"},
                                               std::vector<std::string>{"papers", "-h"}}) {
    const auto help = RunCli(args);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, papersHelp);
  }
  // After "--" it is a word like any other.
  EXPECT_EQ(RunCli({"settings", "--", "--help"}).err, "qv620: printer \"--help\" not found\n");
}

TEST(HelpAndErrors, WrongCommandLinesAreNamedAndExitTwo) {
  qv::testing::TempStore store;
  struct Case {
    std::vector<std::string> args;
    std::string firstLine;
  };
  // Indexes count from 0, so 16 is the first one past the sixteen elements of custom_colours.
  const Case cases[] = {
      {{"papers", "ZAM QV-620", "bogus"},
       "qv620: unknown papers sub-command \"bogus\" (add, set, copy, remove, move, export or import)"},
      {{"papers", "ZAM QV-620", "copy"}, "qv620: copy needs one index"},
      {{"printer", "upgrade", "ZAM QV-620", "--json"}, "qv620: unknown option --json"},
      {{"printer", "upgrade", "ZAM QV-620", "ZAM QV-610"}, "qv620: printer upgrade needs one printer name"},
      {{"query", "ZAM QV-620", "--bad"}, "qv620: unknown option --bad"},
      {{"query", "ZAM QV-620", "--set", "custom_colours[16]=0"}, "qv620: \"custom_colours\" has no element 16 (index 0 … 15)"},
      {{"decode"}, "qv620: decode needs a stream file"},
      {{"print", "ZAM QV-620", "a.png", "--set", "nothing=1"},
       "qv620: unknown setting \"nothing\" (see qv620 settings for the names that can be set)"},
  };
  for (const Case& c : cases) {
    const auto result = RunCli(c.args);
    EXPECT_EQ(result.status, 2) << c.firstLine;
    // Only the first line is compared, since usage lines may follow the message.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.firstLine);
    EXPECT_EQ(result.out, "") << c.firstLine;
  }
  // A sub-command's usage error shows the whole papers usage, the listing form first.
  const auto papers = RunCli({"papers", "ZAM QV-620", "copy"});
  EXPECT_NE(papers.err.find("\nusage: qv620 papers PRINTER [--json]\nusage: qv620 papers PRINTER add "), std::string::npos)
      << papers.err;
}

TEST(HelpAndErrors, UnknownOptionsAndMissingValuesShowTheCommandsUsage) {
  qv::testing::TempStore store;
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // An option at the end of the line has no word left to be its value, and --port counts as
  // repeated whether its value is a separate word or joined by "=".
  const Case cases[] = {
      {{"printer", "list", "--bogus"}, "unknown option --bogus"},
      {{"printer", "add", "X", "--model"}, "--model needs a value"},
      {{"printer", "set", "ZAM QV-620", "--port", "a", "--port=b"}, "--port given twice"},
      {{"printer", "upgrade", "ZAM QV-620", "--bogus"}, "unknown option --bogus"},
      {{"data", "get", "ZAM QV-620", "LabelData", "--bogus"}, "unknown option --bogus"},
      {{"papers", "ZAM QV-620", "--json=1"}, "--json takes no value"},
      {{"papers", "ZAM QV-620", "add", "--name"}, "--name needs a value"},
      {{"settings", "ZAM QV-620", "--bogus"}, "unknown option --bogus"},
      {{"properties", "ZAM QV-620", "--bogus"}, "unknown option --bogus"},
      {{"caps", "ZAM QV-620", "--bogus"}, "unknown option --bogus"},
      {{"query", "ZAM QV-620", "--bogus"}, "unknown option --bogus"},
      {{"decode", "job.bin", "--bogus"}, "unknown option --bogus"},
      {{"print", "ZAM QV-620", "a.png", "--bogus"}, "unknown option --bogus"},
      {{"image", "a.lim", "--bogus"}, "unknown option --bogus"},
      {{"image"}, "image needs one label image file"},
      {{"cups", "ppd", "ZAM QV-620", "--output"}, "--output needs a value"},
  };
  for (const Case& c : cases) {
    std::ostringstream usage;
    for (const Command& command : Commands()) {
      // The first word selects the command whose usage must follow the message. Building it with
      // the same writer keeps the expected text in step with the table.
      if (c.args[0] == command.name) WriteCommandUsage(usage, command);
    }
    const auto result = RunCli(c.args);
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_EQ(result.err, "qv620: " + c.message + "\n" + usage.str()) << c.args[0];
    EXPECT_EQ(result.out, "");
  }
}

TEST(HelpAndErrors, PrinterNamesThatAreNotUtf8OrHoldControlCharactersAreRefused) {
  qv::testing::TempStore store;
  // Such a name would reach the store with its bytes replaced, so that several names would meet
  // in one printer.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"printer", "add", "\xFF\xFE", "--model", "QV-620"},
        std::vector<std::string>{"settings", "\xFF\xFE"}, std::vector<std::string>{"printer", "remove", "ZAM\xFF"}}) {
    // These names hold the byte 0xFF, which never occurs in UTF-8. Adding, reading and removing
    // are all tried, and the same message is expected from each.
    const auto result = RunCli(args);
    EXPECT_NE(result.status, 0) << args[1];
    EXPECT_EQ(result.err, "qv620: the printer name is not valid UTF-8 text\n") << args[1];
  }
  // A tab or a newline would break the lines of printer list.
  for (const char* name : {"a\tb", "a\nb", "\x7F"}) {
    const auto result = RunCli({"printer", "add", name, "--model", "QV-610"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "qv620: the printer name holds a control character (a tab, a newline or the like)\n");
  }
  const std::string list = RunCli({"printer", "list"}).out;
  // Two lines after all the attempts mean that no refused name was added and that no newline in a
  // name has split an entry.
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2) << list;
}

TEST(HelpAndErrors, SpoolerErrorsReadAsWords) {
  // Codes with a known meaning become words; the last case has none and falls back to its number.
  const std::pair<DWORD, const char*> cases[] = {
      {5, "access denied"},
      {8, "not enough memory"},
      {29, "write failed"},
      {122, "buffer too small"},
      {1801, "invalid printer name"},
      {99999, "error 99999"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(ErrorText(code), text) << code;
}

}  // namespace
}  // namespace qv::cli
