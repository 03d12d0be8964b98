// The PPD of a CUPS queue for one of our printers: its papers as page sizes, the driver's job
// options with Japanese translations, and the paper records for the raster filter.
#pragma once

#include <string>
#include <vector>

#include "common/job_settings.h"
#include "common/paper_record.h"
#include "common/printer_model.h"

namespace qv::cups {

inline constexpr char kFilterName[] = "rastertoqv620";

struct PpdSource {
  PrinterModel model = PrinterModel::TwoHead;
  std::vector<PaperRecord> papers;  // the printer's paper table, at least one
  JobSettings defaults{};           // the printer's default job settings: the PPD's defaults
};

std::string WritePpd(const PpdSource& source);

}  // namespace qv::cups
