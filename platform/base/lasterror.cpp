// Per-thread last-error code.
#include "platform/base/lasterror.h"

namespace {
// Holds one code per thread, so threads never overwrite each other's error.
thread_local DWORD g_lastError = ERROR_SUCCESS;
}

extern "C" void SetLastError(DWORD code) { g_lastError = code; }
extern "C" DWORD GetLastError() { return g_lastError; }
