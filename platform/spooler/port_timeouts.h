// How long jobs may wait for a printer's network port: this process's setting, else the
// printer's stored value, else the defaults.
#pragma once

#include <optional>
#include <string>

#include "platform/spooler/port.h"
#include "platform/spooler/store.h"

namespace qv::spooler {

// The seconds a stored kPortTimeoutValue gives: 0 (the defaults) for none, for 0 and for a value
// that is not a REG_DWORD of 1 … kLongestPortTimeout.
int StoredPortTimeout(const std::optional<StoredValue>& value);

// The timeouts of the printer's jobs: SetPortTimeout's seconds for both limits when set, else the
// printer's stored seconds for both, else PortTimeouts' defaults.
PortTimeouts PortTimeoutsOf(Store& store, const std::string& printerName);

}  // namespace qv::spooler
