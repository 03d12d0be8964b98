// Operating system version query, answering as the Windows family the tool adapts to.
#pragma once

#include "platform/base/wintypes.h"

inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;  // Windows 98 / Me
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOA) == 148);

extern "C" {
// Reports the NT family, version 5.1, unless QV620_PLATFORM is "win98" (platform 1, 4.10) or
// "winme" (platform 1, 4.90). dwOSVersionInfoSize must be sizeof(OSVERSIONINFOA), else the
// call fails with ERROR_INSUFFICIENT_BUFFER.
BOOL GetVersionExA(OSVERSIONINFOA* info);
}
