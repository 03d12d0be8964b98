// Fuzz target: paper-information (.ldt) files read on either platform family.
#include <cstdint>
#include <cstdlib>

#include "papers/paper_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv::papers;
  const std::vector<BYTE> bytes(data, data + size);
  // The family is an argument and not part of the input, so the same bytes are parsed under both.
  for (const PlatformFamily family : {PlatformFamily::Nt, PlatformFamily::Win9x}) {
    const ParsedPaperFile parsed = ParsePaperFile(bytes, family);
    // An error must come with an empty table and a success with at least one record.
    if (parsed.error ? !parsed.table.empty() : parsed.table.empty()) std::abort();
    for (const qv::PaperRecord& record : parsed.table) {
      if (record.recordSize != qv::kPaperRecordSize || NameOfRecord(record, family).empty()) std::abort();
    }
  }
  return 0;
}
