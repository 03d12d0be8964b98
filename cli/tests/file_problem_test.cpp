// Files that cannot be read or written: every command names the file and says why, in the same words.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/file_problem.h"
#include "cli/tests/cli_runner.h"
#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

using testing::RunCli;

// Checks the wording of file errors at two levels: whole commands run through RunCli, and the
// functions ReadProblem and WriteProblem called directly on paths in a temporary folder. Those
// functions return the reason with its leading colon, ready to follow the file name, or an empty
// string when they find nothing wrong. The last test covers the opposite case, where a failure has
// another cause and no file may be blamed.
TEST(FileProblem, ReadingCommandsNameTheReason) {
  qv::testing::TempStore store;
  const std::string folder = store.path().string();
  const std::string missing = (store.path() / "none.bin").string();
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"image", folder}, "qv620: cannot read " + folder + ": it is a folder\n"},
      {{"image", missing}, "qv620: cannot read " + missing + ": no such file\n"},
      {{"decode", folder}, "qv620: cannot read " + folder + ": it is a folder\n"},
      {{"decode", missing}, "qv620: cannot read " + missing + ": no such file\n"},
  };
  for (const Case& c : cases) {
    const auto result = RunCli(c.args);
    EXPECT_EQ(result.status, 1) << c.args[0];
    EXPECT_EQ(result.err, c.err);
  }
}

TEST(FileProblem, ThePpdThatCannotBeWrittenIsNamedWithTheReason) {
  qv::testing::TempStore store;
  const std::string folder = store.path().string();
  const std::string nowhere = (store.path() / "no folder" / "q.ppd").string();
  // One path is an existing folder, the other lies in a folder that does not exist.
  for (const auto& [output, reason] : {std::pair{folder, ": it is a folder"}, std::pair{nowhere, ": no such folder"}}) {
    const auto result = RunCli({"cups", "ppd", "ZAM QV-620", "--output", output});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "qv620: cannot write " + output + reason + "\n");
  }
  // A refused write must not create the missing folder on the way.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(nowhere).parent_path()));
}

TEST(FileProblem, ReasonsFromTheFileSystem) {
  qv::testing::TempDir dir;
  const std::string file = (dir.path() / "a.txt").string();
  // The unnamed stream closes at the end of this statement, so the file exists for the checks
  // below.
  std::ofstream(file) << "x";
  EXPECT_EQ(ReadProblem(file), "");
  EXPECT_EQ(WriteProblem(file), "");
  // A file that does not exist yet is no problem for writing as long as its folder does; for
  // reading it is.
  EXPECT_EQ(WriteProblem((dir.path() / "new.txt").string()), "");
  EXPECT_EQ(ReadProblem(dir.path().string()), ": it is a folder");
  EXPECT_EQ(WriteProblem(dir.path().string()), ": it is a folder");
  EXPECT_EQ(ReadProblem((dir.path() / "none").string()), ": no such file");
  EXPECT_EQ(WriteProblem((dir.path() / "none" / "a").string()), ": no such folder");
  // A file in place of a folder is no folder either.
  EXPECT_EQ(WriteProblem(file + "/a"), ": no such folder");
}

TEST(FileProblem, AnUnreachableSchedulerIsTheOnlyReasonGiven) {
  qv::testing::TempStore store;
  // Nothing listens on port 1: the queue's file: device is not what failed.
  const auto result = RunCli({"cups", "install", "ZAM QV-620", "--server", "127.0.0.1:1"});
  EXPECT_EQ(result.status, 1);
  // The whole text is compared, so a second reason added after the scheduler's would fail. The
  // queue name has an underscore where the printer name has a space.
  EXPECT_EQ(result.err,
            "qv620: the CUPS queue \"ZAM_QV-620\" cannot be set up: cannot reach the CUPS scheduler at 127.0.0.1:1\n");
}

}  // namespace
}  // namespace qv::cli
