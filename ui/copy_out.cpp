// The copy-out rule for job settings handed back to callers.
#include "ui/copy_out.h"

#include <cstring>

namespace qv::ui {

void CopyOutJobSettings(const JobSettings& settings, const DEVMODEW* input, DEVMODEW* output) {
  if (!output) return;
  if (!input) {
    std::memcpy(output, &settings, kJobSettingsSize);
    return;
  }
  // Only the header fields are set here, so an output sized for the caller's own (smaller)
  // layout is never written beyond that layout.
  WORD publicSize = kPublicSettingsSize;
  WORD specVersion = settings.pub.dmSpecVersion;
  if (input->dmSize < kPublicSettingsSize) {
    publicSize = input->dmSize;
    specVersion = input->dmSpecVersion;
  }
  WORD privateSize = kPrivateSettingsSize;
  WORD driverVersion = settings.pub.dmDriverVersion;
  if (input->dmDriverExtra < kPrivateSettingsSize) {
    privateSize = input->dmDriverExtra;
    driverVersion = input->dmDriverVersion;
  }
  output->dmSize = publicSize;
  output->dmSpecVersion = specVersion;
  output->dmDriverExtra = privateSize;
  output->dmDriverVersion = driverVersion;
  CopyJobSettings(&settings.pub, output);
}

}  // namespace qv::ui
