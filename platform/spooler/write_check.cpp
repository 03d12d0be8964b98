// Recording what the spooler's writes meant to store, and reading it back.
#include "platform/spooler/write_check.h"

#include <algorithm>

#include "platform/base/lasterror.h"
#include "platform/spooler/store.h"
#include "platform/spooler/store_failure.h"

namespace qv::spooler {
namespace {

thread_local WriteCheck* t_active = nullptr;

bool SameTarget(const WriteCheck::Intended& a, const WriteCheck::Intended& b) {
  return a.storeDirectory == b.storeDirectory && a.printer == b.printer && a.kind == b.kind &&
         a.valueName == b.valueName;
}

// What the store holds now for the write's target; nullopt when it holds nothing there.
std::optional<std::vector<unsigned char>> StoredNow(Store& store, const WriteCheck::Intended& write) {
  if (write.kind == StoredKind::Value) {
    auto value = store.GetValue(write.printer, write.valueName);
    if (!value) return std::nullopt;
    return value->data;
  }
  auto printer = store.FindPrinter(write.printer);
  if (!printer) return std::nullopt;
  if (write.kind == StoredKind::Port) return std::vector<unsigned char>(printer->port.begin(), printer->port.end());
  return printer->devMode;
}

}  // namespace

// Every active check hears of every write: an outer one covers what the inner ones saw.
void NoteIntendedWrite(const std::string& storeDirectory, const std::string& printer, StoredKind kind,
                       const std::string& valueName, const std::vector<unsigned char>& bytes) {
  const WriteCheck::Intended write{storeDirectory, printer, kind, valueName, bytes};
  for (WriteCheck* check = t_active; check != nullptr; check = check->outer_) {
    auto earlier = std::find_if(check->intended_.begin(), check->intended_.end(),
                                [&](const WriteCheck::Intended& seen) { return SameTarget(seen, write); });
    if (earlier != check->intended_.end())
      earlier->bytes = bytes;  // only the last write of a target counts
    else
      check->intended_.push_back(write);
  }
}

void NoteStoreFailure(DWORD reason) {
  for (WriteCheck* check = t_active; check != nullptr; check = check->outer_)
    if (check->failure_ == ERROR_SUCCESS) check->failure_ = reason;
}

WriteCheck::WriteCheck() : outer_(t_active) { t_active = this; }

WriteCheck::~WriteCheck() { t_active = outer_; }

DWORD WriteCheck::Verify() const {
  // A store that failed a write is why what it holds differs; a later rewrite that took counts.
  const DWORD mismatch = failure_ != ERROR_SUCCESS ? failure_ : ERROR_WRITE_FAULT;
  if (intended_.empty()) return failure_;
  for (const Intended& write : intended_) {
    auto store = Store::Open(write.storeDirectory);
    if (!store) {
      const DWORD error = GetLastError();
      return IsStoreFailure(error) ? error : mismatch;
    }
    if (StoredNow(*store, write) != write.bytes) return mismatch;
  }
  return ERROR_SUCCESS;
}

}  // namespace qv::spooler
