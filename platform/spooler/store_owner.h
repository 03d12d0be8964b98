// Whose a store is: one owned by anyone but this user (or root) is another user's, only ever read.
#pragma once

#include <string>

namespace qv::spooler {

// Whether path is a folder (not a link) owned by this user or by root: one this user's processes
// may make files in. Anyone else's folder may hold links planted to make them write elsewhere.
bool IsOwnFolder(const std::string& path);

// Whether the store directory is there and owned by someone other than this user and root. Such
// a store is opened for reading only, and nothing is made in it: no database, job file, lock or
// output file, even where the folder's permissions (or root's) would allow it.
bool IsForeignStore(const std::string& storeDirectory);

// Whether path lies inside the store directory, compared as written (made absolute), not resolved.
bool IsInsideStore(const std::string& storeDirectory, const std::string& path);

}  // namespace qv::spooler
