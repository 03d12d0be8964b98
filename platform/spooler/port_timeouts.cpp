// Port timeouts of a job: the process-wide setting and the printer's stored value.
#include "platform/spooler/port_timeouts.h"

#include <atomic>
#include <cstring>

#include "platform/spooler/spooler.h"
#include "platform/spooler/spooler_text.h"

namespace qv::spooler {
namespace {

std::atomic<int> g_processTimeout{0};

}  // namespace

void SetPortTimeout(int seconds) { g_processTimeout = seconds > 0 && seconds <= kLongestPortTimeout ? seconds : 0; }

int StoredPortTimeout(const std::optional<StoredValue>& value) {
  if (!value || value->type != REG_DWORD || value->data.size() != sizeof(DWORD)) return 0;
  DWORD seconds = 0;
  std::memcpy(&seconds, value->data.data(), sizeof seconds);  // little-endian, as every stored value
  return seconds >= 1 && seconds <= static_cast<DWORD>(kLongestPortTimeout) ? static_cast<int>(seconds) : 0;
}

PortTimeouts PortTimeoutsOf(Store& store, const std::string& printerName) {
  int seconds = g_processTimeout;
  if (seconds == 0) seconds = StoredPortTimeout(store.GetValue(printerName, Utf8FromWide(kPortTimeoutValue)));
  if (seconds == 0) return {};
  return {seconds, seconds};
}

}  // namespace qv::spooler
