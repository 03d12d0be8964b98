// Per-thread last-error code, as drivers report failures to their callers.
#pragma once

#include "platform/base/wintypes.h"

extern "C" {
void SetLastError(DWORD code);
DWORD GetLastError();
}
