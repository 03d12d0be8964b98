// Telling, before Qt is started, whether the display a program's windows need is there.
#include "platform/windows/graphical_display.h"

#include <cstdlib>
#include <string_view>
#include <vector>

namespace qv::windows {
namespace {

constexpr char kX11Display[] = "DISPLAY";
constexpr char kWaylandDisplay[] = "WAYLAND_DISPLAY";

bool IsSet(const EnvironmentLookup& lookup, const char* name) {
  const char* value = lookup(name);
  return value != nullptr && *value != '\0';
}

// The platforms named, in the order Qt tries them ("wayland;xcb"), each without its options
// ("xcb:option").
std::vector<std::string_view> PlatformNames(std::string_view value) {
  std::vector<std::string_view> names;
  while (!value.empty()) {
    const std::size_t end = value.find(';');
    std::string_view name = value.substr(0, end);
    name = name.substr(0, name.find(':'));
    if (!name.empty()) names.push_back(name);
    if (end == std::string_view::npos) break;
    value.remove_prefix(end + 1);
  }
  return names;
}

// The variable naming the display a platform shows its windows on; null for platforms that
// need none.
const char* DisplayVariableOf(std::string_view platform) {
  if (platform == "xcb") return kX11Display;
  if (platform.starts_with("wayland")) return kWaylandDisplay;
  return nullptr;
}

}  // namespace

std::optional<std::string> MissingDisplay(const EnvironmentLookup& lookup) {
  const char* asked = lookup("QT_QPA_PLATFORM");
  const std::vector<std::string_view> platforms = PlatformNames(asked != nullptr ? asked : "");
  if (platforms.empty()) {
    // Qt's own choice: Wayland in a Wayland session, else X.
    if (IsSet(lookup, kX11Display) || IsSet(lookup, kWaylandDisplay)) return std::nullopt;
    return std::string(kX11Display) + " is not set";
  }
  for (const std::string_view platform : platforms) {
    const char* variable = DisplayVariableOf(platform);
    if (variable == nullptr || IsSet(lookup, variable)) return std::nullopt;
  }
  return std::string(DisplayVariableOf(platforms.front())) + " is not set";
}

std::optional<std::string> MissingDisplay() {
  return MissingDisplay([](const char* name) -> const char* { return std::getenv(name); });
}

}  // namespace qv::windows
