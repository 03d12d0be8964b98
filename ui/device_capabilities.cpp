// Capability queries of the spooler and applications.
#include "ui/device_capabilities.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "common/description.h"
#include "common/paper_table.h"
#include "platform/codepage/codepage.h"
#include "platform/spooler/spooler.h"
#include "ui/description_cache.h"
#include "ui/entry_points.h"
#include "ui/export_guard.h"

namespace qv::ui {
namespace {

// Answers one capability query at a time from the printer's description, its paper table and its
// job settings. DrvDeviceCapabilities passes the call to DeviceCapabilities, which leases the
// description, builds default settings, merges the caller's into them and lets AnswerCapability
// pick the reply. List queries return their entry count and fill the output only when there is
// one, so a caller can ask for the count first. The output comes without a size, so it must have
// room for every entry counted.
const std::vector<DescriptionOption>* OptionsOf(const Description& description, int feature) {
  const DescriptionFeature* found = description.feature(feature);
  return found ? &found->options : nullptr;
}

// A feature missing from the description counts as 0, the same as one without options.
std::size_t OptionCount(const Description& description, int feature) {
  const auto* options = OptionsOf(description, feature);
  return options ? options->size() : 0;
}

DWORD PaperList(HANDLE printer, WORD capability, void* output) {
  auto table = ReadPaperTable(printer);
  if (!table) return kCapabilityError;
  if (output) {
    for (std::size_t i = 0; i < table->count(); ++i) {
      const PaperRecord& paper = (*table)[i];
      switch (capability) {
        case DC_PAPERS:
          // Numbers follow the table order, so entry i of the numbers, sizes and names describes
          // the same paper.
          static_cast<WORD*>(output)[i] = static_cast<WORD>(kFirstPaperNumber + i);
          break;
        case DC_PAPERSIZE:
          // DC_PAPERSIZE is defined in tenths of a millimetre and the records are a hundred times
          // finer: a width of 210000 becomes 2100, and any remainder is dropped.
          static_cast<POINTL*>(output)[i] = POINTL{paper.width / 100, paper.length / 100};
          break;
        case DC_PAPERNAMES: {
          // The name, at most 31 units, zero-filled to 32; the rest of the slot is left alone.
          WCHAR* slot = static_cast<WCHAR*>(output) + i * kPaperNameSlotUnits;
          std::size_t length = WideLength(paper.name, kPaperNameUnits - 1);
          std::fill(slot, slot + kPaperNameUnits, u'\0');
          std::copy(paper.name, paper.name + length, slot);
          break;
        }
      }
    }
  }
  return table->count();
}

DWORD BinNames(const Description& description, void* output) {
  const auto* options = OptionsOf(description, kFeatureInputSlot);
  if (!options) return 0;
  if (output) {
    for (std::size_t i = 0; i < options->size(); ++i) {
      const DescriptionOption& option = (*options)[i];
      // An option without a translation is listed under its plain name.
      const std::string& text = option.translation.empty() ? option.name : option.translation;
      std::u16string wide = AnsiToWide(text);
      // Cutting to one unit less than the slot leaves room for the terminating zero that the fill
      // below provides.
      wide.resize(std::min<std::size_t>(wide.size(), kBinNameSlotUnits - 1));
      WCHAR* slot = static_cast<WCHAR*>(output) + i * kBinNameSlotUnits;
      std::fill(slot, slot + kBinNameSlotUnits, u'\0');
      std::copy(wide.begin(), wide.end(), slot);
    }
  }
  return static_cast<DWORD>(options->size());
}

DWORD Resolutions(const Description& description, void* output) {
  std::vector<LONG> listed;
  if (const auto* options = OptionsOf(description, kFeatureResolution)) {
    for (const DescriptionOption& option : *options) {
      int dpi = ResolutionOfOptionName(option.name);
      // Options whose name does not start with a positive number are left out of both the list and
      // the count.
      if (dpi > 0) listed.push_back(dpi);
    }
  }
  // Guarantees at least one entry, also when the description has no resolution feature.
  if (listed.empty()) listed.push_back(description.defaultResolution());
  if (output) {
    auto* pairs = static_cast<LONG*>(output);
    for (std::size_t i = 0; i < listed.size(); ++i) {
      // Each entry is a horizontal and vertical pair, so the output needs two LONGs per counted
      // resolution.
      pairs[2 * i] = listed[i];
      pairs[2 * i + 1] = listed[i];
    }
  }
  return static_cast<DWORD>(listed.size());
}

}  // namespace

DWORD AnswerCapability(HANDLE printer, const Description& description, const JobSettings& settings,
                       WORD capability, void* output) {
  switch (capability) {
    case DC_FIELDS:
      return settings.pub.dmFields;
    case DC_PAPERS:
    case DC_PAPERSIZE:
    case DC_PAPERNAMES:
      return PaperList(printer, capability, output);
    case DC_MINEXTENT:
    case DC_MAXEXTENT:
      // The extent is delivered through the output, so a missing one is an error here and not a
      // request for a count.
      if (!output) return kCapabilityError;
      *static_cast<POINTL*>(output) = capability == DC_MINEXTENT ? kMinimumExtent : kMaximumExtent;
      return 1;
    case DC_BINS: {
      std::size_t count = OptionCount(description, kFeatureInputSlot);
      if (output) {
        for (std::size_t i = 0; i < count; ++i) {
          // Bins are numbered in option order, the order BinNames uses, so number i and name i
          // belong together.
          static_cast<WORD*>(output)[i] = static_cast<WORD>(kFirstBinNumber + i);
        }
      }
      return static_cast<DWORD>(count);
    }
    case DC_DUPLEX:
      return description.hasDuplex() ? 1 : 0;
    case DC_SIZE:
      return settings.pub.dmSize;
    case DC_EXTRA:
      return settings.pub.dmDriverExtra;
    case DC_VERSION:
      return settings.pub.dmSpecVersion;
    case DC_DRIVER:
      return settings.pub.dmDriverVersion;
    case DC_BINNAMES:
      return BinNames(description, output);
    case DC_ENUMRESOLUTIONS:
      return Resolutions(description, output);
    case DC_FILEDEPENDENCIES:
      // There are no files to list, but the output still becomes an empty, terminated list for a
      // caller that reads it.
      if (output) *static_cast<WCHAR*>(output) = u'\0';
      return 0;
    case DC_TRUETYPE:
      return 0;
    case DC_ORIENTATION:
      // The reply is the rotation in degrees that turns portrait into landscape.
      return 90;
    case DC_COPIES:
      return kMaximumCopies;
    default:
      return kCapabilityError;
  }
}

// Reads the leading digits and stops at the first other character: "300dpi" gives 300, while a
// name starting with a letter gives 0.
int ResolutionOfOptionName(const std::string& name) {
  long long value = 0;
  std::size_t i = 0;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    // Capping after every digit keeps a long run of digits from overflowing and lets the result
    // fit an int.
    value = std::min<long long>(value * 10 + (name[i] - '0'), 1'000'000'000LL);
  }
  return static_cast<int>(value);
}

DWORD DeviceCapabilities(DescriptionCache& cache, HANDLE printer, const char16_t* deviceName,
                         WORD capability, void* output, const DEVMODEW* devMode) {
  // The lease lasts until the function returns, so the description stays valid through the merge
  // and the answer, and each early return gives it back.
  DescriptionLease description(cache, printer);
  if (!description) return kCapabilityError;
  auto settings = std::make_unique<JobSettings>();
  // The defaults must be in place first, since the merge works on settings that are already
  // filled.
  if (!DefaultJobSettings(*settings, deviceName, *description)) return kCapabilityError;
  if (!MergeJobSettings(printer, *settings, devMode, *description, kMergeStored)) {
    return kCapabilityError;
  }
  return AnswerCapability(printer, *description, *settings, capability, output);
}

}  // namespace qv::ui

extern "C" DWORD DrvDeviceCapabilities(HANDLE printer, LPWSTR deviceName, WORD capability,
                                       void* output, DEVMODEW* devMode) {
  return qv::ui::GuardedCall<DWORD>(qv::ui::kCapabilityError, [&] {
    return qv::ui::DeviceCapabilities(qv::ui::TheDescriptionCache(), printer, deviceName,
                                      capability, output, devMode);
  });
}
