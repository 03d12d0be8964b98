// Driver entries of printers (levels 1, 2, 3) and the driver directory.
#include <cstring>
#include <vector>

#include "platform/base/lasterror.h"
#include "platform/spooler/buffer_packer.h"
#include "platform/spooler/driver_library_path.h"
#include "platform/spooler/printer_handle.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/spooler_text.h"

namespace qv::spooler {
namespace {

// Answers driver queries by packing store data into a caller's buffer. GetPrinterDriverW goes from
// handle to printer record to driver record, turns the names in that record into resolved wide
// paths, and then packs the structure for the requested level. GetPrinterDriverDirectoryW needs no
// handle and copies a single string. Both report the needed size before they check the buffer, so
// a caller can ask with a null buffer, allocate, and call again. Failures return FALSE.
bool EnvironmentMatches(LPCWSTR environment) {
  // A null or empty environment means the caller has no preference, so it matches; the null test
  // must come before the dereference.
  return environment == nullptr || *environment == 0 ||
         Utf8FromWide(environment) == kEnvironment;
}

// Resolved paths of every file the driver entry names.
struct DriverFiles {
  std::u16string name, environment, driverPath, dataFile, configFile, helpFile, defaultDataType;
  std::u16string dependentFiles;  // NUL-separated, ending with an empty name
  DWORD version = 3;
};

// A library's path as reported; empty for none. False for a library that is not loaded from
// where the record names it (outside the installation's library folder).
bool ResolveLibraryInto(const Store& store, const std::string& name, std::u16string* path) {
  // An empty name is success and leaves path untouched, so the field stays empty as DriverFiles
  // created it.
  if (name.empty()) return true;
  const std::optional<std::string> resolved = store.ResolveLibrary(name);
  if (!resolved) return false;
  *path = WideFromUtf8(*resolved);
  return true;
}

// Nullopt when the entry names a library outside the installation's library folder.
std::optional<DriverFiles> Resolve(const Store& store, const DriverRecord& driver) {
  DriverFiles files;
  files.name = WideFromUtf8(driver.name);
  files.environment = WideFromUtf8(driver.environment);
  // Only the two libraries can make the whole entry fail; the data, help and other dependent files
  // go through ResolveDriverFile, which has no failure branch here.
  if (!ResolveLibraryInto(store, driver.driverFile, &files.driverPath) ||
      !ResolveLibraryInto(store, driver.configFile, &files.configFile))
    return std::nullopt;
  files.dataFile = WideFromUtf8(store.ResolveDriverFile(driver.dataFile));
  files.helpFile = WideFromUtf8(store.ResolveDriverFile(driver.helpFile));
  files.defaultDataType = WideFromUtf8(driver.defaultDataType);
  files.version = driver.version;
  // Each name is followed by a NUL, so two files a and b give a NUL b NUL, and the NUL added when
  // packing closes the list.
  for (const auto& dependent : driver.dependentFiles) {
    const bool library = dependent == driver.driverFile || dependent == driver.configFile;
    // A dependent that repeats the driver or configuration library must be resolved as a library,
    // so that the list shows the same path as pDriverPath or pConfigFile. The result needs no
    // check, because the same name already resolved above.
    if (library) {
      std::u16string path;
      ResolveLibraryInto(store, dependent, &path);
      files.dependentFiles += path;
    } else {
      files.dependentFiles += WideFromUtf8(store.ResolveDriverFile(dependent));
    }
    files.dependentFiles.push_back(u'\0');
  }
  return files;
}

// Runs fill twice with the same steps: first against a packer without a buffer to learn the size,
// then against the real one. fill must therefore add the same data both times and assign every
// pointer again, since those from the first pass do not point into the caller's buffer.
template <typename Info, typename Fill>
BOOL Pack(BYTE* buffer, DWORD size, DWORD* needed, Fill fill) {
  Info info{};
  BufferPacker measure(nullptr, 0, sizeof(Info));
  fill(measure, info);
  if (needed) *needed = static_cast<DWORD>(measure.needed());
  if (buffer == nullptr || size < measure.needed()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  BufferPacker write(buffer, size, sizeof(Info));
  fill(write, info);
  // The fixed part is built in a local and copied last, so the caller's byte buffer is never
  // written through an Info pointer.
  std::memcpy(buffer, &info, sizeof info);
  return TRUE;
}

}  // namespace
}  // namespace qv::spooler

using namespace qv::spooler;

extern "C" BOOL GetPrinterDriverW(HANDLE printer, LPWSTR environment, DWORD level, BYTE* buffer,
                                  DWORD size, DWORD* needed) {
  auto handle = LookUpHandle(printer);
  if (!handle) return FALSE;
  if (level < 1 || level > 3) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  std::optional<PrinterRecord> record;
  auto store = OpenStoreFor(*handle, &record);
  if (!store) return FALSE;
  auto driver = store->FindDriver(record->driver);
  // A missing driver and a foreign environment give the same error here, unlike the directory call
  // below, which reports ERROR_INVALID_ENVIRONMENT.
  if (!driver || !EnvironmentMatches(environment)) {
    SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return FALSE;
  }
  const std::optional<DriverFiles> resolved = Resolve(*store, *driver);
  if (!resolved) {
    SetLastError(kLibraryOutsideInstallation);
    return FALSE;
  }
  const DriverFiles& files = *resolved;
  switch (level) {
    case 1:
      return Pack<DRIVER_INFO_1W>(buffer, size, needed, [&](BufferPacker& p, DRIVER_INFO_1W& i) {
        i.pName = p.AddWide(files.name);
      });
    case 2:
      return Pack<DRIVER_INFO_2W>(buffer, size, needed, [&](BufferPacker& p, DRIVER_INFO_2W& i) {
        i.cVersion = files.version;
        i.pName = p.AddWide(files.name);
        i.pEnvironment = p.AddWide(files.environment);
        i.pDriverPath = p.AddWide(files.driverPath);
        i.pDataFile = p.AddWide(files.dataFile);
        i.pConfigFile = p.AddWide(files.configFile);
      });
    // Level 3, the only value left after the range check above.
    default:
      return Pack<DRIVER_INFO_3W>(buffer, size, needed, [&](BufferPacker& p, DRIVER_INFO_3W& i) {
        i.cVersion = files.version;
        i.pName = p.AddWide(files.name);
        i.pEnvironment = p.AddWide(files.environment);
        i.pDriverPath = p.AddWide(files.driverPath);
        i.pDataFile = p.AddWide(files.dataFile);
        i.pConfigFile = p.AddWide(files.configFile);
        i.pHelpFile = p.AddWide(files.helpFile);
        // The list's own terminator (an empty name) comes from AddWide's NUL.
        i.pDependentFiles = p.AddWide(files.dependentFiles);
        i.pMonitorName = nullptr;
        i.pDefaultDataType = p.AddWide(files.defaultDataType);
      });
  }
}

extern "C" BOOL GetPrinterDriverDirectoryW(LPWSTR /*server*/, LPWSTR environment, DWORD level,
                                           BYTE* buffer, DWORD size, DWORD* needed) {
  if (level != 1) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  if (!EnvironmentMatches(environment)) {
    SetLastError(ERROR_INVALID_ENVIRONMENT);
    return FALSE;
  }
  auto store = Store::Open(StoreDirectory());
  if (!store) return FALSE;
  const std::u16string directory = WideFromUtf8(store->DriverDirectory());
  // The size is in bytes and includes the terminator: 10 characters need (10 + 1) * 2 = 22 bytes
  // with a two-byte WCHAR.
  const DWORD bytes = static_cast<DWORD>((directory.size() + 1) * sizeof(WCHAR));
  if (needed) *needed = bytes;
  if (buffer == nullptr || size < bytes) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, directory.c_str(), bytes);
  return TRUE;
}
