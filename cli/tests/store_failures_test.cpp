// A printer store that is full, damaged, read-only or keeps less than it was given: every
// command names the reason, changes exit 1 without claiming success, reading goes on.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cli/tests/cli_runner.h"
#include "cli/tests/read_only_store.h"
#include "papers/paper_file.h"
#include "papers/paper_rules.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/scoped_env.h"
#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

using testing::CliResult;
using testing::ReadOnlyStoreTest;
using testing::RunCli;

// Puts a printer store into one failing state after another and checks what the command line makes
// of it: exit status, stdout, and the message on stderr. Three of the states are real (garbage in
// the database, a file in place of the folder, a read-only store), while the full disk and the
// shortened values are switched on by environment variables. ChangingCommands supplies the changes
// that must be refused, and the tests then read the store or its file again to show that nothing
// moved.
constexpr char kTwoHead[] = "ZAM QV-620";

// Every command that changes stored data, each a change the store would otherwise take.
const std::vector<std::vector<std::string>>& ChangingCommands() {
  // Built once and shared by reference, so a test that appends reading commands must work on a
  // copy. The order is harmless only while every command fails: a "printer remove" that took
  // effect would leave "printer default" without its printer.
  static const std::vector<std::vector<std::string>> commands = {
      {"papers", kTwoHead, "add", "--name", "Added", "--type", "0"},
      {"papers", kTwoHead, "copy", "0"},
      {"papers", kTwoHead, "remove", "0"},
      {"papers", kTwoHead, "move", "1", "top"},
      {"papers", kTwoHead, "set", "0", "width=60"},
      {"data", "set", kTwoHead, "Extra", "--binary", "0102"},
      {"printer", "add", "Another", "--model", "QV-610"},
      {"printer", "remove", "ZAM QV-610"},
      {"printer", "default", "ZAM QV-610"},
      {"printer", "set", kTwoHead, "--port", "file:/tmp/elsewhere.prn"},
  };
  return commands;
}

std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  for (const auto& arg : args) text += arg + " ";
  return text;
}

// What the reading commands show of the store.
std::string Snapshot() {
  // Only stdout is joined, not the exit statuses, which is why the full-disk test checks the
  // status of the listing commands separately.
  return RunCli({"printer", "list"}).out + RunCli({"papers", kTwoHead, "--json"}).out +
         RunCli({"data", "get", kTwoHead, "Extra"}).out;
}

std::string FileBytes(const std::filesystem::path& path) {
  // Iterating over the stream buffer keeps whitespace and line ends, which formatted reading would
  // skip.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StoreFailuresTest, OnAFullDiskEveryChangeFailsWithTheReasonAndReadingGoesOn) {
  qv::testing::TempStore store;
  // Must be taken before the variable below is set, as it is the healthy state to compare with.
  // The assertion on a known paper name keeps the final comparison from passing on two empty
  // texts.
  const std::string before = Snapshot();
  ASSERT_NE(before.find("名刺４号"), std::string::npos);
  // Stays in force to the end of the test, so the reads after the loop also run on the full store.
  qv::testing::ScopedEnv full("QV620_TEST_STORE_FULL", "1");
  const std::string message = "qv620: no space left on the device holding the printer store: " + store.path().string() + "\n";
  for (const auto& args : ChangingCommands()) {
    SCOPED_TRACE(Joined(args));
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");  // no index of a paper, no "added printer"
    EXPECT_EQ(result.err, message);
  }
  EXPECT_EQ(RunCli({"printer", "list"}).status, 0);
  EXPECT_EQ(RunCli({"papers", kTwoHead}).status, 0);
  EXPECT_EQ(Snapshot(), before);
}

TEST(StoreFailuresTest, AnImportOnAFullDiskLeavesThePapersAsTheyWereAndSaysTheDiskIsFull) {
  qv::testing::TempStore store;
  // A paper of the user's own makes the table differ from the one a new printer gets, so an import
  // that fell back to the default papers would be noticed.
  ASSERT_EQ(RunCli({"papers", kTwoHead, "add", "--name", "Mine", "--type", "0"}).status, 0);
  const std::string labelData = RunCli({"data", "get", kTwoHead, "LabelData"}).out;
  const std::string listed = RunCli({"papers", kTwoHead}).out;
  ASSERT_NE(listed.find("Mine"), std::string::npos);
  const std::string message = "qv620: no space left on the device holding the printer store: " + store.path().string() + "\n";
  const std::filesystem::path file = store.path() / "import.ldt";
  // Writes a file with papers F0, F1 and so on, replacing the previous one. The temporary stream
  // closes at the end of its statement, so the file is complete before the import opens it.
  auto writeFile = [&](int papers) {
    std::vector<PaperRecord> table;
    for (int i = 0; i < papers; ++i)
      table.push_back(*papers::NewPaperRecord(std::string("F").append(std::to_string(i)), 0, papers::SizeDefaultsForType(0),
                                              papers::PlatformFamily::Nt));
    const std::vector<BYTE> bytes = papers::PaperFileBytes(table, papers::PlatformFamily::Nt);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  };
  // A small file, and one above the size whose store is checked for what the printer kept.
  for (const int papers : {3, 120}) {
    SCOPED_TRACE(papers);
    writeFile(papers);
    // Scoped to one pass: the variable has to be gone again before the truncation case after the
    // loop, which must fail for its own reason.
    qv::testing::ScopedEnv full("QV620_TEST_STORE_FULL", "1");
    const CliResult imported = RunCli({"papers", kTwoHead, "import", file.string()});
    EXPECT_EQ(imported.status, 1);
    EXPECT_EQ(imported.out, "");
    EXPECT_EQ(imported.err, message);
    EXPECT_EQ(RunCli({"data", "get", kTwoHead, "LabelData"}).out, labelData);
    EXPECT_EQ(RunCli({"papers", kTwoHead}).out, listed);
  }
  // A store that keeps only the first five records of the file: none of them replaces the papers.
  qv::testing::ScopedEnv truncate("QV620_TEST_TRUNCATE_VALUES", std::to_string(4 + 160 * 5));
  // The file is still the one from the last pass, with 120 papers, far more than fit into 4 + 160
  // * 5 = 804 bytes.
  const CliResult imported = RunCli({"papers", kTwoHead, "import", file.string()});
  EXPECT_EQ(imported.status, 1);
  // This message names the import file and says in Japanese that registering the papers failed,
  // since here the disk is not full.
  EXPECT_EQ(imported.err, "qv620: " + file.string() + ": 用紙の登録に失敗しました。\n");
  EXPECT_EQ(RunCli({"data", "get", kTwoHead, "LabelData"}).out, labelData);
  EXPECT_EQ(RunCli({"papers", kTwoHead}).out, listed);
}

