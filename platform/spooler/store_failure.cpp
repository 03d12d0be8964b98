// SQLite's result codes and the system's errors behind them, as the store's reasons.
#include "platform/spooler/store_failure.h"

#include <cerrno>

namespace qv::spooler {

DWORD StoreFailureOf(sqlite3* db) {
  if (db == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
  const int result = sqlite3_extended_errcode(db);
  const int systemError = sqlite3_system_errno(db);
  switch (result & 0xFF) {
    case SQLITE_FULL: return kStoreFull;
    case SQLITE_READONLY: return kStoreReadOnly;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return kStoreDamaged;
    case SQLITE_NOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
      // A write into the WAL or its index on a full or read-only file system.
      if (systemError == ENOSPC || systemError == EDQUOT) return kStoreFull;
      if (systemError == EROFS) return kStoreReadOnly;
      return ERROR_ACCESS_DENIED;
    default: return ERROR_ACCESS_DENIED;
  }
}

bool IsStoreFailure(DWORD error) {
  return error == kStoreReadOnly || error == kStoreFull || error == kStoreDamaged || error == kStoreNotAFolder;
}

}  // namespace qv::spooler
