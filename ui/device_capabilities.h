// What the printer offers, by capability number: papers, sizes, bins, resolutions, copies.
#pragma once

#include "common/job_settings.h"

namespace qv::ui {

class DescriptionCache;

inline constexpr DWORD kCapabilityError = static_cast<DWORD>(-1);  // GDI_ERROR
inline constexpr int kPaperNameSlotUnits = 64;
inline constexpr int kBinNameSlotUnits = 24;
inline constexpr POINTL kMinimumExtent = {450, 550};    // 45.0 × 55.0 mm
inline constexpr POINTL kMaximumExtent = {1200, 3000};  // 120.0 × 300.0 mm
inline constexpr int kMaximumCopies = 9999;
inline constexpr int kFirstBinNumber = 256;

// The answer for one capability, with the job settings defaulted and devMode merged over them
// as printer defaults. A missing output buffer only suppresses writing a list.
DWORD DeviceCapabilities(DescriptionCache& cache, HANDLE printer, const char16_t* deviceName,
                         WORD capability, void* output, const DEVMODEW* devMode);

// The answer from settings already merged and a description at hand.
DWORD AnswerCapability(HANDLE printer, const Description& description, const JobSettings& settings,
                       WORD capability, void* output);

// The leading decimal digits of a resolution option's name as dots per inch; 0 when none.
int ResolutionOfOptionName(const std::string& name);

}  // namespace qv::ui
