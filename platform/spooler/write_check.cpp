// Recording what the spooler's writes meant to store, and reading it back.
#include "platform/spooler/write_check.h"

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

void NoteIntendedWrite(const std::string& storeDirectory, const std::string& printer, StoredKind kind,
                       const std::string& valueName, const std::vector<unsigned char>& bytes) {
  if (t_active == nullptr) return;
  WriteCheck::Intended write{storeDirectory, printer, kind, valueName, bytes};
  for (auto& earlier : t_active->intended_)
    if (SameTarget(earlier, write)) {
      earlier.bytes = bytes;  // only the last write of a target counts
      return;
    }
  t_active->intended_.push_back(std::move(write));
}

void NoteStoreFailure(DWORD reason) {
  if (t_active != nullptr && t_active->failure_ == ERROR_SUCCESS) t_active->failure_ = reason;
}

WriteCheck::WriteCheck() : outer_(t_active) { t_active = this; }

WriteCheck::~WriteCheck() { t_active = outer_; }

DWORD WriteCheck::Verify() const {
  if (failure_ != ERROR_SUCCESS) return failure_;
  for (const Intended& write : intended_) {
    auto store = Store::Open(write.storeDirectory);
    if (!store) {
      const DWORD error = GetLastError();
      return IsStoreFailure(error) ? error : ERROR_WRITE_FAULT;
    }
    if (StoredNow(*store, write) != write.bytes) return ERROR_WRITE_FAULT;
  }
  return ERROR_SUCCESS;
}

}  // namespace qv::spooler
