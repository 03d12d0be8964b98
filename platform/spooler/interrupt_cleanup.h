// What an interrupted process (SIGINT, SIGTERM, SIGHUP) must not leave behind: files a job has
// half written, window registry entries, and printer connections that would go on sending.
#pragma once

#include <string>

namespace qv::spooler {

// Installs the SIGINT, SIGTERM and SIGHUP handlers where the signals still have their default
// action: they remove the files named below and reset the connections, then end the process by
// the same signal (status 130/143/129).
void InstallInterruptCleanup();
// Names a file to remove on interruption; false when too many are named already.
bool RemoveOnInterrupt(const std::string& path);
// The file is finished (renamed or removed): no longer removed on interruption.
void ForgetOnInterrupt(const std::string& path);

// Names a connected socket to reset on interruption (the system would otherwise go on sending
// what is queued); false when too many are named already.
bool ResetOnInterrupt(int socket);
// The socket is closed: no longer reset on interruption.
void ForgetResetOnInterrupt(int socket);
// Makes close() reset the connection: queued bytes are dropped, not sent.
void ResetWhenClosed(int socket);

}  // namespace qv::spooler
