// The processors this process may run on.
#include "platform/base/processors_allowed.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace qv {

int ProcessorsAllowed() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace qv
