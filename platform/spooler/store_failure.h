// Why the store refused a read or a write, as the spooler's error codes.
#pragma once

#include <sqlite3.h>

#include "platform/base/wintypes.h"

namespace qv::spooler {

// The store's own reasons. Any other SQLite failure is ERROR_ACCESS_DENIED.
inline constexpr DWORD kStoreReadOnly = ERROR_WRITE_PROTECT;
inline constexpr DWORD kStoreFull = ERROR_HANDLE_DISK_FULL;
inline constexpr DWORD kStoreDamaged = ERROR_FILE_CORRUPT;
inline constexpr DWORD kStoreNotAFolder = ERROR_BAD_PATHNAME;  // a file where its folder should be

// The reason of the connection's most recent failure (ask before anything else runs on db).
DWORD StoreFailureOf(sqlite3* db);
// Whether error is one of the store's own reasons above.
bool IsStoreFailure(DWORD error);

}  // namespace qv::spooler
