// The main window's placement as the tool keeps it in the user's settings ("Settings" /
// "WindowPos"): the text form, its reading, and which placement a start-up applies.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv::papers {

inline constexpr char kSettingsCompany[] = "KORVANE ZAM";
inline constexpr char kSettingsSection[] = "Settings";
inline constexpr char kWindowPosEntry[] = "WindowPos";
inline constexpr char kBarStateSection[] = "Control Bar";

inline constexpr unsigned kRestoreToMaximized = 2;  // flags: a minimized window comes back maximized
inline constexpr unsigned kShowNormal = 1;
inline constexpr unsigned kShowMinimized = 2;
inline constexpr unsigned kShowMaximized = 3;
inline constexpr unsigned kShow = 5;

struct WindowPlacement {
  unsigned flags = 0;
  unsigned showCommand = kShowNormal;
  int minX = -1, minY = -1;
  int maxX = -1, maxY = -1;
  int left = 0, top = 0, right = 0, bottom = 0;  // the normal (restored) rectangle
  bool operator==(const WindowPlacement&) const = default;
};

// "flags,show,minX,minY,maxX,maxY,left,top,right,bottom".
std::string FormatWindowPos(const WindowPlacement& placement);
// Exactly ten comma-separated numbers, the first two unsigned, a normal rectangle of some size;
// anything else (empty, nine numbers, text, a number out of range) is nullopt.
std::optional<WindowPlacement> ParseWindowPos(std::string_view text);
// The placement a start-up with showCommand applies: the stored one with its show command
// replaced unless showCommand is kShowNormal. nullopt: show the window where the system puts it.
std::optional<WindowPlacement> PlacementToRestore(std::string_view stored, unsigned showCommand);

}  // namespace qv::papers
