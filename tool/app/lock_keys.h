// The lock keys of the status bar and their states as the X server's keyboard reports them.
#pragma once

#include <array>
#include <optional>

#include "papers/frame_commands.h"

// The status bar's lock-key boxes, in their order: the indicator text and the X server's name
// of the keyboard indicator that shows the lock.
struct LockKey {
  int textId;
  const char* indicatorName;
};
inline constexpr std::array<LockKey, 4> kLockKeys{{{qv::papers::kStrIndicatorKana, "Kana"},
                                                   {qv::papers::kStrIndicatorCaps, "Caps Lock"},
                                                   {qv::papers::kStrIndicatorNum, "Num Lock"},
                                                   {qv::papers::kStrIndicatorScroll, "Scroll Lock"}}};

using LockStates = std::array<bool, kLockKeys.size()>;

// Which locks are on, in kLockKeys' order; none when the windows are not on an X server (no
// other platform tells the locks' states).
std::optional<LockStates> ReadLockStates();
