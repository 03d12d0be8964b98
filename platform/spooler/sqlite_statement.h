// Small RAII wrappers over SQLite connections and prepared statements with bound parameters.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::spooler {

// A prepared statement. Preparing costs more than running most of the store's queries, so a
// statement that goes is kept, reset, for the next one of the same text on its connection.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql);
  ~Statement();  // resets the statement and keeps it for reuse
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return statement_ != nullptr; }
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, std::int64_t value);
  Statement& BindBlob(int index, const void* data, std::size_t size);
  Statement& BindNull(int index);
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  bool Run() { return Step() == SQLITE_DONE; }

  std::string Text(int column) const;
  std::int64_t Int(int column) const;
  bool IsNull(int column) const;
  std::vector<unsigned char> Blob(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
  std::string sql_;
  bool bound_ok_ = true;
};

// Closes the connection after finalizing the statements kept for it.
void CloseConnection(sqlite3* db);
// Forgets the statements kept for a connection this process must not touch (a parent's, after
// fork) without finalizing them.
void AbandonConnection(sqlite3* db);

// One immediate transaction: committed by Commit(), rolled back otherwise (when it goes, so
// that the connection still tells why a commit failed until then). Begun inside a transaction
// already open on the connection, it joins that one (as a savepoint).
class Transaction {
 public:
  explicit Transaction(sqlite3* db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool ok() const { return begun_; }
  bool Commit();

 private:
  sqlite3* db_;
  bool joined_;
  bool begun_ = false;
  bool done_ = false;
};

bool Execute(sqlite3* db, const char* sql);

}  // namespace qv::spooler
