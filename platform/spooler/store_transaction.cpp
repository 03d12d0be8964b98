// Store transactions spanning spooler calls, on the thread's kept connection to the store.
#include "platform/spooler/store_transaction.h"

#include <sqlite3.h>

#include <utility>
#include <vector>

#include "platform/base/lasterror.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/sqlite_statement.h"
#include "platform/spooler/store.h"
#include "platform/spooler/store_failure.h"
#include "platform/spooler/write_check.h"

namespace qv::spooler {
namespace {

// Outermost transactions open on this thread and what waits for them to commit.
thread_local int t_open = 0;
thread_local std::vector<std::function<void()>> t_afterCommit;

void EndOutermost(bool committed) {
  --t_open;
  if (!committed) {
    t_afterCommit.clear();
    return;
  }
  if (t_open > 0) return;  // another store's transaction is still open
  std::vector<std::function<void()>> actions = std::move(t_afterCommit);
  t_afterCommit.clear();
  for (auto& action : actions) action();
}

}  // namespace

StoreTransaction::StoreTransaction(Kind kind) : StoreTransaction(kind, StoreDirectory()) {}

StoreTransaction::StoreTransaction(Kind kind, const std::string& storeDirectory) : kind_(kind) {
  const DWORD savedError = GetLastError();
  store_ = Store::Open(storeDirectory);
  SetLastError(savedError);
  if (!store_) return;
  sqlite3* db = store_->db();
  if (sqlite3_get_autocommit(db) == 0) {
    joined_ = true;
    return;
  }
  if (kind == Kind::Write) {
    begun_ = Execute(db, "BEGIN IMMEDIATE");
  } else {
    // A read transaction takes its snapshot at its first read.
    begun_ = Execute(db, "BEGIN DEFERRED") && Execute(db, "SELECT count(*) FROM sqlite_master");
    if (!begun_ && sqlite3_get_autocommit(db) == 0) Execute(db, "ROLLBACK");
  }
  if (begun_) ++t_open;
}

StoreTransaction::~StoreTransaction() {
  if (!begun_ || done_) return;
  // A snapshot only ends: a write some call made inside it stands, as it would have alone.
  if (kind_ == Kind::Snapshot && Execute(store_->db(), "COMMIT")) {
    EndOutermost(true);
    return;
  }
  Execute(store_->db(), "ROLLBACK");
  EndOutermost(false);
}

DWORD StoreTransaction::Commit() {
  if (!begun_ || done_) return ERROR_SUCCESS;
  sqlite3* db = store_->db();
  done_ = true;
  if (Execute(db, "COMMIT")) {
    EndOutermost(true);
    return ERROR_SUCCESS;
  }
  DWORD reason = StoreFailureOf(db);
  if (IsStoreFailure(reason)) NoteStoreFailure(reason);
  if (sqlite3_get_autocommit(db) == 0) Execute(db, "ROLLBACK");
  EndOutermost(false);
  return reason;
}

void AfterCommit(std::function<void()> action) {
  if (t_open == 0) {
    action();
    return;
  }
  t_afterCommit.push_back(std::move(action));
}

}  // namespace qv::spooler
