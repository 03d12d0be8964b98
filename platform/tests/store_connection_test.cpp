// The connections a process keeps to its store: per thread, across fork, and after the store
// file was replaced under the running process.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/tests/spooler_fixture.h"

namespace qv::testing {
namespace {

using StoreConnectionTest = SpoolerTest;

// Writes DWORD values through printer handles and reads them back to test the store's connections
// between threads, across a fork and after the store file is replaced. Store and Stored are the
// two halves of that round trip, and ValueName keeps concurrent writes apart: write 7 of thread 2
// goes to V2-7.
std::u16string ValueName(int thread, int write) {
  // Appended piece by piece: GCC 12 at -O3 takes "V" + std::to_string(...) for an overlapping copy.
  std::string name = "V";
  name += std::to_string(thread);
  name += '-';
  name += std::to_string(write);
  return std::u16string(name.begin(), name.end());
}

DWORD Store(HANDLE printer, const std::u16string& name, DWORD value) {
  return SetPrinterDataW(printer, name.c_str(), REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// An empty result keeps a failed read apart from a stored 0.
std::optional<DWORD> Stored(HANDLE printer, const std::u16string& name) {
  DWORD value = 0, needed = 0, type = 0;
  if (GetPrinterDataW(printer, name.c_str(), &type, reinterpret_cast<BYTE*>(&value), sizeof value, &needed) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return value;
}

TEST_F(StoreConnectionTest, ThreadsWritingAtOnceEachKeepEveryValue) {
  constexpr int kThreads = 4;
  constexpr int kWrites = 25;
  // Sized before the threads start, so each one counts in its own element without a lock; the
  // counts are read only after the joins.
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&failures, t] {
      HANDLE printer = nullptr;
      PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
      if (!OpenPrinterW(u"ZAM QV-620", &printer, &defaults)) {
        // A thread that can't open the printer counts all its writes as failed.
        failures[t] = kWrites;
        return;
      }
      for (int w = 0; w < kWrites; ++w)
        if (Store(printer, ValueName(t, w), static_cast<DWORD>(t * 1000 + w)) != ERROR_SUCCESS) ++failures[t];
      ClosePrinter(printer);
    });
  }
  for (auto& thread : threads) thread.join();
  // Read back on the main thread through a handle of its own, so the values must be visible
  // outside the threads that wrote them. Thread 3, write 24 must give 3024.
  ScopedPrinter printer(Open(u"ZAM QV-620"));
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(failures[t], 0) << "thread " << t;
    for (int w = 0; w < kWrites; ++w) EXPECT_EQ(Stored(printer, ValueName(t, w)), static_cast<DWORD>(t * 1000 + w));
  }
}

TEST_F(StoreConnectionTest, ParentAndChildEachGoOnWritingAfterAFork) {
  ScopedPrinter printer(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
  ASSERT_EQ(Store(printer, u"Before", 1), ERROR_SUCCESS);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child reports through its exit status and leaves with _exit, so the test's destructors
  // don't run a second time in the copied process.
  if (child == 0) {
    const bool ok = Stored(printer, u"Before") == 1u && Store(printer, u"Child", 2) == ERROR_SUCCESS;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Stored(printer, u"Child"), 2u);
  EXPECT_EQ(Store(printer, u"After", 3), ERROR_SUCCESS);
  EXPECT_EQ(Stored(printer, u"After"), 3u);
}

TEST_F(StoreConnectionTest, AStoreFileReplacedUnderTheProcessIsOpenedAnew) {
  {
    ScopedPrinter printer(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
    ASSERT_EQ(Store(printer, u"Old", 1), ERROR_SUCCESS);
  }
  const auto database = storePath() / "spooler.db";
  // The log and shared-memory files go too, so that nothing of the old database is left beside the
  // new file.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(database.string() + suffix);
  // 5000 bytes of x carry no SQLite header, so opening the file anew must fail; a connection still
  // on the removed file would succeed.
  WriteFile(database, std::string(5000, 'x'));
  HANDLE printer = nullptr;
  EXPECT_FALSE(OpenPrinterW(u"ZAM QV-620", &printer, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_FILE_CORRUPT);

  // Gone altogether: a new store is made, without the old store's values.
  std::filesystem::remove(database);
  ScopedPrinter fresh(Open(u"ZAM QV-620"));
  ASSERT_TRUE(fresh);
  EXPECT_EQ(Stored(fresh, u"Old"), std::nullopt);
}

}  // namespace
}  // namespace qv::testing
