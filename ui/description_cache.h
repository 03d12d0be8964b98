// The per-process cache of one printer description with its use count, behind one
// re-entrant lock, and the module handle the library was attached with.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "common/description.h"
#include "platform/base/wintypes.h"

namespace qv::ui {

class DescriptionCache {
 public:
  // Process attach: keeps the module handle and clears the cache (unless it is in use).
  void attach(HMODULE module);
  // Process detach: frees the cached description and clears the use count.
  void detach();
  HMODULE module() const { return module_; }

  // The printer's description (the data file of its driver): the cached one when it is the
  // same file (one more use), else loaded; a loaded one replaces the cached one only while
  // nobody uses it, otherwise it is handed out uncached. Null without a description.
  const Description* acquire(HANDLE printer);
  // The same for a data file path already known.
  const Description* acquireFile(const std::u16string& dataFile);
  // The cached description loses one use; any other one is freed.
  void release(const Description* description);

  // The re-entrant lock, for callers that hold it across an acquire and a release.
  std::recursive_mutex& lock() { return lock_; }

  // For tests: the cached description and its use count.
  const Description* cached() const;
  std::uint16_t useCount() const;

 private:
  mutable std::recursive_mutex lock_;
  std::unique_ptr<Description> cached_;
  std::u16string cachedFile_;
  std::uint16_t useCount_ = 0;
  HMODULE module_ = nullptr;
};

// The library's one cache.
DescriptionCache& TheDescriptionCache();

// One use of a description from the cache, released at the end of its scope.
class DescriptionLease {
 public:
  DescriptionLease(DescriptionCache& cache, HANDLE printer)
      : cache_(cache), description_(cache.acquire(printer)) {}
  ~DescriptionLease() {
    if (description_) cache_.release(description_);
  }
  DescriptionLease(const DescriptionLease&) = delete;
  DescriptionLease& operator=(const DescriptionLease&) = delete;

  const Description* get() const { return description_; }
  explicit operator bool() const { return description_ != nullptr; }
  const Description& operator*() const { return *description_; }
  const Description* operator->() const { return description_; }

 private:
  DescriptionCache& cache_;
  const Description* description_;
};

// Case-insensitive comparison of two paths (ASCII letters fold).
bool SamePathIgnoringCase(const std::u16string& a, const std::u16string& b);

}  // namespace qv::ui
