// The user's own folder for job files and port locks, for stores whose spool folder this user
// may not write (a read-only store, another user's store).
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace qv::spooler {

// $XDG_RUNTIME_DIR/qv620, else qv620-UID under $TMPDIR (or /tmp), created 0700 when missing.
// A folder found there is used only when it is a real folder (no link), owned by this user and
// closed to everyone else; otherwise the next place is tried. Empty when none will do.
std::string PrivateJobFolder();

// Why a job file or port lock could not be made: the store's spool folder may not be written
// and no private job folder will do.
inline constexpr DWORD kNoPrivateJobFolder = ERROR_CANNOT_MAKE;

// The places PrivateJobFolder looks at, first choice first (made or not).
std::vector<std::string> PrivateJobFolderPlaces();

// Whether a system error says this user may not write there (a read-only store, another
// user's folder), as against trouble such as a full disk.
bool IsWriteRefusal(int systemError);

// Whether directory is a folder (not a link) owned by this user with no access for others.
bool IsPrivateFolder(const std::string& directory);

}  // namespace qv::spooler
