// The printer driver's document property sheet over job settings, as an application's print
// dialog shows it.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "common/job_settings.h"
#include "platform/base/wintypes.h"

namespace qv::cli {

enum class SheetOutcome { Ok,
                          Cancel,
                          Failed };

// Shows the sheet for the open printer over input, as an application's print dialog does; with
// no input the printer's printing preferences over its defaults, the sheet titled as such.
// After OK output holds the settings the sheet made. Failed after writing "qv620: ..." to err.
SheetOutcome ShowJobSettingsSheet(HANDLE printer, const std::string& printerName, const std::vector<BYTE>* input,
                                  std::vector<BYTE>& output, std::ostream& err);

// qv620 print --dialog: the sheet over the job's settings, which take the result after OK.
// False after Cancel (the job is not printed) or a failure written to err.
bool ConfirmJobSettings(const std::string& printerName, JobSettings& settings, std::ostream& err);

}  // namespace qv::cli
