// Removal of half-written job files on SIGINT/SIGTERM, from a fixed table the handler can read
// without allocating or locking.
#include "platform/spooler/interrupt_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>

namespace qv::spooler {
namespace {

constexpr int kSlots = 16;

struct Slot {
  std::atomic<bool> used{false};
  char path[PATH_MAX];
};

Slot g_slots[kSlots];
std::mutex g_slotMutex;  // writers only; the handler reads slots marked used

void RemoveAndDie(int signal) {
  for (Slot& slot : g_slots) {
    if (slot.used.load()) ::unlink(slot.path);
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

}  // namespace qv::spooler
