// The default job settings of a printer, shaped by its description.
#include <algorithm>
#include <cstring>

#include "common/description.h"
#include "common/job_settings.h"

namespace qv {
namespace {

// The colour, duplex and collate flags are left out because DefaultJobSettings adds them only
// where the description supports them.
constexpr DWORD kDefaultFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH |
                                 DM_COPIES | DM_DEFAULTSOURCE | DM_PRINTQUALITY;
// COLORREF holds red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
constexpr COLORREF kDefaultCustomColours[16] = {
    0x000000, 0x404040, 0x808080, 0xC0C0C0, 0x800080, 0xFF8000, 0xFF0000, 0x800000,
    0x8080FF, 0x0000FF, 0x00FF00, 0x408080, 0x00FFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};

// The fixed part of the defaults: everything that does not depend on the description.
JobSettings MakeTemplate() {
  // Zeroes everything first; halftone, transfer, brightness, contrast, the Head 1+2 entries and
  // the area rely on that.
  JobSettings settings{};
  DEVMODEW& pub = settings.pub;
  pub.dmSpecVersion = DM_SPECVERSION_401;
  pub.dmDriverVersion = kDriverVersion;
  pub.dmSize = kPublicSettingsSize;
  pub.dmDriverExtra = kPrivateSettingsSize;
  pub.dmFields = kDefaultFields;
  pub.dmOrientation = DMORIENT_PORTRAIT;
  pub.dmPaperSize = static_cast<SHORT>(kFirstPaperNumber);
  pub.dmScale = 100;
  pub.dmCopies = 1;
  pub.dmDefaultSource = DMBIN_FORMSOURCE;
  pub.dmPrintQuality = 300;
  pub.dmYResolution = 300;
  pub.dmColor = DMCOLOR_COLOR;
  pub.dmDuplex = DMDUP_SIMPLEX;
  pub.dmTTOption = DMTT_BITMAP;
  pub.dmCollate = 0;
  pub.dmBitsPerPel = 24;

  PrivateSettings& priv = settings.priv;
  priv.signature = kPrivateSignature;
  priv.colorAdjustment = {sizeof(COLORADJUSTMENT), 0, 0, 10000, 10000, 10000, 0, 10000, 0, 0, 0, 0};
  priv.model = kModelCodeTwoHead;
  priv.colorDevice = 1;
  priv.rotate180 = 1;
  priv.orientationLock = 0;
  priv.quality = 1;
  priv.ribbonSave = 1;
  // Draw type 4 prints a chosen colour on each head, so both use flags are set, with black on Head
  // 1 and red on Head 2.
  priv.drawType = 4;
  priv.head1Use = 1;
  priv.head1Colour = 0x000000;
  priv.head2Use = 1;
  priv.head2Colour = 0x0000FF;
  std::copy(std::begin(kDefaultCustomColours), std::end(kDefaultCustomColours),
            std::begin(priv.customColours));
  priv.tolerance = 16;

  priv.paper = BuiltInPaper(0);
  const std::u16string name = priv.paper.nameString();
  // At most 31 units are copied, and the zeroed field supplies the terminator.
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), CCHFORMNAME - 1), pub.dmFormName);
  // Dividing by 100 turns the record's measure into the tenths of a millimetre that DEVMODEW uses:
  // 54000 becomes 540, or 54 mm.
  pub.dmPaperWidth = static_cast<SHORT>(priv.paper.width / 100);
  pub.dmPaperLength = static_cast<SHORT>(priv.paper.length / 100);
  return settings;
}

}  // namespace

bool DefaultJobSettings(JobSettings& settings, const char16_t* deviceName,
                        const Description& description) {
  // Built once, on the first call; copying all of it clears whatever the caller's record held.
  static const JobSettings kTemplate = MakeTemplate();
  settings = kTemplate;
  DEVMODEW& pub = settings.pub;
  if (deviceName != nullptr) {
    for (std::size_t i = 0; i < CCHDEVICENAME - 1 && deviceName[i] != u'\0'; ++i)
      pub.dmDeviceName[i] = deviceName[i];
  }

  const int resolution = description.defaultResolution();
  // Replaces the template's 300 in both directions with one value.
  pub.dmPrintQuality = static_cast<SHORT>(resolution);
  pub.dmYResolution = static_cast<SHORT>(resolution);

  pub.dmBitsPerPel = 24;
  if (description.colorDevice()) {
    pub.dmFields |= DM_COLOR;
    pub.dmColor = DMCOLOR_COLOR;
    pub.dmDisplayFlags = 0;
  } else {
    // DM_COLOR stays unset on this branch, though dmColor is filled in.
    pub.dmColor = DMCOLOR_MONOCHROME;
    pub.dmDisplayFlags = 1;
  }
  if (description.hasDuplex()) pub.dmFields |= DM_DUPLEX;
  if (description.offersCollate(true)) pub.dmFields |= DM_COLLATE;

  PrivateSettings& priv = settings.priv;
  priv.model = description.modelCode();
  priv.colorDevice = description.colorDevice() ? 1 : 0;
  priv.checksum = description.checksum();
  // Overrides the two-head template: draw type 1 prints on Head 2 only, so Head 1 is switched off
  // and Head 2 changes from red to black.
  if (ModelFromCode(priv.model) == PrinterModel::OneHead) {
    // The one head is driven through the Head 2 settings.
    priv.drawType = 1;
    priv.head1Use = 0;
    priv.head1Colour = 0;
    priv.head2Use = 1;
    priv.head2Colour = 0;
    priv.head12Use = 0;
    priv.head12Colour = 0;
  }
  return true;
}

}  // namespace qv
