// Two processes on one store: a reader sees each stored value whole, old or new, never torn.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/tests/spooler_fixture.h"

namespace qv::testing {
namespace {

using ConcurrentStoreTest = SpoolerTest;

// Forks a second process onto the same store and checks what each side sees through the spooler
// calls. In the first test the child rewrites one large value while the parent keeps reading it,
// and each successful read must match one of two known values. In the second, parent and child
// both make the first use of an empty store directory. The child reports only through its exit
// status, which the parent collects with waitpid before judging the result.
TEST_F(ConcurrentStoreTest, ReaderInAnotherProcessNeverSeesATornValue) {
  // The two values differ in length (262144 and 204800 bytes) and in content, so a mix of them
  // matches neither.
  const std::vector<BYTE> first(256 * 1024, 0xA5);
  std::vector<BYTE> second(200 * 1024);
  for (std::size_t i = 0; i < second.size(); ++i) second[i] = static_cast<BYTE>(i * 7);
  {
    // Stored before the fork, so that even the reader's first read finds a value.
    ScopedPrinter printer(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
    ASSERT_EQ(SetPrinterDataW(printer, u"LabelData", REG_BINARY, first.data(),
                              static_cast<DWORD>(first.size())),
              ERROR_SUCCESS);
  }

  constexpr int kRewrites = 200;
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  // The child uses no test assertions and leaves through _exit, so the fixture it inherited is not
  // torn down under the parent.
  if (writer == 0) {
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    int failures = OpenPrinterW(u"ZAM QV-620", &printer, &defaults) ? 0 : 1;
    for (int i = 0; i < kRewrites && failures == 0; ++i) {
      // Even rounds store the second value and odd rounds the first; round 199 is the last.
      const auto& value = i % 2 ? first : second;
      if (SetPrinterDataW(printer, u"LabelData", REG_BINARY, value.data(),
                          static_cast<DWORD>(value.size())) != ERROR_SUCCESS)
        ++failures;
    }
    ClosePrinter(printer);
    ::_exit(failures == 0 ? 0 : 1);
  }

  ScopedPrinter reader(Open(u"ZAM QV-620"));
  // Sized for the longer value, so both fit.
  std::vector<BYTE> buffer(first.size());
  int reads = 0, torn = 0, failed = 0;
  bool writerDone = false;
  int status = 0;
  // Read while the writer runs (bounded), then once more after it has finished.
  for (int i = 0; i < 20000 && !writerDone; ++i) {
    // With WNOHANG this gives 0 while the child runs and its id once it has ended. The read below
    // still follows, which gives the final read after the last write.
    writerDone = ::waitpid(writer, &status, WNOHANG) == writer;
    DWORD type = 0, needed = 0;
    const DWORD result = GetPrinterDataW(reader, u"LabelData", &type, buffer.data(),
                                         static_cast<DWORD>(buffer.size()), &needed);
    ++reads;
    if (result != ERROR_SUCCESS || type != REG_BINARY) {
      ++failed;
      continue;
    }
    // The reported size is compared first, since a shorter value leaves old bytes behind it in the
    // buffer.
    const bool isFirst = needed == first.size() &&
                         std::equal(first.begin(), first.end(), buffer.begin());
    const bool isSecond = needed == second.size() &&
                          std::equal(second.begin(), second.end(), buffer.begin());
    if (!isFirst && !isSecond) ++torn;
  }
  // The read limit ran out first; wait here, or status would not hold the child's result.
  if (!writerDone) {
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer failed";
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  EXPECT_EQ(failed, 0) << "of " << reads << " reads";
  DWORD needed = 0;
  ASSERT_EQ(GetPrinterDataW(reader, u"LabelData", nullptr, buffer.data(),
                            static_cast<DWORD>(buffer.size()), &needed),
            ERROR_SUCCESS);
  EXPECT_EQ(needed, first.size());  // the last rewrite (odd index) stored the first value
}

TEST_F(ConcurrentStoreTest, TwoProcessesCreatingOneStoreMakeItOnce) {
  const auto fresh = storePath() / "fresh";
  // Set before the fork, so both processes inherit the same directory.
  qv::spooler::SetStoreDirectory(fresh.string());
  auto countPrinters = [] {
    DWORD needed = 0, returned = 0;
    std::vector<BYTE> buffer(4096);
    if (!EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 1, buffer.data(),
                       static_cast<DWORD>(buffer.size()), &needed, &returned))
      return -1;
    // A failed listing gives -1 instead, which can never pass for the expected 2.
    return static_cast<int>(returned);
  };
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) ::_exit(countPrinters() == 2 ? 0 : 1);
  EXPECT_EQ(countPrinters(), 2);
  int status = 0;
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Counted again once both are finished, so printers added twice by a late creation would show.
  EXPECT_EQ(countPrinters(), 2);
}

}  // namespace
}  // namespace qv::testing
