// Printing from a store the user may only read: the job's files go to the user's private folder,
// the store is left as it was, and the port is locked against the store owner's jobs. Root using
// another user's store runs none of the libraries its records name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QRect>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cli/tests/cli_runner.h"
#include "cli/tests/read_only_store.h"
#include "platform/spooler/job_files.h"
#include "platform/spooler/sqlite_statement.h"
#include "platform/spooler/store.h"
#include "platform/testing/folder_entries.h"
#include "platform/testing/picture_bytes.h"
#include "platform/testing/scoped_env.h"
#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

namespace fs = std::filesystem;
using testing::CliResult;

constexpr char kTwoHead[] = "ZAM QV-620";

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Entries(const fs::path& folder) { return qv::testing::FolderEntries(folder); }

class ReadOnlyStorePrintTest : public testing::ReadOnlyStoreTest {
 protected:
  void SetUp() override {
    if (!fs::exists(qv::testing::BinDirectory() / ".." / "lib" / "libqv620eng.so"))
      GTEST_SKIP() << "no rendering engine in this build";
    ReadOnlyStoreTest::SetUp();
    if (IsSkipped()) return;
    // Shared like /tmp: the reader makes its private folder here, and its output files.
    fs::permissions(shared.path(), fs::perms::all | fs::perms::sticky_bit);
    std::ofstream(Shared("mark.png"), std::ios::binary) << qv::testing::GreyPng(100, 50, 255, {}, {}, {QRect(0, 0, 8, 2)});
    fs::permissions(Shared("mark.png"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }

  std::string Shared(const char* name) const { return (shared.path() / name).string(); }
  fs::path PrivateFolder() const { return shared.path() / ("qv620-" + std::to_string(ReaderUid())); }
  std::vector<std::string> Print(std::vector<std::string> args) const {
    args.insert(args.begin(), {"print", kTwoHead, Shared("mark.png")});
    return args;
  }

  // Runs the qv620 program, as the reader (see ReadOnlyStoreTest) or as the store's owner. A
  // program of its own each time: drawing starts threads, which a forked test process lacks.
  static CliResult Run(const std::vector<std::string>& args, bool asReader) {
    int out[2];
    int err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return {-1, "", "no pipe"};
    const std::string program = (qv::testing::BinDirectory() / "qv620").string();
    const pid_t child = ::fork();
    if (child == 0) {
      if (asReader && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(126);
      ::dup2(out[1], STDOUT_FILENO);
      ::dup2(err[1], STDERR_FILENO);
      std::vector<char*> argv = {const_cast<char*>(program.c_str())};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // A job on standard output is small, and the messages fit in a pipe: read one, then the other.
    const std::string printed = ReadAll(out[0]);
    const std::string messages = ReadAll(err[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, printed, messages};
  }
  static std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return bytes;
  }
  static CliResult RunAsReader(const std::vector<std::string>& args) { return Run(args, true); }

  // Prints as the store's owner with the store writable, then takes the reader's rights back.
  CliResult OwnersPrint(const std::vector<std::string>& args) {
    Permit("u+w");
    const CliResult result = Run(Print(args), false);
    Permit(::geteuid() == 0 ? "go+rX" : "a-w");
    return result;
  }

  qv::testing::TempDir shared;
  qv::testing::ScopedEnv temporary{"TMPDIR", shared.path().string()};
  qv::testing::ScopedEnv noRuntimeFolder{"XDG_RUNTIME_DIR", nullptr};
};

TEST_F(ReadOnlyStorePrintTest, EveryWayOfPrintingWorksAndLeavesTheStoreAsItWas) {
  const CliResult owners = OwnersPrint({"--output", Shared("owner.prn")});
  ASSERT_EQ(owners.status, 0) << owners.err;
  const std::string job = FileBytes(Shared("owner.prn"));
  ASSERT_FALSE(job.empty());
  const std::vector<std::string> spoolBefore = Entries(store.path() / "spool");
  // The owner's connection closed when the first reader forked: read the store after that one.
  std::string database;

  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* jobFile;  // where the job arrives; empty: on standard output
    const char* preview;
  };
  const Case cases[] = {
      {"output file", {"--output", Shared("reader.prn")}, "reader.prn", nullptr},
      {"standard output", {"--output", "-"}, nullptr, nullptr},
      {"preview and output file", {"--preview", Shared("reader.png"), "--output", Shared("previewed.prn")},
       "previewed.prn", "reader.png"},
      {"preview and standard output", {"--preview", Shared("piped.png"), "--output", "-"}, nullptr, "piped.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult result = RunAsReader(Print(c.args));
    if (database.empty()) database = FileBytes(store.path() / "spooler.db");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(WithoutWarnings(result.err), "");
    EXPECT_EQ(c.jobFile ? FileBytes(Shared(c.jobFile)) : result.out, job);
    if (c.preview) {
      EXPECT_FALSE(FileBytes(Shared(c.preview)).empty());
    }
  }

  EXPECT_EQ(FileBytes(store.path() / "spooler.db"), database);
  EXPECT_EQ(Entries(store.path() / "spool"), spoolBefore);
  struct stat status {};
  ASSERT_EQ(::lstat(PrivateFolder().c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  EXPECT_EQ(status.st_mode & 07777, 0700u);
  EXPECT_EQ(status.st_uid, ReaderUid());
  for (const std::string& name : Entries(PrivateFolder())) EXPECT_EQ(qv::spooler::JobFileOwner(name), 0) << name;
}

TEST_F(ReadOnlyStorePrintTest, TheReadersJobWaitsForTheLockOfTheOwnersJobs) {
  // A folder without the sticky bit and an output file open to all: the reader may replace it.
  const fs::path folder = shared.path() / "port";
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::all);
  const std::string port = (folder / "port.prn").string();
  ASSERT_EQ(OwnersPrint({"--output", port}).status, 0);
  const std::string ownersJob = FileBytes(port);
  fs::permissions(port, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
  // The owner's job holds the lock of the output file's folder.
  const int lock = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(lock, 0) << folder;
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  qv::testing::ScopedEnv noWait("QV620_PORT_WAIT", "0");
  const CliResult busy = RunAsReader(Print({"--output", port}));
  EXPECT_EQ(busy.status, 1);
  EXPECT_EQ(WithoutWarnings(busy.err), "qv620: writing the job to the printer failed: another job kept the port busy too long\n");
  EXPECT_EQ(FileBytes(port), ownersJob);
  ::close(lock);
  const CliResult free = RunAsReader(Print({"--output", port}));
  EXPECT_EQ(free.status, 0) << free.err;
}

TEST_F(ReadOnlyStorePrintTest, APrivateFolderThatOthersCouldReachIsRefusedAndLeftAlone) {
  const fs::path folder = PrivateFolder();
  const fs::path elsewhere = shared.path() / "elsewhere";
  struct Case {
    const char* name;
    bool onlyAsRoot;
    void (*make)(const fs::path& folder, const fs::path& elsewhere, uid_t reader);
  };
  const Case cases[] = {
      {"open to others", false,
       [](const fs::path& f, const fs::path&, uid_t reader) {
         ASSERT_EQ(::mkdir(f.c_str(), 0755), 0);
         ASSERT_EQ(::chmod(f.c_str(), 0755), 0);
         ASSERT_EQ(::chown(f.c_str(), reader, static_cast<gid_t>(-1)), 0);
       }},
      {"a link to a private folder", false,
       [](const fs::path& f, const fs::path& e, uid_t reader) {
         ASSERT_EQ(::mkdir(e.c_str(), 0700), 0);
         ASSERT_EQ(::chown(e.c_str(), reader, static_cast<gid_t>(-1)), 0);
         fs::create_directory_symlink(e, f);
       }},
      {"another user's", true,
       [](const fs::path& f, const fs::path&, uid_t) { ASSERT_EQ(::mkdir(f.c_str(), 0700), 0); }},
      {"a plain file", false,
       [](const fs::path& f, const fs::path&, uid_t) { std::ofstream(f) << "not a folder"; }},
  };
  const std::string message = "no private folder for the job's files: " + folder.string() +
                              " must be this user's own folder, closed to others\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.onlyAsRoot && ::geteuid() != 0) continue;
    c.make(folder, elsewhere, ReaderUid());
    struct stat before {};
    ASSERT_EQ(::lstat(folder.c_str(), &before), 0);

    const CliResult toFile = RunAsReader(Print({"--output", Shared("refused.prn")}));
    EXPECT_EQ(toFile.status, 1);
    EXPECT_EQ(WithoutWarnings(toFile.err), "qv620: cannot write " + Shared("refused.prn") + ": " + message);
    EXPECT_FALSE(fs::exists(Shared("refused.prn")));
    const CliResult piped = RunAsReader(Print({"--output", "-"}));
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(piped.out, "");
    EXPECT_EQ(WithoutWarnings(piped.err), "qv620: cannot make a temporary file for the job: " + message);

    struct stat after {};
    ASSERT_EQ(::lstat(folder.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(Entries(elsewhere), std::vector<std::string>{});
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::remove_all(elsewhere, ignored);
  }
}

// The store of user nobody names a library of its own (one that logs every call into it) for its
// printers: root's caps, query and print refuse the record and run none of it.
TEST_F(ReadOnlyStorePrintTest, RootRunsNoLibraryAnotherUsersStoreNames) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to use the store of another uid (nobody, 65534)";
  const fs::path library = qv::testing::BinDirectory() / ".." / "tests" / "fake_ui" / "libqv620ui.so";
  ASSERT_TRUE(fs::exists(library)) << library;
  // In a process of its own, written through to the database file.
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    auto opened = qv::spooler::Store::Open(store.path().string());
    const std::string update = "UPDATE drivers SET config_file = '" + fs::canonical(library).string() + "'";
    ::_exit(opened && qv::spooler::Execute(opened->db(), update.c_str()) &&
                    qv::spooler::Execute(opened->db(), "PRAGMA wal_checkpoint(TRUNCATE)")
                ? 0
                : 1);
  }
  int written = -1;
  ASSERT_EQ(::waitpid(writer, &written, 0), writer);
  ASSERT_TRUE(WIFEXITED(written) && WEXITSTATUS(written) == 0);
  const std::string chown = "chown -R 65534:65534 '" + store.path().string() + "'";
  ASSERT_EQ(std::system(chown.c_str()), 0);
  const fs::path log = shared.path() / "library-calls.log";
  qv::testing::ScopedEnv logged("QV620_FAKE_UI_LOG", log.string());
  const std::vector<std::string> spoolBefore = Entries(store.path() / "spool");
  const std::string database = FileBytes(store.path() / "spooler.db");
  const std::vector<std::vector<std::string>> commands = {
      {"caps", kTwoHead}, {"query", kTwoHead}, Print({"--output", Shared("root.prn")})};
  for (const auto& command : commands) {
    SCOPED_TRACE(command[0]);
    const CliResult result = Run(command, false);
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_EQ(WithoutWarnings(result.err), "qv620: the driver of printer \"ZAM QV-620\" cannot be read (access denied)\n");
    EXPECT_FALSE(fs::exists(log)) << "root ran the store owner's library";
  }
  EXPECT_FALSE(fs::exists(Shared("root.prn")));
  EXPECT_EQ(FileBytes(store.path() / "spooler.db"), database);
  EXPECT_EQ(Entries(store.path() / "spool"), spoolBefore);
}

}  // namespace
}  // namespace qv::cli
