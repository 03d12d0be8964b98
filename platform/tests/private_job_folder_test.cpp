// Where a user's job files go when the store's spool folder may not be written.
#include "platform/spooler/private_job_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/testing/scoped_env.h"
#include "platform/testing/temp_store.h"

namespace {

namespace fs = std::filesystem;
using qv::testing::ScopedEnv;
using qv::testing::TempDir;

// Checks which private folder is chosen for job files by steering the choice through
// XDG_RUNTIME_DIR and TMPDIR over fresh temporary directories. ModeOf reads the permission bits
// back with lstat, so a symbolic link would report its own mode, and an unreadable path gives 0,
// which matches neither expected mode.
unsigned ModeOf(const fs::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(PrivateJobFolderTest, TheRuntimeFolderComesFirstThenTheTemporaryFolder) {
  TempDir runtime;
  TempDir temporary;
  const std::string own = (temporary.path() / ("qv620-" + std::to_string(::geteuid()))).string();
  ScopedEnv tmpdir("TMPDIR", temporary.path().string());
  struct Case {
    const char* name;
    std::string runtimeDir;  // empty: unset
    std::string expected;
  };
  const Case cases[] = {
      {"runtime folder", runtime.path().string(), (runtime.path() / "qv620").string()},
      {"no runtime folder", "", own},
      {"a runtime folder that is not there", (runtime.path() / "missing").string(), own},
  };
  // The cases share one temporary folder, so the second makes the fallback folder and the third
  // must accept it as it already exists.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv xdg("XDG_RUNTIME_DIR", c.runtimeDir.empty() ? nullptr : c.runtimeDir.c_str());
    EXPECT_EQ(qv::spooler::PrivateJobFolder(), c.expected);
    EXPECT_EQ(ModeOf(c.expected), 0700u);
    EXPECT_TRUE(qv::spooler::IsPrivateFolder(c.expected));
  }
}

TEST(PrivateJobFolderTest, AFolderOthersMayEnterIsRefusedAndNotChanged) {
  TempDir temporary;
  ScopedEnv tmpdir("TMPDIR", temporary.path().string());
  ScopedEnv xdg("XDG_RUNTIME_DIR", nullptr);
  const fs::path own = temporary.path() / ("qv620-" + std::to_string(::geteuid()));
  ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
  // The umask can take bits from mkdir's mode, so chmod sets 0750 exactly; the group bits are what
  // must cause the refusal.
  ASSERT_EQ(::chmod(own.c_str(), 0750), 0);
  EXPECT_EQ(qv::spooler::PrivateJobFolder(), "");
  EXPECT_EQ(ModeOf(own), 0750u);
}

}  // namespace
