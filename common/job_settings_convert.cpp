// Conversion of job settings between record versions, for DrvConvertDevMode.
#include <cstddef>

#include "common/job_settings.h"
#include "platform/base/lasterror.h"

namespace qv {
namespace {

ConvertResult Fail(DWORD error) {
  SetLastError(error);
  return ConvertResult::Failed;
}

// The current layout: output's own shape, filled from the input.
ConvertResult ConvertToOutputShape(const DEVMODEW* input, DEVMODEW* output, LONG* size) {
  if (output == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  // The output's shape is read from its header, and the copy writes the header fields: room
  // smaller than the header is too small before anything in it is touched.
  if (*size < static_cast<LONG>(offsetof(DEVMODEW, dmFields))) return Fail(ERROR_INVALID_PARAMETER);
  const LONG needed = static_cast<LONG>(output->dmSize) + output->dmDriverExtra;
  if (*size < needed || CopyJobSettings(input, output) < 0) return Fail(ERROR_INVALID_PARAMETER);
  *size = needed;
  return ConvertResult::Done;
}

// The older platform's layout: 188 public bytes and a short private part.
ConvertResult ConvertToOlderLayout(const DEVMODEW* input, DEVMODEW* output, LONG* size,
                                   const DriverVersionRecord& versions) {
  const LONG needed = static_cast<LONG>(kOlderPublicSize) + versions.olderPrivateSize;
  if (output == nullptr || *size < needed) {
    *size = needed;
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  output->dmSpecVersion = DM_SPECVERSION_320;
  output->dmSize = kOlderPublicSize;
  output->dmDriverVersion = versions.olderDriverVersion;
  output->dmDriverExtra = versions.olderPrivateSize;
  if (CopyJobSettings(input, output) < 0) return Fail(ERROR_INVALID_PARAMETER);
  *size = needed;
  return ConvertResult::Done;
}

ConvertResult RequestDefaults(DEVMODEW* output, LONG* size, const DriverVersionRecord& versions) {
  const LONG needed = static_cast<LONG>(kPublicSettingsSize) + versions.privateSize;
  const bool room = output != nullptr && *size >= needed;
  *size = needed;
  if (!room) return Fail(ERROR_INSUFFICIENT_BUFFER);
  return ConvertResult::FillDefaults;
}

}  // namespace

ConvertResult ConvertJobSettings(const DEVMODEW* input, DEVMODEW* output, LONG* size, DWORD mode,
                                 const DriverVersionRecord& versions) {
  if (size == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  switch (mode) {
    case CDM_CONVERT: return ConvertToOutputShape(input, output, size);
    case CDM_CONVERT351: return ConvertToOlderLayout(input, output, size, versions);
    case CDM_DRIVER_DEFAULT: return RequestDefaults(output, size, versions);
    default: return Fail(ERROR_INVALID_PARAMETER);
  }
}

}  // namespace qv
