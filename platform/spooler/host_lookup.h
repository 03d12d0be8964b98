// Looking up a printer's host name within the time a job may wait for its connection.
#pragma once

#include <netdb.h>

#include <chrono>
#include <memory>
#include <string>

namespace qv::spooler {

struct AddressListFree {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListFree>;

// The stream-socket addresses of host (a name or a numeric address) for the numeric service.
// A name is looked up on a thread of its own, since getaddrinfo has no time limit and a name
// server that does not answer would hold the job: at the deadline the lookup is left to finish
// alone and *timedOut is set. Null when the host has no address or the time ran out.
AddressList LookUpHost(const std::string& host, const std::string& service,
                       std::chrono::steady_clock::time_point deadline, bool* timedOut);

// For tests: what looks names up (getaddrinfo's signature); null restores getaddrinfo.
using HostLookupFunction = int (*)(const char* host, const char* service, const addrinfo* hints, addrinfo** results);
void SetHostLookupForTesting(HostLookupFunction lookup);

}  // namespace qv::spooler
