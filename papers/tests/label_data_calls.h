// Counts this process's spooler calls that read or store the LabelData value (see
// label_data_calls.cpp, which stands in front of the spooler's own functions).
#pragma once

namespace qv::papers::testing {

struct LabelDataCalls {
  int reads = 0;   // GetPrinterDataA of LabelData: the tool's reads (the driver reads the wide form)
  int stores = 0;  // SetPrinterDataA or SetPrinterDataW of LabelData
};

// The counts so far; reset by assigning {}.
LabelDataCalls& CountedLabelDataCalls();

}  // namespace qv::papers::testing
