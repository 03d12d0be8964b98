// Store transactions across spooler calls: writes stand together or not at all, an inner one
// joins the outer, other connections wait for a writer and see a snapshot's store unchanged,
// and what waits for a commit runs only after it.
#include "platform/spooler/store_transaction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/spooler/store_failure.h"
#include "platform/spooler/write_check.h"
#include "platform/tests/spooler_fixture.h"

namespace qv::testing {
namespace {

using qv::spooler::AfterCommit;
using qv::spooler::StoreTransaction;
using StoreTransactionTest = SpoolerTest;

DWORD Store(const char16_t* name, const std::vector<BYTE>& bytes) {
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE printer = nullptr;
  if (!OpenPrinterW(u"ZAM QV-620", &printer, &defaults)) return GetLastError();
  const DWORD result = SetPrinterDataW(printer, name, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
  ClosePrinter(printer);
  return result;
}

// The value as stored, empty when missing.
std::vector<BYTE> Stored(const char16_t* name) {
  HANDLE printer = nullptr;
  if (!OpenPrinterW(u"ZAM QV-620", &printer, nullptr)) return {};
  std::vector<BYTE> bytes(64);
  DWORD needed = 0;
  const DWORD result = GetPrinterDataW(printer, name, nullptr, bytes.data(), 64, &needed);
  ClosePrinter(printer);
  if (result != ERROR_SUCCESS) return {};
  bytes.resize(needed);
  return bytes;
}

// The value as another connection (another thread's) sees it.
std::vector<BYTE> StoredElsewhere(const char16_t* name) {
  std::vector<BYTE> seen;
  std::thread([&] { seen = Stored(name); }).join();
  return seen;
}

TEST_F(StoreTransactionTest, WritesStandTogetherOnCommitAndGoTogetherOtherwise) {
  ASSERT_EQ(Store(u"A", {1}), ERROR_SUCCESS);
  std::vector<int> told;
  {
    StoreTransaction transaction;
    ASSERT_TRUE(transaction.ok());
    ASSERT_EQ(Store(u"A", {2}), ERROR_SUCCESS);
    ASSERT_EQ(Store(u"B", {3}), ERROR_SUCCESS);
    AfterCommit([&] { told.push_back(1); });
    EXPECT_EQ(Stored(u"A"), Bytes({2}));           // its own writes, inside
    EXPECT_EQ(StoredElsewhere(u"A"), Bytes({1}));  // none of them, outside
    EXPECT_TRUE(StoredElsewhere(u"B").empty());
    EXPECT_TRUE(told.empty());
  }  // not committed
  EXPECT_EQ(Stored(u"A"), Bytes({1}));
  EXPECT_TRUE(Stored(u"B").empty());
  EXPECT_TRUE(told.empty());
  {
    StoreTransaction transaction;
    ASSERT_EQ(Store(u"A", {4}), ERROR_SUCCESS);
    {
      StoreTransaction inner;  // joins: its commit is the outer one's
      ASSERT_TRUE(inner.ok());
      ASSERT_EQ(Store(u"B", {5}), ERROR_SUCCESS);
      AfterCommit([&] { told.push_back(2); });
      EXPECT_EQ(inner.Commit(), ERROR_SUCCESS);
    }
    EXPECT_TRUE(StoredElsewhere(u"B").empty());
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(transaction.Commit(), ERROR_SUCCESS);
    EXPECT_EQ(told, std::vector<int>{2});
  }
  EXPECT_EQ(StoredElsewhere(u"A"), Bytes({4}));
  EXPECT_EQ(StoredElsewhere(u"B"), Bytes({5}));
  AfterCommit([&] { told.push_back(3); });  // no transaction: at once
  EXPECT_EQ(told, (std::vector<int>{2, 3}));
}

TEST_F(StoreTransactionTest, AnotherWriterWaitsForTheTransactionToEnd) {
  ASSERT_EQ(Store(u"A", {1}), ERROR_SUCCESS);
  std::atomic<bool> committed{false};
  std::thread other;
  {
    StoreTransaction transaction;
    ASSERT_EQ(Store(u"A", {2}), ERROR_SUCCESS);
    // Reads A and stores it plus one: a lost update unless it waits for this transaction.
    other = std::thread([&] {
      StoreTransaction increment;
      const std::vector<BYTE> seen = Stored(u"A");
      EXPECT_TRUE(committed);
      EXPECT_EQ(Store(u"A", {static_cast<BYTE>(seen.at(0) + 1)}), ERROR_SUCCESS);
      EXPECT_EQ(increment.Commit(), ERROR_SUCCESS);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    committed = true;
    ASSERT_EQ(transaction.Commit(), ERROR_SUCCESS);
  }
  other.join();
  EXPECT_EQ(Stored(u"A"), Bytes({3}));
}

TEST_F(StoreTransactionTest, ASnapshotSeesTheStoreAsItWasWhenItBegan) {
  ASSERT_EQ(Store(u"A", {1}), ERROR_SUCCESS);
  {
    StoreTransaction snapshot(StoreTransaction::Kind::Snapshot);
    ASSERT_TRUE(snapshot.ok());
    EXPECT_EQ(Stored(u"A"), Bytes({1}));
    std::thread([] { EXPECT_EQ(Store(u"A", {2}), ERROR_SUCCESS); }).join();  // not kept waiting
    EXPECT_EQ(Stored(u"A"), Bytes({1}));
  }
  EXPECT_EQ(Stored(u"A"), Bytes({2}));
}

TEST_F(StoreTransactionTest, ACommitOnAFullDiskRollsEverythingBackAndSaysWhy) {
  ASSERT_EQ(Store(u"A", {1}), ERROR_SUCCESS);
  ScopedEnv full("QV620_TEST_STORE_FULL", "1");
  qv::spooler::WriteCheck check;
  bool told = false;
  {
    StoreTransaction transaction;
    ASSERT_TRUE(transaction.ok());
    Store(u"A", {2});
    Store(u"B", {3});
    AfterCommit([&] { told = true; });
    EXPECT_EQ(transaction.Commit(), qv::spooler::kStoreFull);
  }
  EXPECT_FALSE(told);
  EXPECT_EQ(check.Verify(), qv::spooler::kStoreFull);
  EXPECT_EQ(Stored(u"A"), Bytes({1}));
  EXPECT_TRUE(Stored(u"B").empty());
}

}  // namespace
}  // namespace qv::testing
