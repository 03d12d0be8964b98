// Menu 128 of the main window and its accelerator table, as data.
#pragma once

#include <span>

struct MenuEntry {
  int depth;         // 0: a top-level menu; deeper entries belong to the last entry above them
  int id;            // command id; kPopup opens a sub-menu, kSeparator draws a line
  const char* text;  // with "&" before the mnemonic and "\t" before the shown keys
};
inline constexpr int kPopup = 0;
inline constexpr int kSeparator = -1;
inline constexpr int kRecentFiles = -2;  // where the recent-file list goes

struct Accelerator {
  int id;
  const char* keys;  // in QKeySequence's portable form
};

std::span<const MenuEntry> MainMenu();
std::span<const Accelerator> MainAccelerators();
