// Whether a program can show windows at all: Qt ends a program that finds no display with its
// own lines and an abort, so the programs that show windows ask first and say why in one line.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace qv::windows {

// An environment variable's value, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// Why no window can be shown ("DISPLAY is not set"), from the Qt platform asked for
// (QT_QPA_PLATFORM; unset, Qt takes an X display) and the display variables it needs: X
// (xcb) needs DISPLAY, Wayland WAYLAND_DISPLAY. Nothing when one is set, or when the platform
// asked for needs neither (offscreen, minimal, vnc, ...). An empty value counts as not set.
std::optional<std::string> MissingDisplay(const EnvironmentLookup& lookup);
// The same on this process's environment.
std::optional<std::string> MissingDisplay();

}  // namespace qv::windows
