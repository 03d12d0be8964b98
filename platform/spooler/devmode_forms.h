// Job settings as the spooler handles them: sanity checks of caller-supplied settings and the
// conversion between the wide (DEVMODEW) and single-byte (DEVMODEA) forms.
#pragma once

#include <optional>
#include <vector>

#include "platform/base/devmode.h"

namespace qv::spooler {

// Smallest public part accepted: up to and including dmFields.
inline constexpr std::size_t kMinDevModeWSize = offsetof(DEVMODEW, dmFields) + sizeof(DWORD);
inline constexpr std::size_t kMinDevModeASize = offsetof(DEVMODEA, dmFields) + sizeof(DWORD);
// The names make the only difference in size between the forms.
inline constexpr std::size_t kDevModeNameGrowth = sizeof(DEVMODEW) - sizeof(DEVMODEA);

// Copies the settings (dmSize + dmDriverExtra bytes) when their sizes are sane.
std::optional<std::vector<BYTE>> CopyDevModeW(const DEVMODEW* devMode);
// Wide form of single-byte settings: names CP932 → UTF-16, private part copied as is.
std::optional<std::vector<BYTE>> WideFromDevModeA(const DEVMODEA* devMode);
// Single-byte form of wide settings (the bytes of a stored or returned DEVMODEW).
std::optional<std::vector<BYTE>> AnsiFromDevModeW(const BYTE* devMode, std::size_t size);
// Total size (dmSize + dmDriverExtra) of settings held in bytes, or 0 when not sane.
std::size_t DevModeWTotal(const BYTE* devMode, std::size_t available);

}  // namespace qv::spooler
