// A SQLite VFS over the default one whose files refuse every write with SQLITE_FULL, the
// result the default VFS gives when the disk is full.
#include "platform/spooler/full_disk_vfs.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace qv::spooler {
namespace {

// Forwards file calls to the default VFS's own file object, except writes, which are answered here
// without reaching it. FullDiskVfsName registers, once, a copy of the default VFS with its own
// name, file size and Open. For a connection opened with that name, SQLite calls Open, which
// places the real file behind the wrapper and gives the wrapper kMethods; each forwarder then
// finds the real file through Real.
constexpr char kVfsName[] = "qv620-full-disk";

// The default VFS's file follows this header in the same allocation.
struct FullFile {
  // Must stay the first member: SQLite passes a pointer to it, and Real casts that back to
  // FullFile.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<FullFile*>(file)->real; }

int Close(sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); }
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
// The real file is not touched, so what it held before stays readable.
int Write(sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_FULL; }
int Truncate(sqlite3_file* file, sqlite3_int64 size) { return Real(file)->pMethods->xTruncate(Real(file), size); }
int Sync(sqlite3_file* file, int flags) { return Real(file)->pMethods->xSync(Real(file), flags); }
int FileSize(sqlite3_file* file, sqlite3_int64* size) { return Real(file)->pMethods->xFileSize(Real(file), size); }
int Lock(sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
int Unlock(sqlite3_file* file, int level) { return Real(file)->pMethods->xUnlock(Real(file), level); }
int CheckReservedLock(sqlite3_file* file, int* out) {
  return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) { return Real(file)->pMethods->xFileControl(Real(file), op, arg); }
int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file* file) { return Real(file)->pMethods->xDeviceCharacteristics(Real(file)); }
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
  return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
  return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
int ShmUnmap(sqlite3_file* file, int deleteFlag) { return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag); }

// Version 2: no memory-mapped reads, so that every page goes through Read.
constexpr sqlite3_io_methods kMethods = {2,        Close,       Read,       Write,     Truncate,
                                         Sync,     FileSize,    Lock,       Unlock,    CheckReservedLock,
                                         FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock,
                                         ShmBarrier, ShmUnmap, nullptr, nullptr};

sqlite3_vfs g_vfs;
// Set before the VFS is registered, so Open can rely on it.
sqlite3_vfs* g_default = nullptr;

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* full = reinterpret_cast<FullFile*>(file);
  // The first byte after the header; szOsFile counts both parts, so SQLite's block has room for
  // the real file.
  full->real = reinterpret_cast<sqlite3_file*>(full + 1);
  const int result = g_default->xOpen(g_default, name, full->real, flags, outFlags);
  // Without methods SQLite calls nothing on the file, not even Close.
  full->base.pMethods = full->real->pMethods != nullptr ? &kMethods : nullptr;
  return result;
}

}  // namespace

// Only the exact text "1" counts: unset, empty, "0" or "true" all give false.
bool TestStoreFull() {
  const char* value = std::getenv("QV620_TEST_STORE_FULL");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

const char* FullDiskVfsName() {
  // A failure is kept too: later calls return null without another try.
  static std::once_flag once;
  static bool registered = false;
  std::call_once(once, [] {
    g_default = sqlite3_vfs_find(nullptr);
    if (g_default == nullptr) return;
    // The copy keeps the default's other entries, such as deleting files and checking access, so
    // only opening differs.
    g_vfs = *g_default;
    g_vfs.zName = kVfsName;
    // With 8-byte pointers the header is 16 bytes, so a default size of 120 would give 136.
    g_vfs.szOsFile = static_cast<int>(sizeof(FullFile)) + g_default->szOsFile;
    g_vfs.xOpen = Open;
    g_vfs.pNext = nullptr;
    // The 0 keeps the default VFS as it is: only connections naming this one get failing writes.
    registered = sqlite3_vfs_register(&g_vfs, 0) == SQLITE_OK;
  });
  return registered ? kVfsName : nullptr;
}

}  // namespace qv::spooler
