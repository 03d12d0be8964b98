// Reading back what the spooler's writes meant to store: failed writes, a store that keeps
// less, rewrites of one value, and checks inside checks.
#include <gtest/gtest.h>

#include "platform/spooler/store_failure.h"
#include "platform/spooler/write_check.h"
#include "platform/tests/spooler_fixture.h"

namespace qv::testing {
namespace {

using qv::spooler::WriteCheck;
using WriteCheckTest = SpoolerTest;

DWORD Store(HANDLE printer, const char16_t* name, const std::vector<BYTE>& bytes) {
  return SetPrinterDataW(printer, name, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
}

TEST_F(WriteCheckTest, TheLastWriteOfEachValueIsReadBackByEveryCheckAround) {
  ScopedPrinter printer(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
  WriteCheck outer;
  {
    WriteCheck inner;
    ASSERT_EQ(Store(printer, u"A", {1, 2, 3}), ERROR_SUCCESS);
    ASSERT_EQ(Store(printer, u"A", {4}), ERROR_SUCCESS);  // only this one counts
    EXPECT_EQ(inner.Verify(), ERROR_SUCCESS);
  }
  {
    ScopedEnv truncate("QV620_TEST_TRUNCATE_VALUES", "2");
    WriteCheck inner;
    ASSERT_EQ(Store(printer, u"B", {5, 6, 7}), ERROR_SUCCESS);  // kept as 5 6
    EXPECT_EQ(inner.Verify(), ERROR_WRITE_FAULT);
  }
  EXPECT_EQ(outer.Verify(), ERROR_WRITE_FAULT);  // it saw B too
  ASSERT_EQ(Store(printer, u"B", {5}), ERROR_SUCCESS);
  EXPECT_EQ(outer.Verify(), ERROR_SUCCESS);
}

TEST_F(WriteCheckTest, AWriteTheStoreRefusedGivesItsReasonEvenWhenTheCallerIgnoredIt) {
  ScopedPrinter printer(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
  WriteCheck outer;
  {
    ScopedEnv full("QV620_TEST_STORE_FULL", "1");
    WriteCheck inner;
    EXPECT_EQ(Store(printer, u"A", {1}), qv::spooler::kStoreFull);
    EXPECT_EQ(inner.Verify(), qv::spooler::kStoreFull);
  }
  // The disk has room again, but the write of A was lost, until it is written again.
  EXPECT_EQ(outer.Verify(), qv::spooler::kStoreFull);
  EXPECT_EQ(Store(printer, u"A", {1}), ERROR_SUCCESS);
  EXPECT_EQ(outer.Verify(), ERROR_SUCCESS);
}

}  // namespace
}  // namespace qv::testing
