// Whether a job's settings can be printed on the printer, with the reason when not.
#pragma once

#include <optional>
#include <string_view>

#include "platform/base/devmode.h"

namespace qv {
class Description;
}

namespace qv::ui {

class DescriptionCache;

// The string number of the reason the settings cannot be printed, or nothing when they can.
std::optional<int> PrintRefusal(DescriptionCache& cache, HANDLE printer, const DEVMODEW* settings);
// The same with the description already acquired (null: none could be).
std::optional<int> PrintRefusalWith(HANDLE printer, const Description* description,
                                    const DEVMODEW* settings);

// Writes text into a buffer of capacity units, truncated and always terminated (nothing for
// a missing or empty buffer); returns the units the whole text needs with its terminator.
DWORD CopyReasonText(std::u16string_view text, WCHAR* buffer, DWORD capacity);

}  // namespace qv::ui
