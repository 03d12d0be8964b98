// Runs an entry point's body so that no exception leaves the library: any exception becomes
// the entry point's failure result.
#pragma once

#include <new>

#include "platform/base/lasterror.h"

namespace qv::ui {

template <typename Result, typename Body>
Result GuardedCall(Result failure, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  } catch (...) {
    SetLastError(ERROR_INVALID_PARAMETER);
  }
  return failure;
}

}  // namespace qv::ui
