// What an interrupted process (SIGINT, SIGTERM, SIGHUP) must not leave behind: files a job has
// half written, window registry entries, and printer connections that would go on sending; and
// what it reports: a job delivered before the signal came is a success.
#pragma once

#include <functional>
#include <string>

namespace qv::spooler {

// Installs the SIGINT, SIGTERM and SIGHUP handlers where the signals still have their default
// action: they remove the files named below and reset the connections, then end the process by
// the same signal (status 130/143/129) or, once the process's job is delivered, with status 0.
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
// Runs the step that delivers the job (the rename that puts its file in place), true when it
// did. A signal that comes meanwhile waits for the outcome: once delivered, the job is done and
// a signal, now or until another job starts, ends the process with status 0 after the same
// cleanup; otherwise it ends the process by the signal as before.
bool DeliverUninterrupted(const std::function<bool()>& step);
// The job was delivered by a step already done (every byte reached the device, the printer or
// the reader): from now on a signal ends the process with status 0 as above.
void MarkJobDelivered();
// A new job starts: a signal ends the process by the signal again.
void StartUndeliveredJob();

// Makes close() reset the connection: queued bytes are dropped, not sent.
void ResetWhenClosed(int socket);

}  // namespace qv::spooler
