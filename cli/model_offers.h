// The job settings each printer model can print, as its driver's pages offer them: the command
// line refuses the rest before a job or query is made.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "common/job_settings.h"

namespace qv::cli {

// Checks the private fields named (as given on the command line) against the settings' model;
// false after a message that lists what the model takes.
// The draw types the model's colour page offers, in code order.
std::vector<int> OfferedDrawTypes(const JobSettings& settings);

bool SettingsFitTheModel(const std::string& printer, const JobSettings& settings, const std::vector<std::string>& names,
                         std::ostream& err);

}  // namespace qv::cli
