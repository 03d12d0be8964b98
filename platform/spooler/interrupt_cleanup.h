// Files a job has half written, removed when the process is interrupted (SIGINT, SIGTERM).
#pragma once

#include <string>

namespace qv::spooler {

// Installs the SIGINT and SIGTERM handlers where the signals still have their default action:
// they remove the files named below, then end the process by the same signal (status 130/143).
void InstallInterruptCleanup();
// Names a file to remove on interruption; false when too many are named already.
bool RemoveOnInterrupt(const std::string& path);
// The file is finished (renamed or removed): no longer removed on interruption.
void ForgetOnInterrupt(const std::string& path);

}  // namespace qv::spooler
