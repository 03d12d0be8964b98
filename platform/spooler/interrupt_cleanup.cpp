// Removal of half-written files and reset of printer connections on SIGINT/SIGTERM/SIGHUP, from
// fixed tables the handler can read without allocating or locking.
#include "platform/spooler/interrupt_cleanup.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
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

void RemoveAndDie(int signal) {
  for (Slot& slot : g_slots) {
    if (slot.used.load()) ::unlink(slot.path);
  }
  for (std::atomic<int>& socket : g_sockets) {
    const int fd = socket.load();
    if (fd < 0) continue;
    ResetWhenClosed(fd);
    ::close(fd);
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void InstallFor(int signal) {
  struct sigaction current {};
  if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = RemoveAndDie;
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

void ResetWhenClosed(int socket) {
  // A zero linger time makes close() send a reset and drop the send queue.
  const linger now{1, 0};
  ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &now, sizeof now);
}

}  // namespace qv::spooler
