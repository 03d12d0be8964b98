// How many processors this process may run on, for sizing its helper threads.
#pragma once

namespace qv {

// The processors of the process's affinity mask (taskset, cpusets), else of the machine; at
// least one.
int ProcessorsAllowed();

}  // namespace qv
