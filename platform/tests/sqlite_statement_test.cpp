// Prepared statements kept for reuse: a statement of the same text starts afresh, without the
// bindings or the half-read rows of its last use, and a connection with kept statements closes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "platform/spooler/sqlite_statement.h"
#include "platform/testing/temp_store.h"

namespace qv::spooler {
namespace {

class StatementReuseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db_), SQLITE_OK);
    ASSERT_TRUE(Execute(db_, "PRAGMA journal_mode=WAL; CREATE TABLE t(n INTEGER); INSERT INTO t VALUES (1), (2), (3);"));
  }
  void TearDown() override { CloseConnection(db_); }

  qv::testing::TempDir dir_;
  std::string path_ = (dir_.path() / "reuse.db").string();
  sqlite3* db_ = nullptr;
};

TEST_F(StatementReuseTest, AReusedStatementHasNoBindingsAndStartsAtTheFirstRow) {
  {
    Statement bound(db_, "SELECT ?1");
    bound.Bind(1, std::int64_t{5});
    ASSERT_EQ(bound.Step(), SQLITE_ROW);
    EXPECT_EQ(bound.Int(0), 5);
  }
  {
    Statement again(db_, "SELECT ?1");
    ASSERT_EQ(again.Step(), SQLITE_ROW);
    EXPECT_TRUE(again.IsNull(0));
  }
  {
    Statement halfRead(db_, "SELECT n FROM t ORDER BY n");
    ASSERT_EQ(halfRead.Step(), SQLITE_ROW);
    ASSERT_EQ(halfRead.Step(), SQLITE_ROW);
    EXPECT_EQ(halfRead.Int(0), 2);
  }
  Statement fresh(db_, "SELECT n FROM t ORDER BY n");
  ASSERT_EQ(fresh.Step(), SQLITE_ROW);
  EXPECT_EQ(fresh.Int(0), 1);
  // Two at once of one text are two statements.
  Statement second(db_, "SELECT n FROM t ORDER BY n");
  ASSERT_EQ(second.Step(), SQLITE_ROW);
  EXPECT_EQ(second.Int(0), 1);
  ASSERT_EQ(fresh.Step(), SQLITE_ROW);
  EXPECT_EQ(fresh.Int(0), 2);
}

TEST_F(StatementReuseTest, AKeptStatementSeesChangesMadeSinceAndEndsItsReadWhenItGoes) {
  { Statement count(db_, "SELECT count(*) FROM t"); ASSERT_EQ(count.Step(), SQLITE_ROW); }
  // Another connection changes the table and the schema while the statement is kept.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  EXPECT_TRUE(Execute(other, "INSERT INTO t VALUES (4); CREATE TABLE u(x);"));
  // A kept statement holds no read open: the other connection can checkpoint the whole WAL.
  int logFrames = -1, checkpointed = -1;
  EXPECT_EQ(sqlite3_wal_checkpoint_v2(other, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &checkpointed), SQLITE_OK);
  sqlite3_close(other);
  Statement count(db_, "SELECT count(*) FROM t");
  ASSERT_EQ(count.Step(), SQLITE_ROW);
  EXPECT_EQ(count.Int(0), 4);
}

TEST_F(StatementReuseTest, AConnectionWithKeptStatementsClosesAndRemovesItsLog) {
  { Statement count(db_, "SELECT count(*) FROM t"); ASSERT_EQ(count.Step(), SQLITE_ROW); }
  CloseConnection(db_);
  db_ = nullptr;
  // Only a closed last connection removes the WAL file.
  EXPECT_FALSE(std::filesystem::exists(path_ + "-wal"));
}

}  // namespace
}  // namespace qv::spooler
