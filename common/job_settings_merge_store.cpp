// The job settings merge against the printer's stored paper table.
#include "common/job_settings.h"
#include "common/paper_table.h"

namespace qv {

bool MergeJobSettings(HANDLE printer, JobSettings& current, const DEVMODEW* incoming,
                      const Description& description, int mode) {
  if (incoming == nullptr) return true;
  const std::optional<PaperTable> table = ReadPaperTable(printer);
  if (!table) return false;
  return MergeJobSettingsWithTable(current, incoming, description, mode, *table);
}

}  // namespace qv
