// Operating system version query: NT family by default, Windows 98/Me when the environment asks.
#include "platform/base/version.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/base/lasterror.h"

extern "C" BOOL GetVersionExA(OSVERSIONINFOA* info) {
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  const char* value = std::getenv("QV620_PLATFORM");
  const std::string_view platform = value ? value : "";
  if (platform == "win98") {
    info->dwMajorVersion = 4;
    info->dwMinorVersion = 10;
    info->dwBuildNumber = 0x040A07CE;  // 9x builds carry the version in the high word
    info->dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
  } else if (platform == "winme") {
    info->dwMajorVersion = 4;
    info->dwMinorVersion = 90;
    info->dwBuildNumber = 0x045A0BB8;
    info->dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
  } else {
    info->dwMajorVersion = 5;
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 2600;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  }
  return TRUE;
}
