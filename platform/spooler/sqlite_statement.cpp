// SQLite connection helpers: prepared statements and immediate transactions.
#include "platform/spooler/sqlite_statement.h"

namespace qv::spooler {

Statement::Statement(sqlite3* db, const char* sql) {
  if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
}

Statement::~Statement() { sqlite3_finalize(statement_); }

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

Transaction::Transaction(sqlite3* db) : db_(db) { begun_ = Execute(db_, "BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  if (begun_ && !done_) Execute(db_, "ROLLBACK");
}

bool Transaction::Commit() {
  if (!begun_ || done_) return false;
  // A failed commit is rolled back by the destructor, after the caller has read why it failed.
  done_ = Execute(db_, "COMMIT");
  return done_;
}

bool Execute(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace qv::spooler
