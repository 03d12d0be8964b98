// The check that what a command meant to store is what the store holds now, for callers (the
// paper table store among them) that do not look at their write results.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace qv::spooler {

enum class StoredKind { Value, DevMode, Port };

// Tell this thread's active WriteCheck what a write meant to store, or why a write failed;
// without one they do nothing.
void NoteIntendedWrite(const std::string& storeDirectory, const std::string& printer, StoredKind kind,
                       const std::string& valueName, const std::vector<unsigned char>& bytes);
void NoteStoreFailure(DWORD reason);

// While alive, records the printer values, default job settings and ports written through the
// spooler on this thread (checks may nest: each sees every write made while it is alive).
// Verify() reads each back: ERROR_SUCCESS when the store holds the last bytes written for every
// one; otherwise the reason the store gave for a failed write or open (store_failure.h), else
// ERROR_WRITE_FAULT (the store kept something else). Without writes: the reason of a failed
// store open, if any.
class WriteCheck {
 public:
  WriteCheck();
  ~WriteCheck();
  WriteCheck(const WriteCheck&) = delete;
  WriteCheck& operator=(const WriteCheck&) = delete;

  DWORD Verify() const;

  struct Intended {
    std::string storeDirectory, printer;
    StoredKind kind;
    std::string valueName;
    std::vector<unsigned char> bytes;
  };

 private:
  friend void NoteIntendedWrite(const std::string&, const std::string&, StoredKind, const std::string&,
                                const std::vector<unsigned char>&);
  friend void NoteStoreFailure(DWORD);

  WriteCheck* outer_;
  std::vector<Intended> intended_;
  DWORD failure_ = ERROR_SUCCESS;
};

}  // namespace qv::spooler
