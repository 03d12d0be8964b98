// Whether windows can be shown, told from the Qt platform asked for and the display variables.
#include "platform/windows/graphical_display.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace qv::windows {
namespace {

// Feeds made-up environments to MissingDisplay through a lookup function, not the process's own
// variables, and compares the complaint it returns, or nullopt when windows can be shown.
TEST(GraphicalDisplay, NamesTheVariableThePlatformNeeds) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::optional<std::string> missing;
  };
  // An empty value counts as unset. With no platform asked for, either display variable is enough;
  // with "wayland;xcb", DISPLAY alone satisfies the second choice, but when both are missing the
  // first choice's variable is named.
  const Case cases[] = {
      {{}, "DISPLAY is not set"},
      {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}, "DISPLAY is not set"},
      {{{"DISPLAY", ":0"}}, std::nullopt},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, std::nullopt},
      {{{"QT_QPA_PLATFORM", "xcb"}}, "DISPLAY is not set"},
      {{{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, "DISPLAY is not set"},
      {{{"QT_QPA_PLATFORM", "xcb:nograb"}, {"DISPLAY", ":1"}}, std::nullopt},
      {{{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}}, "WAYLAND_DISPLAY is not set"},
      {{{"QT_QPA_PLATFORM", "wayland-egl"}, {"WAYLAND_DISPLAY", "wayland-1"}}, std::nullopt},
      {{{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}}, std::nullopt},
      {{{"QT_QPA_PLATFORM", "wayland;xcb"}}, "WAYLAND_DISPLAY is not set"},
      {{{"QT_QPA_PLATFORM", "offscreen"}}, std::nullopt},
      {{{"QT_QPA_PLATFORM", "minimal"}}, std::nullopt},
      {{{"QT_QPA_PLATFORM", "vnc:size=800x600"}}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string names;
    for (const auto& [name, value] : c.environment) names += name + "=" + value + " ";
    SCOPED_TRACE(names);
    // Gives null for an absent name, as getenv does, so absent and empty remain separate cases.
    // The pointer stays valid because it points into the case's own map.
    const auto lookup = [&c](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(MissingDisplay(lookup), c.missing);
  }
}

}  // namespace
}  // namespace qv::windows
