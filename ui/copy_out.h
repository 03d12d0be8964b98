// Writing the sheet's job settings into a caller's output buffer, in the caller's layout.
#pragma once

#include "common/job_settings.h"

namespace qv::ui {

// With input settings the output takes the input's smaller public and private sizes (and
// their versions), else this library's; the settings are then converted into that layout.
// Without input the full 576 bytes are copied.
void CopyOutJobSettings(const JobSettings& settings, const DEVMODEW* input, DEVMODEW* output);

}  // namespace qv::ui
