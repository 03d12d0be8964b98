// DevQueryPrintEx: can these job settings be printed here?
#include "ui/query_print.h"

#include <algorithm>
#include <memory>
#include <new>

#include "common/description.h"
#include "common/job_settings.h"
#include "ui/description_cache.h"
#include "ui/entry_points.h"
#include "ui/export_guard.h"
#include "ui/strings.h"

namespace qv::ui {

// Decides whether a job's settings can be printed and, if not, hands the caller a reason text. The
// exported function passes the caller's DEVMODE here, and the lease keeps the description
// available while PrintRefusalWith checks the settings. A refusal travels as a string number until
// CopyReasonText writes its text into the caller's buffer.
std::optional<int> PrintRefusal(DescriptionCache& cache, HANDLE printer, const DEVMODEW* settings) {
  DescriptionLease description(cache, printer);
  return PrintRefusalWith(printer, description.get(), settings);
}

std::optional<int> PrintRefusalWith(HANDLE printer, const Description* description,
                                    const DEVMODEW* settings) {
  // A failed allocation gives null instead of an exception, so it can be reported as a reason of
  // its own.
  std::unique_ptr<JobSettings> merged(new (std::nothrow) JobSettings{});
  if (!merged) return kStringOutOfMemory;
  if (!description) return kStringDescriptionUnreadable;
  // The defaults are filled in first because the merge lays the caller's settings over them.
  if (!DefaultJobSettings(*merged, nullptr, *description) ||
      !MergeJobSettings(printer, *merged, settings, *description, kMergeStored)) {
    return kStringInvalidSettings;
  }
  int quality = merged->pub.dmPrintQuality;
  // The description's default resolution is accepted even when its list does not contain it.
  if (!description->resolutionListed(quality) && quality != description->defaultResolution()) {
    return kStringResolutionInvalid;
  }
  return std::nullopt;
}

DWORD CopyReasonText(std::u16string_view text, WCHAR* buffer, DWORD capacity) {
  if (buffer && capacity > 0) {
    // With capacity 4, "abcdef" is written as "abc" and a terminator, and 7 is returned.
    std::size_t units = std::min<std::size_t>(text.size(), capacity - 1);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(units), buffer);
    buffer[units] = u'\0';
  }
  return static_cast<DWORD>(text.size() + 1);
}

}  // namespace qv::ui

extern "C" BOOL DevQueryPrintEx(DEVQUERYPRINT_INFO* info) {
  return qv::ui::GuardedCall<BOOL>(FALSE, [&]() -> BOOL {
    // Without settings there is nothing to refuse, so the answer is that the job can print.
    if (!info || !info->pDevMode) return TRUE;
    auto reason = qv::ui::PrintRefusal(qv::ui::TheDescriptionCache(), info->hPrinter, info->pDevMode);
    if (!reason) return TRUE;
    // The full length is reported even when the text was cut, so the caller can tell how large a
    // buffer it needs.
    info->cchNeeded = qv::ui::CopyReasonText(qv::ui::LoadUiString(*reason), info->pszErrorStr,
                                             info->cchErrorStr);
    return FALSE;
  });
}
