// Removal of half-written files and reset of printer connections on SIGINT/SIGTERM/SIGHUP, from
// fixed tables the handler can read without allocating or locking, and the success of a process
// whose job was delivered before the signal came.
#include "platform/spooler/interrupt_cleanup.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <functional>
#include <mutex>

namespace qv::spooler {
namespace {

constexpr int kSlots = 32;
constexpr int kSocketSlots = 8;

struct Slot {
  std::atomic<bool> used{false};
  char path[PATH_MAX];
};

Slot g_slots[kSlots];
std::atomic<int> g_sockets[kSocketSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};
std::mutex g_slotMutex;  // writers only; the handler reads slots marked used

// Where the process's job stands, for the handler.
enum JobState : int {
  kUndelivered,     // a signal ends the process by the signal
  kDelivering,      // the delivering step runs: a signal waits for its outcome
  kDeliveringHeld,  // the same, a signal waiting
  kDelivered,       // a signal ends the process with success
};
std::atomic<int> g_jobState{kUndelivered};
std::atomic<int> g_heldSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void CleanUp() {
  for (Slot& slot : g_slots) {
    if (slot.used.load()) ::unlink(slot.path);
  }
  for (std::atomic<int>& socket : g_sockets) {
    const int fd = socket.load();
    if (fd < 0) continue;
    ResetWhenClosed(fd);
    ::close(fd);
  }
}

void HandleSignal(int signal) {
  int state = g_jobState.load();
  while (state == kDelivering || state == kDeliveringHeld) {
    if (state == kDeliveringHeld) return;  // one signal decides already
    g_heldSignal.store(signal);
    // Fails when the step has just ended: then its outcome decides at once.
    if (g_jobState.compare_exchange_strong(state, kDeliveringHeld)) return;
  }
  CleanUp();
  // The job is done: the process was asked to end, not to stop the job.
  if (state == kDelivered) ::_exit(0);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void InstallFor(int signal) {
  struct sigaction current {};
  if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = HandleSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallInterruptCleanup() {
  InstallFor(SIGINT);
  InstallFor(SIGTERM);
  InstallFor(SIGHUP);
}

bool RemoveOnInterrupt(const std::string& path) {
  if (path.size() >= PATH_MAX) return false;
  std::lock_guard lock(g_slotMutex);
  for (Slot& slot : g_slots) {
    if (slot.used.load()) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.used.store(true);
    return true;
  }
  return false;
}

void ForgetOnInterrupt(const std::string& path) {
  std::lock_guard lock(g_slotMutex);
  for (Slot& slot : g_slots) {
    if (slot.used.load() && path == slot.path) {
      slot.used.store(false);
      return;
    }
  }
}

bool ResetOnInterrupt(int socket) {
  std::lock_guard lock(g_slotMutex);
  for (std::atomic<int>& slot : g_sockets) {
    if (slot.load() >= 0) continue;
    slot.store(socket);
    return true;
  }
  return false;
}

void ForgetResetOnInterrupt(int socket) {
  std::lock_guard lock(g_slotMutex);
  for (std::atomic<int>& slot : g_sockets)
    if (slot.load() == socket) slot.store(-1);
}

bool DeliverUninterrupted(const std::function<bool()>& step) {
  g_jobState.store(kDelivering);
  const bool delivered = step();
  if (g_jobState.exchange(delivered ? kDelivered : kUndelivered) == kDeliveringHeld) {
    // The signal that waited is handled now, as if it had come after the step.
    HandleSignal(g_heldSignal.load());
  }
  return delivered;
}

void MarkJobDelivered() { g_jobState.store(kDelivered); }

void StartUndeliveredJob() { g_jobState.store(kUndelivered); }

void ResetWhenClosed(int socket) {
  // A zero linger time makes close() send a reset and drop the send queue.
  const linger now{1, 0};
  ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &now, sizeof now);
}

}  // namespace qv::spooler
