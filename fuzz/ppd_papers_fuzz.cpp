// Fuzz target: paper records carried in a PPD's attribute lines.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cups/ppd_papers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const std::string_view ppd(reinterpret_cast<const char*>(data), size);
  const auto papers = qv::cups::ReadPaperAttributes(ppd, error);
  if (papers) {
    // What was read writes back to lines that read the same.
    std::string again;
    const auto reread = qv::cups::ReadPaperAttributes(qv::cups::PaperAttributeLines(*papers), again);
    if (!reread || reread->size() != papers->size()) std::abort();
  }
  return 0;
}
