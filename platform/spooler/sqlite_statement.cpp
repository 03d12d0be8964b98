// SQLite connection helpers: prepared statements and immediate transactions.
#include "platform/spooler/sqlite_statement.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace qv::spooler {
namespace {

// A print runs some forty queries of about a dozen texts; the most recently used are kept.
constexpr std::size_t kMostKept = 64;

struct KeptStatement {
  sqlite3* db;
  std::string sql;
  sqlite3_stmt* statement;
};

std::mutex g_keptMutex;
std::vector<KeptStatement> g_kept;  // oldest first

sqlite3_stmt* TakeKept(sqlite3* db, const char* sql) {
  std::lock_guard lock(g_keptMutex);
  for (auto it = g_kept.rbegin(); it != g_kept.rend(); ++it) {
    if (it->db == db && it->sql == sql) {
      sqlite3_stmt* statement = it->statement;
      g_kept.erase(std::next(it).base());
      return statement;
    }
  }
  return nullptr;
}

void Keep(std::string sql, sqlite3_stmt* statement) {
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  sqlite3_stmt* dropped = nullptr;
  {
    std::lock_guard lock(g_keptMutex);
    try {
      g_kept.push_back({sqlite3_db_handle(statement), std::move(sql), statement});
    } catch (const std::bad_alloc&) {
      dropped = statement;
    }
    if (g_kept.size() > kMostKept) {
      dropped = g_kept.front().statement;
      g_kept.erase(g_kept.begin());
    }
  }
  sqlite3_finalize(dropped);
}

// The connection's kept statements, taken out of the list.
std::vector<sqlite3_stmt*> TakeAllKept(sqlite3* db) {
  std::vector<sqlite3_stmt*> taken;
  std::lock_guard lock(g_keptMutex);
  for (const KeptStatement& kept : g_kept) {
    if (kept.db == db) taken.push_back(kept.statement);
  }
  g_kept.erase(std::remove_if(g_kept.begin(), g_kept.end(), [db](const KeptStatement& kept) { return kept.db == db; }),
               g_kept.end());
  return taken;
}

}  // namespace

Statement::Statement(sqlite3* db, const char* sql) {
  statement_ = TakeKept(db, sql);
  if (statement_ == nullptr &&
      sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    return;
  }
  try {
    sql_ = sql;
  } catch (const std::bad_alloc&) {
    // Not kept for reuse then: finalized when it goes.
  }
}

Statement::~Statement() {
  if (statement_ == nullptr) return;
  if (sql_.empty()) {
    sqlite3_finalize(statement_);
    return;
  }
  Keep(std::move(sql_), statement_);
}

void CloseConnection(sqlite3* db) {
  if (db == nullptr) return;
  for (sqlite3_stmt* statement : TakeAllKept(db)) sqlite3_finalize(statement);
  sqlite3_close(db);
}

void AbandonConnection(sqlite3* db) { TakeAllKept(db); }

Statement& Statement::Bind(int index, std::string_view text) {
  if (statement_ &&
      sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK)
    bound_ok_ = false;
  return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
  if (statement_ && sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) bound_ok_ = false;
  return *this;
}

Statement& Statement::BindBlob(int index, const void* data, std::size_t size) {
  // A zero-length blob is still a blob, not NULL.
  static const unsigned char kEmpty = 0;
  if (statement_ && sqlite3_bind_blob64(statement_, index, size ? data : &kEmpty, size,
                                        SQLITE_TRANSIENT) != SQLITE_OK)
    bound_ok_ = false;
  return *this;
}

Statement& Statement::BindNull(int index) {
  if (statement_ && sqlite3_bind_null(statement_, index) != SQLITE_OK) bound_ok_ = false;
  return *this;
}

int Statement::Step() {
  if (!statement_ || !bound_ok_) return SQLITE_ERROR;
  return sqlite3_step(statement_);
}

std::string Statement::Text(int column) const {
  const auto* text = sqlite3_column_text(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
              : std::string();
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

bool Statement::IsNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::vector<unsigned char> Statement::Blob(int column) const {
  const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(statement_, column));
  const int size = sqlite3_column_bytes(statement_, column);
  return data ? std::vector<unsigned char>(data, data + size) : std::vector<unsigned char>();
}

// Inside a transaction already open on the connection (a StoreTransaction's) a savepoint: the
// change joins that transaction and stands or goes with it.
Transaction::Transaction(sqlite3* db) : db_(db), joined_(sqlite3_get_autocommit(db) == 0) {
  begun_ = Execute(db_, joined_ ? "SAVEPOINT joined" : "BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (!begun_ || done_) return;
  if (!joined_) {
    Execute(db_, "ROLLBACK");
  } else if (sqlite3_get_autocommit(db_) == 0) {  // a failed write may have ended the outer one
    Execute(db_, "ROLLBACK TO joined");
    Execute(db_, "RELEASE joined");
  }
}

bool Transaction::Commit() {
  if (!begun_ || done_) return false;
  // A failed commit is rolled back by the destructor, after the caller has read why it failed.
  done_ = Execute(db_, joined_ ? "RELEASE joined" : "COMMIT");
  return done_;
}

bool Execute(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace qv::spooler
