// Looking up a printer's host name within the time a job may wait for its connection.
#include "platform/spooler/host_lookup.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/base/interruptions_blocked.h"

namespace qv::spooler {
namespace {

std::atomic<HostLookupFunction> g_lookup{nullptr};

// Shared by the waiting job and the lookup's thread; whichever is last frees it.
struct PendingLookup {
  std::string host, service;
  addrinfo hints{};
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
  bool abandoned = false;  // the job stopped waiting: the thread frees what it found
  addrinfo* results = nullptr;
};

void Run(const std::shared_ptr<PendingLookup>& pending, HostLookupFunction lookup) {
  addrinfo* results = nullptr;
  if (lookup(pending->host.c_str(), pending->service.c_str(), &pending->hints, &results) != 0) results = nullptr;
  std::lock_guard guard(pending->lock);
  if (pending->abandoned) {
    if (results != nullptr) freeaddrinfo(results);
    return;
  }
  pending->results = results;
  pending->done = true;
  pending->finished.notify_all();
}

}  // namespace

void SetHostLookupForTesting(HostLookupFunction lookup) { g_lookup = lookup; }

AddressList LookUpHost(const std::string& host, const std::string& service,
                       std::chrono::steady_clock::time_point deadline, bool* timedOut) {
  *timedOut = false;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // A numeric address needs no name server: it is read at once.
  hints.ai_flags = AI_NUMERICSERV | AI_NUMERICHOST;
  addrinfo* results = nullptr;
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &results) == 0) return AddressList(results);

  HostLookupFunction lookup = g_lookup.load();
  if (lookup == nullptr) lookup = getaddrinfo;
  auto pending = std::make_shared<PendingLookup>();
  pending->host = host;
  pending->service = service;
  pending->hints = hints;
  pending->hints.ai_flags = AI_NUMERICSERV;
  try {
    const InterruptionsBlocked blocked;  // an interruption is the job's to handle
    std::thread(Run, pending, lookup).detach();
  } catch (const std::system_error&) {
    // No thread to spare: looked up here, without a limit.
    Run(pending, lookup);
  }
  std::unique_lock guard(pending->lock);
  if (!pending->finished.wait_until(guard, deadline, [&] { return pending->done; })) {
    pending->abandoned = true;
    *timedOut = true;
    return nullptr;
  }
  return AddressList(pending->results);
}

}  // namespace qv::spooler
