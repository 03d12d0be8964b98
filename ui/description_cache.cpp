// The per-process description cache.
#include "ui/description_cache.h"

#include <limits>

#include "platform/codepage/codepage.h"
#include "platform/spooler/spooler.h"
#include "ui/printer_info.h"

namespace qv::ui {
namespace {

char16_t FoldCase(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

std::unique_ptr<Description> LoadFromFile(const std::u16string& dataFile) {
  if (dataFile.empty()) return nullptr;
  return LoadDescription(std::filesystem::path(WideToUtf8(dataFile)));
}

}  // namespace

bool SamePathIgnoringCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

void DescriptionCache::attach(HMODULE module) {
  std::lock_guard guard(lock_);
  module_ = module;
  // A repeated attach must not free a description somebody still holds.
  if (useCount_ != 0) return;
  cached_.reset();
  cachedFile_.clear();
}

void DescriptionCache::detach() {
  std::lock_guard guard(lock_);
  cached_.reset();
  cachedFile_.clear();
  useCount_ = 0;
}

const Description* DescriptionCache::acquire(HANDLE printer) {
  auto driver = ReadDriverInfo(printer, 2);
  if (!driver) return nullptr;
  return acquireFile(WideString(driver->as<DRIVER_INFO_2W>()->pDataFile));
}

const Description* DescriptionCache::acquireFile(const std::u16string& dataFile) {
  std::lock_guard guard(lock_);
  if (cached_ && SamePathIgnoringCase(cachedFile_, dataFile) &&
      useCount_ < std::numeric_limits<std::uint16_t>::max()) {
    ++useCount_;
    return cached_.get();
  }
  std::unique_ptr<Description> fresh = LoadFromFile(dataFile);
  if (!fresh) return nullptr;
  if (useCount_ == 0) {
    cached_ = std::move(fresh);
    cachedFile_ = dataFile;
    useCount_ = 1;
    return cached_.get();
  }
  return fresh.release();  // uncached: freed by release()
}

void DescriptionCache::release(const Description* description) {
  if (!description) return;
  std::lock_guard guard(lock_);
  if (description == cached_.get()) {
    if (useCount_ > 0) --useCount_;
    return;
  }
  delete description;
}

const Description* DescriptionCache::cached() const {
  std::lock_guard guard(lock_);
  return cached_.get();
}

std::uint16_t DescriptionCache::useCount() const {
  std::lock_guard guard(lock_);
  return useCount_;
}

DescriptionCache& TheDescriptionCache() {
  // Never destroyed: the detach at unload frees its contents, and the lock must outlive
  // every other static object of the process that might still call in.
  static DescriptionCache* cache = new DescriptionCache;
  return *cache;
}

}  // namespace qv::ui
