// One store transaction across many spooler calls of a thread: a read-modify-write of stored
// data (edits queue behind each other) or a consistent snapshot for reads that must agree.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/wintypes.h"

namespace qv::spooler {

class Store;

// While alive, every spooler call this thread makes on the store joins one SQLite transaction
// on its connection: a write transaction (BEGIN IMMEDIATE, waiting while another process
// writes) or a snapshot (every read sees the store as it was when the first one ran). A
// transaction begun while another is open on the connection joins it: the outermost decides.
// When it cannot begin (a store that cannot be opened or written, a writer that never ends),
// ok() is false and the calls run each in its own transaction, failing as they would alone.
class StoreTransaction {
 public:
  enum class Kind { Write, Snapshot };
  explicit StoreTransaction(Kind kind = Kind::Write);
  StoreTransaction(Kind kind, const std::string& storeDirectory);
  ~StoreTransaction();  // rolls back what a write transaction did not commit; a snapshot just ends
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;

  bool ok() const { return begun_ || joined_; }
  // Makes the changes stand: ERROR_SUCCESS, or the store's reason (store_failure.h, also told
  // to the thread's WriteCheck) when the commit failed and everything was rolled back. A joined
  // transaction commits with its outermost one; without a transaction there is nothing to do.
  DWORD Commit();

 private:
  Kind kind_;
  std::unique_ptr<Store> store_;
  bool begun_ = false;
  bool joined_ = false;
  bool done_ = false;
};

// Runs action once this thread's outermost open store transaction has committed, at once when
// none is open; dropped when that transaction rolls back. For telling other programs of a change
// only when they can read it.
void AfterCommit(std::function<void()> action);

}  // namespace qv::spooler
