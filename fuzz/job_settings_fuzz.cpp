// Fuzz target: incoming job settings merged against a table of built-in papers, then
// converted into an output of the room the input names. The input: public size (2 bytes),
// private size (2), merge mode (1), conversion mode (1), output room (2), then the record.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "common/description.h"
#include "common/job_settings.h"
#include "common/paper_table.h"
#include "platform/base/little_endian.h"

namespace {

const qv::Description& ShippedDescription() {
  static const std::unique_ptr<qv::Description> description = qv::ParseDescription(QV_FUZZ_DESCRIPTION);
  if (!description) std::abort();
  return *description;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  constexpr std::size_t kHeader = 8;
  if (size < kHeader) return 0;
  const WORD publicSize = le::Read16(data);
  const WORD privateSize = le::Read16(data + 2);
  const int mergeMode = data[4] % 2 ? kMergeStored : kMergeApplication;
  static constexpr DWORD kConvertModes[] = {CDM_CONVERT, CDM_CONVERT351, CDM_DRIVER_DEFAULT, 0};
  const DWORD convertMode = kConvertModes[data[5] % 4];
  const LONG room = le::Read16(data + 6);

  // The record is as long as its sizes say, the bytes given first and zeros after them.
  std::vector<BYTE> record(std::max<std::size_t>(std::size_t{publicSize} + privateSize, offsetof(DEVMODEW, dmFields)));
  std::memcpy(record.data(), data + kHeader, std::min(record.size(), size - kHeader));
  auto* incoming = reinterpret_cast<DEVMODEW*>(record.data());
  incoming->dmSize = publicSize;
  incoming->dmDriverExtra = privateSize;

  const Description& description = ShippedDescription();
  JobSettings defaults{};
  if (!DefaultJobSettings(defaults, u"ZAM QV-620", description)) std::abort();
  const PaperTable table({BuiltInPaper(0), BuiltInPaper(5), BuiltInPaper(kBuiltInPaperCount - 1)});
  JobSettings current = defaults;
  if (!MergeJobSettingsWithTable(current, incoming, description, mergeMode, table)) {
    if (std::memcmp(&current, &defaults, sizeof current) != 0) std::abort();
    return 0;
  }

  std::vector<BYTE> output(static_cast<std::size_t>(room));
  LONG written = room;
  const ConvertResult result =
      ConvertJobSettings(&current.pub, room ? reinterpret_cast<DEVMODEW*>(output.data()) : nullptr, &written, convertMode);
  if (result == ConvertResult::Done && written > room) std::abort();
  return 0;
}
