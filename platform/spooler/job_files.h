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

// What a process of ours leaves where it writes, named after it so that what a killed one left
// is known as such: the spool folder's job files, the partial file written beside an output
// file, the CUPS filter's private folder in the temporary folder.
enum class Leftover {
  JobFile,        // "KIND-PID-…" or ".KIND-PID-…", see JobFileOwner (in spool folders only)
  PartialFile,    // ".NAME.qv620-PID-XXXXXX", beside the output file NAME
  FilterFolder,   // "qv620-filter-PID-XXXXXX", a folder
};

// The mkstemp pattern of the leftover's name for this process: the job file of kind name, the
// partial file of the output file named name (cut to fit the longest name a file may have), or
// the filter's folder (name unused).
std::string LeftoverPattern(Leftover kind, std::string_view name = {});

// The process that made an entry of that kind by its name; 0 when the name is no such entry.
pid_t LeftoverOwner(Leftover kind, std::string_view name);

// Removes the entries of that kind in folder that are this user's, of a process that is gone
// (a folder with everything in it). Nothing else in the folder is touched, no link followed.
void RemoveLeftovers(const std::string& folder, Leftover kind);

// Whether path lies directly in the spool folder or the private job folder (a job file given
// as a job's output file).
bool IsInSpoolFolder(const std::string& storeDirectory, const std::string& path);

}  // namespace qv::spooler
