// The paper settings tool's launch: program path, working directory and command line.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/codepage/codepage.h"
#include "platform/testing/temp_store.h"
#include "ui/tool_launch.h"

namespace qv::ui {
namespace {

// Checks how a launch is put together, first from a given driver directory, then from the current
// store. The program must lie in the working directory, and /P and the printer name share one pair
// of quotes, so a name with spaces stays one argument. An empty name still leaves the quoted
// switch.
TEST(ToolLaunch, ProgramInTheThirdSubdirectoryWithTheQuotedPrinterName) {
  struct Case {
    std::u16string printer;
    std::u16string commandLine;
  };
  const Case cases[] = {
      {u"ZAM QV-620", u"\"/PZAM QV-620\""},
      {u"事務所 の プリンタ", u"\"/P事務所 の プリンタ\""},
      {u"", u"\"/P\""},
  };
  for (const Case& c : cases) {
    ToolLaunch launch = ToolLaunchIn(u"/opt/qv620/drivers", c.printer);
    EXPECT_EQ(launch.workingDirectory, u"/opt/qv620/drivers/3");
    EXPECT_EQ(launch.program, u"/opt/qv620/drivers/3/QV620PAP.EXE");
    EXPECT_EQ(launch.commandLine, c.commandLine);
  }
}

}  // namespace
}  // namespace qv::ui

namespace qv::ui {
namespace {

TEST(ToolLaunch, WorkingDirectoryIsTheStoresDriverFolder) {
  // The store has to exist before the call, which is given no directory and must return one that
  // is on disk.
  qv::testing::TempStore store;
  auto launch = ToolLaunchFor(u"ZAM QV-620");
  ASSERT_TRUE(launch.has_value());
  EXPECT_TRUE(std::filesystem::is_directory(WideToUtf8(launch->workingDirectory)));
  EXPECT_EQ(launch->program, launch->workingDirectory + u"/QV620PAP.EXE");
  EXPECT_EQ(launch->commandLine, u"\"/PZAM QV-620\"");
}

}  // namespace
}  // namespace qv::ui