TEST(StoreFailuresTest, ADamagedStoreIsNamedByEveryCommandAndLeftAsItIs) {
  // A bare folder, not a TempStore, so the only database in it is the garbage written below. The
  // commands therefore need --home to find it.
  qv::testing::TempDir home;
  const auto database = home.path() / "spooler.db";
  const std::string garbage(6000, 'x');
  std::ofstream(database, std::ios::binary) << garbage;
  const std::string message = "qv620: the printer store is damaged: " + home.path().string() + "\n";
  std::vector<std::vector<std::string>> commands = ChangingCommands();
  commands.push_back({"printer", "list"});
  commands.push_back({"papers", kTwoHead});
  commands.push_back({"data", "get", kTwoHead, "LabelData"});
  // Copied by value because --home is inserted into it; the trace is made first and shows the
  // command alone.
  for (auto args : commands) {
    SCOPED_TRACE(Joined(args));
    // --home is an option of the program itself and has to stand before the command word.
    args.insert(args.begin(), {"--home", home.path().string()});
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, message);
  }
  // Equal bytes show that no command repaired, replaced or emptied the file.
  EXPECT_EQ(FileBytes(database), garbage);
}

TEST(StoreFailuresTest, AFileWhereTheStoreFolderShouldBeIsNamedAndLeftAsItIs) {
  qv::testing::TempDir home;
  const auto file = home.path() / "notes.txt";
  std::ofstream(file) << "not a store";
  std::vector<std::vector<std::string>> commands = ChangingCommands();
  commands.push_back({"printer", "list"});
  commands.push_back({"papers", kTwoHead});
  // The home is first the file itself, then a path beneath it, which cannot be created as a folder
  // either. The message must give the path as it was asked for.
  for (const auto& where : {file, file / "store"}) {
    const std::string message = "qv620: the printer store is not a folder: " + where.string() + "\n";
    for (auto args : commands) {
      SCOPED_TRACE(where.string() + " " + Joined(args));
      args.insert(args.begin(), {"--home", where.string()});
      const CliResult result = RunCli(args);
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, message);
    }
  }
  EXPECT_EQ(FileBytes(file), "not a store");
}

TEST(StoreFailuresTest, AStoreThatKeepsLessThanItWasGivenIsNoSuccess) {
  qv::testing::TempStore store;
  // Values are cut at 100 bytes, too few for even one 160-byte paper record.
  qv::testing::ScopedEnv truncate("QV620_TEST_TRUNCATE_VALUES", "100");
  const CliResult added = RunCli({"papers", kTwoHead, "add", "--name", "Added", "--type", "0"});
  EXPECT_EQ(added.status, 1);
  EXPECT_EQ(added.out, "");
  EXPECT_NE(added.err, "");
  // 202 hex digits are 101 bytes, one more than the limit lets through.
  const CliResult set = RunCli({"data", "set", kTwoHead, "Extra", "--binary", std::string(202, 'a')});
  EXPECT_EQ(set.status, 1);
  EXPECT_EQ(set.err, "qv620: value \"Extra\" of printer \"ZAM QV-620\" cannot be stored (write failed)\n");
  // What fits is stored and reported so.
  EXPECT_EQ(RunCli({"data", "set", kTwoHead, "Extra", "--binary", "0102"}).status, 0);
}

TEST_F(ReadOnlyStoreTest, ReadingCommandsWorkAndChangesAreRefusedAsReadOnly) {
  const CliResult listed = RunReadOnly({"printer", "list"});
  // Taken after the first child: this process's connection closed before it forked, which
  // moved its last writes into the database file.
  const std::string database = FileBytes(store.path() / "spooler.db");
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("ZAM QV-610"), std::string::npos);
  const CliResult papers = RunReadOnly({"papers", kTwoHead});
  EXPECT_EQ(papers.status, 0) << papers.err;
  EXPECT_NE(papers.out.find("名刺４号"), std::string::npos);

  const std::string message = "qv620: the printer store is read-only: " + store.path().string() + "\n";
  for (const auto& args : ChangingCommands()) {
    SCOPED_TRACE(Joined(args));
    // Each change runs through the fixture as the reads above did, so the refusal comes from the
    // same read-only view of the store.
    const CliResult result = RunReadOnly(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(WithoutWarnings(result.err), message);
  }
  // Compares with the bytes taken after the first child, so a refused change that still touched
  // the database file would show.
  EXPECT_EQ(FileBytes(store.path() / "spooler.db"), database);
}

}  // namespace
}  // namespace qv::cli
