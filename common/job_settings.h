// Job settings: the public DEVMODEW followed by the 356-byte private part of this printer.
#pragma once

#include <cstddef>

#include "common/paper_record.h"
#include "common/printer_model.h"
#include "platform/base/devmode.h"
#include "platform/base/wintypes.h"

namespace qv {

class Description;
class PaperTable;

inline constexpr WORD kPublicSettingsSize = 220;
inline constexpr WORD kPrivateSettingsSize = 356;
inline constexpr std::size_t kJobSettingsSize = 576;
inline constexpr DWORD kPrivateSignature = 0x30343138;  // "8140"
inline constexpr WORD kDriverVersion = 0x203;
inline constexpr WORD kOlderDriverVersion = 0x350;  // NT 3.51 layout
inline constexpr WORD kOlderPublicSize = 188;
inline constexpr WORD kOlderPrivateSize = 32;

inline constexpr int kMergeApplication = 0;  // settings from an application in the sheets
inline constexpr int kMergeStored = 1;       // stored defaults, capability queries, the engine

struct COLORADJUSTMENT {
  WORD caSize;
  WORD caFlags;
  WORD caIlluminantIndex;
  WORD caRedGamma;
  WORD caGreenGamma;
  WORD caBlueGamma;
  WORD caReferenceBlack;
  WORD caReferenceWhite;
  SHORT caContrast;
  SHORT caBrightness;
  SHORT caColorfulness;
  SHORT caRedGreenTint;
};
static_assert(sizeof(COLORADJUSTMENT) == 24);

struct PrivateSettings {
  DWORD signature;
  DWORD reserved;
  COLORADJUSTMENT colorAdjustment;
  WORD checksum;
  WORD reserved2;
  LONG model;
  LONG colorDevice;
  LONG rotate180;
  LONG orientationLock;
  LONG quality;     // 0 high speed, 1 high quality
  LONG ribbonSave;  // 0 … 3
  LONG halftone;    // 0 coarse, 1 fine
  LONG transfer;    // 0 standard, 1 variable data
  LONG brightness;  // −100 … 100
  LONG contrast;    // −100 … 100
  LONG drawType;    // 0 … 9
  LONG head1Use;
  COLORREF head1Colour;
  LONG head2Use;
  COLORREF head2Colour;
  LONG head12Use;
  COLORREF head12Colour;
  COLORREF customColours[16];
  LONG tolerance;
  LONG areaPrint;
  LONG area[4];  // left, top, right, bottom in mm from the paper's top-left corner
  LONG scratch;
  PaperRecord paper;  // copy of the selected paper
};
static_assert(sizeof(PrivateSettings) == kPrivateSettingsSize);
static_assert(offsetof(PrivateSettings, colorAdjustment) == 8);
static_assert(offsetof(PrivateSettings, checksum) == 32);
static_assert(offsetof(PrivateSettings, model) == 36);
static_assert(offsetof(PrivateSettings, rotate180) == 44);
static_assert(offsetof(PrivateSettings, drawType) == 76);
static_assert(offsetof(PrivateSettings, head12Colour) == 100);
static_assert(offsetof(PrivateSettings, customColours) == 104);
static_assert(offsetof(PrivateSettings, tolerance) == 168);
static_assert(offsetof(PrivateSettings, area) == 176);
static_assert(offsetof(PrivateSettings, scratch) == 192);
static_assert(offsetof(PrivateSettings, paper) == 196);

// The whole 576-byte record as this driver makes it (dmSize 220, dmDriverExtra 356).
struct JobSettings {
  DEVMODEW pub;
  PrivateSettings priv;
};
static_assert(sizeof(JobSettings) == kJobSettingsSize);
static_assert(offsetof(JobSettings, priv) == kPublicSettingsSize);

// Private part of any record: dmSize bytes into it (null when dmDriverExtra is 0).
BYTE* PrivatePartOf(DEVMODEW* settings);
const BYTE* PrivatePartOf(const DEVMODEW* settings);

// Fills the defaults; deviceName may be null (empty name), truncated to 31 characters.
bool DefaultJobSettings(JobSettings& settings, const char16_t* deviceName, const Description& description);

// Validates incoming settings into current. incoming may be null (success, nothing changes).
// mode is kMergeApplication or kMergeStored. Fails, changing nothing, when incoming is too
// small (dmSize below the 188-byte oldest public layout) or has no version, or when the paper
// table cannot be read.
bool MergeJobSettings(HANDLE printer, JobSettings& current, const DEVMODEW* incoming,
                      const Description& description, int mode);

// The same merge against a given paper table (MergeJobSettings reads the printer's).
bool MergeJobSettingsWithTable(JobSettings& current, const DEVMODEW* incoming,
                               const Description& description, int mode, const PaperTable& table);

// Version-tolerant copy; returns bytes copied or −1.
LONG CopyJobSettings(const DEVMODEW* source, DEVMODEW* destination);

// 0x320 / 0x400 / 0x401 by dmSize, else the stored dmSpecVersion; 0 for null.
WORD SpecVersionOf(const DEVMODEW* settings);

// DrvConvertDevMode modes.
inline constexpr DWORD CDM_CONVERT = 1;
inline constexpr DWORD CDM_CONVERT351 = 2;
inline constexpr DWORD CDM_DRIVER_DEFAULT = 4;

struct DriverVersionRecord {
  WORD driverVersion = kDriverVersion;
  WORD privateSize = kPrivateSettingsSize;
  WORD olderDriverVersion = kOlderDriverVersion;
  WORD olderPrivateSize = kOlderPrivateSize;
};

enum class ConvertResult {
  Done,          // output written, *size set
  FillDefaults,  // CDM_DRIVER_DEFAULT with room: the caller runs the defaulting
  Failed,        // last error set
};
// Conversion for DrvConvertDevMode; see the mode table of the job settings.
ConvertResult ConvertJobSettings(const DEVMODEW* input, DEVMODEW* output, LONG* size, DWORD mode,
                                 const DriverVersionRecord& versions = {});

}  // namespace qv
