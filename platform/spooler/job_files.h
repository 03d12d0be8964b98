// Temporary files of jobs: made in the store's spool folder under names that carry the owning
// process, so that what a killed process left behind is found and removed by the next job.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/base/wintypes.h"

namespace qv::spooler {

// The store's folder of job files and port locks.
std::string SpoolFolder(const std::string& storeDirectory);

// Makes a new empty file "KIND-PID-XXXXXX" (0600) in the spool folder, which it creates (0700)
// when needed, after removing the stale job files. When this user may not write there (a
// read-only store), the file is made in the private job folder instead, after the same sweep.
// kind is "job", "preview" or "input" (a copy of standard input). Returns the descriptor
// (close-on-exec) and sets *path; -1 with *error set.
int CreateJobFile(const std::string& storeDirectory, std::string_view kind, std::string* path, DWORD* error);

// Removes the job files of processes that are gone. Files of running processes, port locks and
// any other entry stay.
void RemoveStaleJobFiles(const std::string& spoolFolder);

// The process a job file name belongs to: "KIND-PID-…", or ".KIND-PID-…" for the partial file a
// job file target is written into; 0 for any other name.
pid_t JobFileOwner(std::string_view name);

// Whether path lies directly in the spool folder or the private job folder (a job file given
// as a job's output file).
bool IsInSpoolFolder(const std::string& storeDirectory, const std::string& path);

}  // namespace qv::spooler
