// The SQLite connections of this process to its stores: one per store file and thread, kept
// open between spooler calls, opened anew when the file was replaced, never used in a child.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>

#include "platform/base/wintypes.h"

namespace qv::spooler {

struct StoreConnection;

// One use of a connection; the connection stays open for the next use after the lease goes.
class ConnectionLease {
 public:
  ConnectionLease() = default;
  explicit ConnectionLease(std::shared_ptr<StoreConnection> connection) : connection_(std::move(connection)) {}

  explicit operator bool() const { return connection_ != nullptr; }
  sqlite3* db() const;
  // kStoreReadOnly or kStoreFull when the store could only be opened for reading, else ERROR_SUCCESS.
  DWORD writeRefusal() const;
  // Whether the store's first-use creation is known to have committed; remembered once seen.
  bool knownCreated() const;
  void setKnownCreated();

 private:
  std::shared_ptr<StoreConnection> connection_;
};

// The connection to directory's spooler.db for this thread, opened (and directory created) on
// first use; an empty lease with *failure set when the store cannot be opened at all.
ConnectionLease LeaseConnection(const std::string& directory, DWORD* failure);

}  // namespace qv::spooler
