// Job settings written out: as JSON {"public": {...}, "private": {...}} or as name-value lines.
#pragma once

#include <iosfwd>

#include "cli/json_writer.h"
#include "common/job_settings.h"

namespace qv::cli {

void WriteSettingsJson(JsonWriter& json, const JobSettings& settings);
// One "name value" line per field; colours as 0xBBGGRR, nested fields as "paper.width" or
// "color_adjustment.caSize", arrays as their elements separated by spaces.
void WriteSettingsText(std::ostream& out, const JobSettings& settings);

}  // namespace qv::cli
