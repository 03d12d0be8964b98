// Which systems the tool runs on: the NT family from version 4, and Windows 98 and Me.
#include "platform/base/version.h"
#include "papers/paper_tool.h"

namespace qv::papers {

std::optional<PlatformFamily> SupportedPlatform() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExA(&info)) return std::nullopt;
  if (info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion >= 4) return PlatformFamily::Nt;
  // Windows 95 is 4.0; 98 and Me have a minor version.
  if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && info.dwMajorVersion >= 4 && info.dwMinorVersion != 0)
    return PlatformFamily::Win9x;
  return std::nullopt;
}

}  // namespace qv::papers
