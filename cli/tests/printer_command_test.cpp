// qv620 printer list, add and remove against a fresh store; usage and unknown commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/tests/cli_runner.h"
#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

using testing::RunCli;

// Counts the places where part starts in text. The search resumes one character after each hit, so
// overlapping hits count too: "aa" is found twice in "aaa".
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// GoogleTest builds a new fixture object for each test, so printers added or changed in one test
// are not there in the next.
class PrinterCommandTest : public ::testing::Test {
 protected:
  // Most calls to RunCli below name no store, yet the printers they add get ports under this
  // folder. The member therefore has to be alive before the first command runs, and a test that
  // wants another store passes --home.
  qv::testing::TempStore store_;
  // The folder inside the store where a printer added without --port gets its file.
  std::string Output() const { return (store_.path() / "output").string(); }
};

TEST_F(PrinterCommandTest, FreshStoreListsBothModels) {
  const auto result = RunCli({"printer", "list", "--json"});
  ASSERT_EQ(result.status, 0) << result.err;
  // Name, driver and port are searched as one piece of text, so the match proves they belong to
  // the same printer and come in this order. The path after "file:" is left open.
  EXPECT_NE(result.out.find("\"name\": \"ZAM QV-620\",\n    \"driver\": \"ZAM QV-620\",\n    \"port\": \"file:"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("\"name\": \"ZAM QV-610\",\n    \"driver\": \"ZAM QV-610\",\n    \"port\": \"file:"),
            std::string::npos)
      << result.out;
  // Together with the next check this means that one of the two printers is the default and the
  // other says so explicitly, rather than leaving the key out.
  EXPECT_EQ(Count(result.out, "\"default\": true"), 1) << result.out;
  EXPECT_EQ(Count(result.out, "\"default\": false"), 1) << result.out;

  const auto text = RunCli({"printer", "list"});
  ASSERT_EQ(text.status, 0) << text.err;
  // One line for each printer and no heading, so two printers give two line ends.
  EXPECT_EQ(Count(text.out, "\n"), 2) << text.out;
  // The star marks the default printer. Other lines start with two spaces instead, which keeps the
  // names aligned.
  EXPECT_EQ(Count(text.out, "* "), 1) << text.out;
  EXPECT_NE(text.out.find("ZAM QV-620\tZAM QV-620\tfile:"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("ZAM QV-610\tZAM QV-610\tfile:"), std::string::npos) << text.out;
}

TEST_F(PrinterCommandTest, DefaultAndPortChangeAreStoredAndRefusalsChangeNothing) {
  auto result = RunCli({"printer", "default", "ZAM QV-610"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "\"ZAM QV-610\" is the default printer\n");
  // The tab after the name ties the star to this printer's line and rules out a longer name with
  // the same start.
  EXPECT_NE(RunCli({"printer", "list"}).out.find("* ZAM QV-610\t"), std::string::npos);

  // A relative file: port is stored from the working directory, as printer add stores it.
  const std::string cwd = std::filesystem::current_path().string();
  // The leading "./" must vanish from the stored port, so the working directory is followed
  // directly by /label.prn. No job is printed, so no such file has to exist.
  result = RunCli({"printer", "set", "ZAM QV-610", "--port", "file:./label.prn"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "printer \"ZAM QV-610\" prints to file:" + cwd + "/label.prn\n");
  // Changing the second printer after the first lets the listing below show that neither change
  // overwrote the other.
  result = RunCli({"printer", "set", "ZAM QV-620", "--port", "socket://127.0.0.1:9100"});
  ASSERT_EQ(result.status, 0) << result.err;
  // Kept as the state that the refused commands must leave behind; the last line of the test
  // compares against it.
  const std::string listed = RunCli({"printer", "list"}).out;
  EXPECT_NE(listed.find("ZAM QV-620\tZAM QV-620\tsocket://127.0.0.1:9100\n"), std::string::npos) << listed;
  EXPECT_NE(listed.find("ZAM QV-610\tZAM QV-610\tfile:" + cwd + "/label.prn\n"), std::string::npos) << listed;

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // These commands are well formed and fail on what they name, hence status 1. Ports 0 and 65536
  // lie just outside the valid TCP range 1 … 65535.
  const Case refused[] = {
      {{"printer", "default", "no such printer"}, 1, "qv620: printer \"no such printer\" not found\n"},
      {{"printer", "set", "no such printer", "--port", "socket://h:1"}, 1, "qv620: printer \"no such printer\" not found\n"},
      // The spooler's refusal, as for printer add.
      {{"printer", "set", "ZAM QV-620", "--port", "lpt1"}, 1, "qv620: \"lpt1\" is not a port (file:PATH, socket://HOST:PORT or a device path)\n"},
      {{"printer", "set", "ZAM QV-620", "--port", "socket://h:0"}, 1, "qv620: \"socket://h:0\" is not a port (file:PATH, socket://HOST:PORT or a device path)\n"},
      {{"printer", "set", "ZAM QV-620", "--port", "socket://h:65536"}, 1, "qv620: \"socket://h:65536\" is not a port (file:PATH, socket://HOST:PORT or a device path)\n"},
      {{"printer", "set", "ZAM QV-620", "--port", "file:no-such-folder/x.prn"}, 1,
       "qv620: cannot print to the port \"file:" + cwd + "/no-such-folder/x.prn\": no such folder\n"},
  };
  for (const Case& c : refused) {
    result = RunCli(c.args);
    EXPECT_EQ(result.status, c.status) << c.args[1];
    EXPECT_EQ(result.err, c.err) << c.args[1];
  }
  // Naming a printer without saying what to change is a mistake in the command line, hence 2 and
  // not 1.
  result = RunCli({"printer", "set", "ZAM QV-620"});
  EXPECT_EQ(result.status, 2);
  // The text list holds the default mark and both ports, so one comparison covers everything the
  // refused commands could have changed.
  EXPECT_EQ(RunCli({"printer", "list"}).out, listed);
}

// The port timeout is stored with the printer and shown in the JSON list; a value that is not
// whole seconds in range is refused before anything changes, together with a port given with it.
TEST_F(PrinterCommandTest, PortTimeoutIsStoredCheckedAndListed) {
  // Finds the printer's name in the JSON and reads the first timeout after it, up to the line end.
  // The 11 is the length of the key with its quotes, colon and space, so a line ending in
  // "timeout": 5 gives "5". This relies on timeout being the last key of each printer, as a comma
  // would end up in the value. A missing name or key gives "?".
  const auto timeoutOf = [](const std::string& printer) {
    const std::string json = RunCli({"printer", "list", "--json"}).out;
    const auto at = json.find("\"name\": \"" + printer + "\"");
    const auto key = json.find("\"timeout\": ", at);
    return at == std::string::npos || key == std::string::npos ? std::string("?")
                                                                : json.substr(key + 11, json.find('\n', key) - key - 11);
  };
  // null means that no timeout was set for this printer, which differs from any number of seconds.
  EXPECT_EQ(timeoutOf("ZAM QV-620"), "null");
  auto result = RunCli({"printer", "set", "ZAM QV-620", "--timeout", "5"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "printer \"ZAM QV-620\" waits up to 5 s for its port\n");
  EXPECT_EQ(timeoutOf("ZAM QV-620"), "5");
  EXPECT_EQ(timeoutOf("ZAM QV-610"), "null");
  const std::string listed = RunCli({"printer", "list"}).out;
  // Three columns need two tabs on each line, and two printers make four.
  EXPECT_EQ(Count(listed, "\t"), 4) << "the text list keeps its three columns: " << listed;

  // 0 and 86401 are the neighbours of the allowed range. 0x10000000000 is 2 to the power 40, whose
  // low 32 bits are all zero, so it must be checked before it is narrowed to a smaller type.
  for (const char* bad : {"0", "-3", "1.5", "ten", "86401", "0x10000000000"}) {
    // The port is valid and differs from the stored one. If it were saved before the timeout is
    // checked, the list compared after the loop would show it.
    result = RunCli({"printer", "set", "ZAM QV-620", "--port", "socket://127.0.0.1:9100", "--timeout", bad});
    EXPECT_EQ(result.status, 2) << bad;
    EXPECT_EQ(result.err, std::string("qv620: --timeout must be whole seconds 1 … 86400, not \"") + bad + "\" (or default)\n");
  }
  EXPECT_EQ(timeoutOf("ZAM QV-620"), "5");
  EXPECT_EQ(RunCli({"printer", "list"}).out, listed);

  // The word default removes the stored number, so the JSON goes back to null instead of showing a
  // number of seconds.
  result = RunCli({"printer", "set", "ZAM QV-620", "--timeout", "default"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(timeoutOf("ZAM QV-620"), "null");
}

TEST(VersionOption, NamesTheProgramAndItsVersion) {
  const auto result = RunCli({"--version"});
  EXPECT_EQ(result.status, 0);
  // Searching backwards from position 0 can match at the very start alone, which makes this a test
  // of the prefix.
  EXPECT_EQ(result.out.rfind("qv620 ", 0), 0u);
  EXPECT_EQ(result.out.back(), '\n');
  EXPECT_NE(result.out.find_first_of("0123456789"), std::string::npos);
}

TEST_F(PrinterCommandTest, AddedPrinterIsListedWithItsPortUntilRemoved) {
  // No port is given, so one is made from the printer's name inside the store. The short model
  // name QV-610 becomes the driver name ZAM QV-610.
  auto added = RunCli({"printer", "add", "Label 1", "--model", "QV-610"});
  ASSERT_EQ(added.status, 0) << added.err;
  // The equals form of --model must work like the form with a space, and a port given here
  // replaces the one made from the name.
  added = RunCli({"printer", "add", "Label 2", "--model=QV-620", "--port", "socket://127.0.0.1:9100"});
  ASSERT_EQ(added.status, 0) << added.err;

  auto list = RunCli({"printer", "list", "--json"});
  ASSERT_EQ(list.status, 0) << list.err;
  // The space in the name is kept in the file name, giving "Label 1.prn".
  EXPECT_NE(list.out.find("\"name\": \"Label 1\",\n    \"driver\": \"ZAM QV-610\",\n    \"port\": \"file:" +
                          Output() + "/Label 1.prn\""),
            std::string::npos)
      << list.out;
  EXPECT_NE(list.out.find("\"name\": \"Label 2\",\n    \"driver\": \"ZAM QV-620\",\n"
                          "    \"port\": \"socket://127.0.0.1:9100\""),
            std::string::npos)
      << list.out;

  const auto removed = RunCli({"printer", "remove", "Label 1"});
  ASSERT_EQ(removed.status, 0) << removed.err;
  list = RunCli({"printer", "list", "--json"});
  // Searches the whole output, so the name may not survive in the port path either.
  EXPECT_EQ(list.out.find("Label 1"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("Label 2"), std::string::npos) << list.out;
}

TEST_F(PrinterCommandTest, RelativeFilePortIsStoredFromTheWorkingDirectory) {
  const auto added = RunCli({"printer", "add", "Rel", "--model", "QV-620", "--port", "file:jobs/../rel.prn"});
  ASSERT_EQ(added.status, 0) << added.err;
  // "jobs/.." cancels out, leaving rel.prn directly in the working directory. The test makes no
  // jobs folder, so the path has to be shortened before its folder is looked for.
  const std::string expected = "file:" + (std::filesystem::current_path() / "rel.prn").string();
  EXPECT_EQ(added.out, "added printer \"Rel\" (ZAM QV-620, " + expected + ")\n");
  // The two spaces in front show that adding a printer does not make it the default.
  EXPECT_NE(RunCli({"printer", "list"}).out.find("  Rel\tZAM QV-620\t" + expected + "\n"), std::string::npos);
}

// A file: port whose folder is missing would only fail at the first job: it is refused when
// given, and the printer keeps what it had.
TEST_F(PrinterCommandTest, FilePortInAMissingFolderIsRefusedAtOnce) {
  // A parent that exists but is a plain file must be refused like a missing one, so checking that
  // the parent exists is not enough.
  const std::filesystem::path plainFile = store_.path() / "plain.txt";
  // The temporary stream is closed at the end of this statement, so the file is on disk before any
  // command looks at it.
  std::ofstream(plainFile) << "x";
  const std::string missing = "file:" + (store_.path() / "no" / "such" / "x.prn").string();
  const std::string underFile = "file:" + (plainFile / "x.prn").string();
  const std::string before = RunCli({"printer", "list"}).out;
  for (const std::string& port : {missing, underFile}) {
    // Add and set must refuse with the same words, so one expected text serves both commands.
    const std::string refusal = "qv620: cannot print to the port \"" + port + "\": no such folder\n";
    auto result = RunCli({"printer", "add", "Nowhere", "--model", "QV-620", "--port", port});
    EXPECT_EQ(result.status, 1) << port;
    EXPECT_EQ(result.err, refusal);
    result = RunCli({"printer", "set", "ZAM QV-620", "--port", port});
    EXPECT_EQ(result.status, 1) << port;
    EXPECT_EQ(result.err, refusal);
    EXPECT_EQ(result.out, "");
  }
  // Covers both halves of the loop: no printer called Nowhere was added, and ZAM QV-620 still has
  // its old port.
  EXPECT_EQ(RunCli({"printer", "list"}).out, before);

  // Once the folder is there the same port is taken; devices and sockets are not looked at.
  std::filesystem::create_directories(store_.path() / "no" / "such");
  // Only the folder was created, not x.prn itself, so a missing output file is no obstacle.
  // Success also shows that the refused adds did not leave the name taken.
  EXPECT_EQ(RunCli({"printer", "add", "Nowhere", "--model", "QV-620", "--port", missing}).status, 0);
  EXPECT_EQ(RunCli({"printer", "set", "ZAM QV-620", "--port", "/no/such/dev/lp0"}).status, 0);
}

TEST_F(PrinterCommandTest, NameWithPathPartsGetsAPortInsideTheStore) {
  const auto added = RunCli({"printer", "add", "../x/y", "--model", "QV-620"});
  // The expected port matters only if such a name is accepted, so a refusal skips the test rather
  // than failing it.
  if (added.status != 0) GTEST_SKIP() << "the spooler refuses the name: " << added.err;
  const auto list = RunCli({"printer", "list", "--json"});
  // The leading dot and both slashes turn into underscores while the second dot stays: "../x/y"
  // becomes "_._x_y". With no slash left, the name cannot lead out of the output folder.
  EXPECT_NE(list.out.find("\"port\": \"file:" + Output() + "/_._x_y.prn\""), std::string::npos) << list.out;
}

TEST_F(PrinterCommandTest, FailuresAreReportedAndNonZero) {
  // Follows the error message when the arguments do not fit the command's form. The unknown model
  // below gives status 2 as well, but without this text.
  const std::string kUsage =
      "usage: qv620 printer list [--json]\n"
      "usage: qv620 printer add NAME --model QV-620|QV-610 [--port PORT]\n"
      "usage: qv620 printer remove NAME\n"
      "usage: qv620 printer default NAME\n"
      "usage: qv620 printer set NAME [--port PORT] [--timeout SECONDS|default]\n"
      "usage: qv620 printer upgrade NAME\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // Status 1 marks what the store refuses, such as a taken name or a bad port, and 2 marks wrong
  // arguments. The name of 221 letters is one byte over the limit of 220.
  const Case cases[] = {
      {{"printer", "add", "ZAM QV-620", "--model", "QV-620"}, 1, "qv620: printer \"ZAM QV-620\" already exists\n"},
      {{"printer", "remove", "Nobody"}, 1, "qv620: printer \"Nobody\" not found\n"},
      {{"printer", "add", "A,B", "--model", "QV-610"}, 1,
       "qv620: \"A,B\" is not a valid printer name (at most 220 bytes, no comma or backslash)\n"},
      {{"printer", "add", std::string(221, 'p'), "--model", "QV-610"}, 1,
       "qv620: \"" + std::string(221, 'p') + "\" is not a valid printer name (at most 220 bytes, no comma or backslash)\n"},
      {{"printer", "add", "X", "--model", "QV-610", "--port", "lpt1"}, 1, "qv620: \"lpt1\" is not a port (file:PATH, socket://HOST:PORT or a device path)\n"},
      {{"printer", "add", "X", "--model", "QV-630"}, 2, "qv620: unknown model \"QV-630\" (QV-620 or QV-610)\n"},
      {{"printer", "add", "X", "--model", "QV-620", "--colour"}, 2,
       "qv620: unknown option --colour\n" + kUsage},
      {{"printer", "list", "--json", "extra"}, 2,
       "qv620: printer list takes no names\n" + kUsage},
  };
  for (const Case& c : cases) {
    const auto result = RunCli(c.args);
    EXPECT_EQ(result.status, c.status) << c.args[1];
    EXPECT_EQ(result.err, c.err) << c.args[1];
    // Errors go to the error stream alone, so a script reading standard output gets nothing it
    // could take for a result.
    EXPECT_EQ(result.out, "");
  }
  // The refused add changed nothing.
  const auto list = RunCli({"printer", "list"});
  EXPECT_EQ(Count(list.out, "\n"), 2) << list.out;
}

TEST_F(PrinterCommandTest, UsageComesFromTheCommandTable) {
  const auto help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  const std::string header =
      "usage: qv620 [--home DIR] COMMAND [ARGUMENTS]\n"
      "\n"
      "  --home DIR   use the store in DIR instead of $QV620_HOME\n"
      "  --help       show this text\n"
      "  --version    show the version\n"
      "\n"
      "commands:\n"
      "  qv620 printer list [--json]\n"
      "  qv620 printer add NAME --model QV-620|QV-610 [--port PORT]\n"
      "  qv620 printer remove NAME\n"
      "  qv620 printer default NAME\n"
      "  qv620 printer set NAME [--port PORT] [--timeout SECONDS|default]\n";
  // Compares just the beginning, so commands listed after these can change without breaking this
  // check.
  EXPECT_EQ(help.out.substr(0, header.size()), header);
  // The line end and indent in front and the line end behind make each search match a whole help
  // line, not part of a longer one.
  for (const char* line : {"\n  qv620 data get PRINTER VALUE\n", "\n  qv620 data set PRINTER VALUE --binary HEX | --dword N\n",
                           "\n  qv620 papers PRINTER [--json]\n", "\n  qv620 settings PRINTER [--json]\n"}) {
    EXPECT_NE(help.out.find(line), std::string::npos) << line;
  }
  const std::string papersHelp = RunCli({"papers", "--help"}).out;
  // 37 is the length of the expected first line including its line end, so this checks that the
  // plain listing form comes first.
  EXPECT_EQ(papersHelp.substr(0, 37), "usage: qv620 papers PRINTER [--json]\n");
  EXPECT_NE(papersHelp.find("qv620 papers PRINTER move INDEX top|bottom\n"), std::string::npos);

  // Without a command the same help text appears, but on the error stream and with status 2,
  // because nothing was asked for that could succeed.
  const auto none = RunCli({});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err, help.out);

  const auto unknown = RunCli({"frobnicate"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, "qv620: unknown command \"frobnicate\" (qv620 --help lists the commands)\n");
}

// Uses two stores side by side: a printer added to one must show up there and not in the other.
TEST_F(PrinterCommandTest, HomeOptionSelectsAnotherStore) {
  qv::testing::TempDir other;
  auto added = RunCli({"--home", other.path().string(), "printer", "add", "Elsewhere", "--model", "QV-610"});
  ASSERT_EQ(added.status, 0) << added.err;
  auto list = RunCli({"--home", other.path().string(), "printer", "list"});
  // The port made for the new printer must lie under the chosen folder too. Otherwise its jobs
  // would end up in the fixture's store.
  EXPECT_NE(list.out.find("Elsewhere\tZAM QV-610\tfile:" + (other.path() / "output").string() + "/Elsewhere.prn"),
            std::string::npos)
      << list.out;
  // The fixture's store is named explicitly here, so the check does not depend on which store is
  // used without --home.
  list = RunCli({"--home", store_.path().string(), "printer", "list"});
  EXPECT_EQ(list.out.find("Elsewhere"), std::string::npos) << list.out;
  EXPECT_EQ(RunCli({"--home"}).status, 2);
  // An empty directory is refused with a message of its own, even though a complete command
  // follows it.
  EXPECT_EQ(RunCli({"--home", "", "printer", "list"}).err, "qv620: --home needs a directory\n");
}

}  // namespace
}  // namespace qv::cli
