// Validating incoming job settings (from applications or stored) into the current settings.
#include <algorithm>
#include <cstring>

#include "common/description.h"
#include "common/job_settings.h"
#include "common/paper_table.h"

namespace qv {
namespace {

bool HasField(const DEVMODEW& settings, DWORD field) { return (settings.dmFields & field) != 0; }

void SetFormName(DEVMODEW& pub, const PaperRecord& paper) {
  const std::u16string name = paper.nameString();
  std::fill(std::begin(pub.dmFormName), std::end(pub.dmFormName), u'\0');
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), CCHFORMNAME - 1), pub.dmFormName);
}

// Paper selection: an unknown number falls back to the first paper; a known one keeps the
// job's own copy (and its adjustments) while the table's paper still has the same name.
void MergePaper(JobSettings& result, const DEVMODEW& incoming, const PaperRecord& heldPaper,
                const PaperTable& table) {
  const int number = incoming.dmPaperSize;
  const long long index = static_cast<long long>(number) - kFirstPaperNumber;
  if (index >= 0 && index < static_cast<long long>(table.count())) {
    const PaperRecord& record = table[static_cast<std::size_t>(index)];
    result.priv.paper = record.nameString() != heldPaper.nameString() ? record : heldPaper;
    result.pub.dmPaperSize = static_cast<SHORT>(number);
  } else {
    result.priv.paper = table[0];
    result.pub.dmPaperSize = static_cast<SHORT>(kFirstPaperNumber);
  }
  result.pub.dmPaperWidth = static_cast<SHORT>(result.priv.paper.width / 100);
  result.pub.dmPaperLength = static_cast<SHORT>(result.priv.paper.length / 100);
}

}  // namespace

bool MergeJobSettingsWithTable(JobSettings& current, const DEVMODEW* incoming,
                               const Description& description, int mode, const PaperTable& table) {
  if (incoming == nullptr) return true;
  // Too small: anything shorter than the oldest public layout this driver knows (188 bytes)
  // lacks fields the merge reads, and a record without a spec version is not settings at all.
  if (incoming->dmSize < kOlderPublicSize || SpecVersionOf(incoming) == 0) return false;
  if (table.count() == 0) return false;

  // The scratch is the current settings overlaid with the incoming ones; all incoming values
  // are read from it, so nothing beyond incoming->dmSize + dmDriverExtra is ever touched.
  JobSettings scratch = current;
  if (CopyJobSettings(incoming, &scratch.pub) < 0) return false;
  const DEVMODEW& in = scratch.pub;
  const bool ownPrivatePart = scratch.priv.signature == kPrivateSignature;

  // Built apart and committed at the end, so a failure never leaves half a merge behind.
  JobSettings result = current;
  DEVMODEW& pub = result.pub;

  if (HasField(in, DM_DEFAULTSOURCE)) {
    pub.dmFields |= DM_DEFAULTSOURCE;
    pub.dmDefaultSource = in.dmDefaultSource;
  }

  if (HasField(in, DM_PAPERSIZE)) {
    // Another driver's private bytes are no paper record: compare with our own copy instead.
    const PaperRecord heldPaper = ownPrivatePart ? scratch.priv.paper : current.priv.paper;
    MergePaper(result, in, heldPaper, table);
  }
  SetFormName(pub, result.priv.paper);

  if (HasField(in, DM_SCALE)) {
    pub.dmFields |= DM_SCALE;
    pub.dmScale = 100;
  }

  if (HasField(in, DM_COPIES)) {
    pub.dmFields |= DM_COPIES;
    pub.dmCopies = (in.dmCopies >= 1 && in.dmCopies <= 9999) ? in.dmCopies : SHORT{1};
  }

  if (HasField(in, DM_PRINTQUALITY)) {
    pub.dmFields |= DM_PRINTQUALITY;
    SHORT resolution = static_cast<SHORT>(description.defaultResolution());
    if (in.dmPrintQuality > 0 && description.resolutionListed(in.dmPrintQuality))
      resolution = in.dmPrintQuality;
    pub.dmPrintQuality = resolution;
    pub.dmYResolution = resolution;
  }

  if (HasField(in, DM_COLOR)) {
    pub.dmFields |= DM_COLOR;
    pub.dmColor = (description.colorDevice() && in.dmColor == DMCOLOR_COLOR) ? DMCOLOR_COLOR
                                                                             : DMCOLOR_MONOCHROME;
    pub.dmBitsPerPel = 24;
    pub.dmDisplayFlags = 0;
  }

  if (HasField(in, DM_DUPLEX)) {
    if (description.hasDuplex() && in.dmDuplex >= 1 && in.dmDuplex <= 3) {
      pub.dmFields |= DM_DUPLEX;
      pub.dmDuplex = in.dmDuplex;
    } else {
      pub.dmDuplex = DMDUP_SIMPLEX;
    }
  }

  if (HasField(in, DM_COLLATE)) {
    if (description.offersCollate(true) && (in.dmCollate == 0 || in.dmCollate == 1)) {
      pub.dmFields |= DM_COLLATE;
      pub.dmCollate = in.dmCollate;
    } else {
      pub.dmCollate = 0;
    }
  }

  if (ownPrivatePart) {
    // Everything but the paper copy, which the paper selection above has settled.
    std::memcpy(&result.priv, &scratch.priv, offsetof(PrivateSettings, paper));
    result.priv.checksum = description.checksum();
  }

  // The orientation lock keeps applications from turning the page; stored defaults still can.
  if (HasField(in, DM_ORIENTATION) && (mode == kMergeStored || result.priv.orientationLock == 0)) {
    pub.dmFields |= DM_ORIENTATION;
    pub.dmOrientation = (in.dmOrientation == DMORIENT_PORTRAIT ||
                         in.dmOrientation == DMORIENT_LANDSCAPE)
                            ? in.dmOrientation
                            : DMORIENT_PORTRAIT;
  }

  current = result;
  return true;
}

}  // namespace qv
