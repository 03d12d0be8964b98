// Calls into a printer's user-interface library (its driver entry's configuration file):
// printer events, DocumentProperties and DeviceCapabilities, with their single-byte forms.
#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "platform/base/lasterror.h"
#include "platform/spooler/devmode_forms.h"
#include "platform/spooler/driver_entry_points.h"
#include "platform/spooler/driver_library_path.h"
#include "platform/spooler/printer_handle.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/spooler_text.h"
#include "platform/spooler/store_transaction.h"

namespace qv::spooler {
namespace {

// Runs entry points of a printer's driver library on behalf of spooler callers. A call resolves a
// printer handle to its store record, then to the driver's configuration file, loads that file and
// looks up one function in it; failures along the way are reported through the last error. The
// single-byte functions convert their arguments, go through the wide ones and convert the answer
// back, using wide buffers of their own for settings and names. RunInitializeEvent is the path
// without a caller's handle: it registers a temporary one, sends the event and then stores default
// settings if the printer has none.
constexpr LONG kLargestDevMode = sizeof(DEVMODEW) + 0xFFFF;

// Loads the user-interface library of the handle's printer. The library stays loaded for the
// life of the process (toolkit libraries do not survive being unloaded).
void* LoadInterfaceLibrary(const PrinterHandle& handle) {
  std::optional<PrinterRecord> printer;
  auto store = OpenStoreFor(handle, &printer);
  if (!store) return nullptr;
  // Relies on OpenStoreFor having filled the printer record whenever it returns a store.
  auto driver = store->FindDriver(printer->driver);
  if (!driver) {
    SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return nullptr;
  }
  const std::optional<std::string> path = store->ResolveLibrary(driver->configFile);
  if (!path) {
    SetLastError(kLibraryOutsideInstallation);
    return nullptr;
  }
  // Repeated loads of one path yield the same library. RTLD_NOW makes unresolved functions fail
  // here rather than in the middle of a driver call, and RTLD_LOCAL keeps one driver's symbols
  // from satisfying another's.
  void* library = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) SetLastError(ERROR_MOD_NOT_FOUND);
  return library;
}

template <typename Fn>
Fn LookUp(void* library, const char* name) {
  // A null library passes straight through as a null function, so callers need only one test and
  // the error set by the failed load is not replaced.
  void* symbol = library ? dlsym(library, name) : nullptr;
  if (library && symbol == nullptr) SetLastError(ERROR_PROC_NOT_FOUND);
  return reinterpret_cast<Fn>(symbol);
}

// A handle for the spooler's own use, outside any caller's handles.
struct OwnHandle {
  // Registration yields a key that the driver can hand back to spooler functions, while object
  // gives this code the same handle without a lookup.
  explicit OwnHandle(const std::string& storeDirectory, const std::string& printerName,
                     DWORD access) {
    auto handle = std::make_shared<PrinterHandle>();
    handle->storeDirectory = storeDirectory;
    handle->printerName = printerName;
    handle->access = access;
    object = handle;
    key = RegisterHandle(std::move(handle));
  }
  ~OwnHandle() { ClosePrinter(key); }
  // A copy would close the same key a second time.
  OwnHandle(const OwnHandle&) = delete;
  OwnHandle& operator=(const OwnHandle&) = delete;
  std::shared_ptr<PrinterHandle> object;
  HANDLE key;
};

// Fetches the driver's default job settings for a printer that has none stored.
void StoreDefaultDevMode(void* library, const std::string& storeDirectory,
                         const std::string& printerName) {
  auto documentProperties =
      LookUp<DrvDocumentPropertiesFn>(library, kDrvDocumentPropertiesName);
  if (documentProperties == nullptr) return;
  OwnHandle handle(storeDirectory, printerName, PRINTER_ALL_ACCESS);
  std::u16string name = WideFromUtf8(printerName);
  // Mode 0 asks only for the size. Both driver calls happen before the write transaction opens, so
  // driver code does not run while it is held.
  const LONG size = documentProperties(nullptr, handle.key, name.data(), nullptr, nullptr, 0);
  // The lower bound also rejects negative error results, and the upper one is a full public part
  // plus the largest 16-bit dmDriverExtra.
  if (size < static_cast<LONG>(kMinDevModeWSize) || size > kLargestDevMode) return;
  std::vector<BYTE> buffer(static_cast<std::size_t>(size), 0);
  if (documentProperties(nullptr, handle.key, name.data(),
                         reinterpret_cast<DEVMODEW*>(buffer.data()), nullptr, DM_OUT_BUFFER) < 0)
    return;
  // The driver may report more than it fills in; the stored settings are trimmed to dmSize +
  // dmDriverExtra, and sizes that do not fit the buffer are dropped.
  const std::size_t total = DevModeWTotal(buffer.data(), buffer.size());
  if (total == 0) return;
  buffer.resize(total);
  // Looked at and stored in one transaction: settings another process stored meanwhile stay.
  StoreTransaction transaction(StoreTransaction::Kind::Write, storeDirectory);
  auto store = Store::Open(storeDirectory);
  if (!store) return;
  auto printer = store->FindPrinter(printerName);
  // The printer may have been deleted while the driver was running, so a missing record is a
  // normal way out.
  if (!printer || printer->devMode) return;
  printer->devMode = std::move(buffer);
  if (store->UpdatePrinter(*printer) == ERROR_SUCCESS) transaction.Commit();
}

// Opens a printer by its wide name for a call that names the device instead of a handle.
HANDLE OpenForCall(LPCWSTR device) {
  // The caller has to close the returned handle; null means the open failed.
  HANDLE printer = nullptr;
  if (!OpenPrinterW(device, &printer, nullptr)) return nullptr;
  return printer;
}

// Output cell width of capabilities that return names, in characters; 0 for the others.
std::size_t NameCellOf(WORD capability) {
  // The same number counts UTF-16 units in the wide table and bytes in the single-byte one, so
  // entry i starts at i * cell in both.
  switch (capability) {
    case DC_PAPERNAMES:
    case DC_FILEDEPENDENCIES:
      return 64;
    case DC_BINNAMES:
      return 24;
    default:
      return 0;
  }
}

// Gates RunInitializeEvent only; the document and capability calls do not look at it.
std::atomic<bool> g_eventsEnabled{true};
std::atomic<void (*)()> g_capabilityAnswered{nullptr};

}  // namespace

// Passing null removes the hook. It runs at the end of DeviceCapabilitiesW, after the snapshot and
// the handle are gone, and also when the answer was a failure.
void SetCapabilityAnsweredHookForTest(void (*hook)()) { g_capabilityAnswered = hook; }

void SetPrinterEventsEnabled(bool enabled) { g_eventsEnabled = enabled; }
bool PrinterEventsEnabled() { return g_eventsEnabled; }

void RunInitializeEvent(const std::string& storeDirectory, const std::string& printerName) {
  if (!g_eventsEnabled) return;
  const DWORD savedError = GetLastError();
  OwnHandle probe(storeDirectory, printerName, PRINTER_ACCESS_USE);
  void* library = LoadInterfaceLibrary(*probe.object);
  if (library != nullptr) {
    if (auto event = LookUp<DrvPrinterEventFn>(library, kDrvPrinterEventName)) {
      std::u16string name = WideFromUtf8(printerName);
      event(name.data(), PRINTER_EVENT_INITIALIZE, 0, 0);
    }
    // Runs after the event, so the driver has had its chance to initialize the printer, and also
    // when the library exports no event function.
    StoreDefaultDevMode(library, storeDirectory, printerName);
  }
  SetLastError(savedError);  // an absent library is no failure of the caller
}

}  // namespace qv::spooler

using namespace qv::spooler;

extern "C" LONG DocumentPropertiesW(HWND window, HANDLE printer, LPWSTR deviceName,
                                    DEVMODEW* output, DEVMODEW* input, DWORD mode) {
  HANDLE own = nullptr;
  // Without a handle the device name selects the printer, and the handle opened here must be
  // closed below. With a handle the name may be null, and the handle's own printer name is used.
  if (printer == nullptr) {
    own = OpenForCall(deviceName);
    if (own == nullptr) return -1;
    printer = own;
  }
  LONG result = -1;
  if (auto handle = LookUpHandle(printer)) {
    void* library = LoadInterfaceLibrary(*handle);
    if (auto fn = LookUp<DrvDocumentPropertiesFn>(library, kDrvDocumentPropertiesName)) {
      std::u16string name = deviceName ? std::u16string(deviceName)
                                       : WideFromUtf8(handle->printerName);
      result = fn(window, printer, name.data(), output, input, mode);
    }
  }
  if (own) {
    // Closing may change the last error, which should still describe the driver call.
    const DWORD error = GetLastError();
    ClosePrinter(own);
    SetLastError(error);
  }
  return result;
}

extern "C" LONG DocumentPropertiesA(HWND window, HANDLE printer, LPSTR deviceName,
                                    DEVMODEA* output, DEVMODEA* input, DWORD mode) {
  std::u16string name = qv::AnsiToWide(deviceName ? deviceName : "");
  LPWSTR wideName = deviceName ? name.data() : nullptr;
  std::optional<std::vector<BYTE>> wideInput;
  // Input settings count only when DM_IN_BUFFER is set; otherwise the pointer is ignored and its
  // contents are never checked.
  if (input != nullptr && (mode & DM_IN_BUFFER) != 0) {
    wideInput = WideFromDevModeA(input);
    if (!wideInput) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return -1;
    }
  }
  auto* inputW = wideInput ? reinterpret_cast<DEVMODEW*>(wideInput->data()) : nullptr;
  const bool wantsOutput = output != nullptr && (mode & DM_OUT_BUFFER) != 0;
  if (mode == 0 || !wantsOutput) {
    const LONG result = DocumentPropertiesW(window, printer, wideName, nullptr, inputW, mode);
    // Only mode 0 returns a byte count; other modes return a status that must not be reduced. A
    // full public part with 1000 private bytes gives 1220 wide and 1220 - 64 = 1156 here.
    if (mode != 0 || result < 0) return result;
    // The size of the single-byte form: the same settings with single-byte names.
    return result >= static_cast<LONG>(sizeof(DEVMODEW))
               ? result - static_cast<LONG>(kDevModeNameGrowth)
               : result;
  }
  // The wide settings are larger than the caller's single-byte buffer has to be, so the driver
  // writes into a local buffer sized by this query.
  const LONG wideSize = DocumentPropertiesW(window, printer, wideName, nullptr, nullptr, 0);
  if (wideSize < static_cast<LONG>(kMinDevModeWSize) || wideSize > kLargestDevMode) {
    // A negative result already carries the error of the failed call, so only an out-of-range size
    // sets one here.
    if (wideSize >= 0) SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  std::vector<BYTE> wideOutput(static_cast<std::size_t>(wideSize), 0);
  const LONG result = DocumentPropertiesW(
      window, printer, wideName, reinterpret_cast<DEVMODEW*>(wideOutput.data()), inputW, mode);
  if (result < 0) return result;
  auto ansi = AnsiFromDevModeW(wideOutput.data(), wideOutput.size());
  if (!ansi) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // There is no length parameter for output: it must have room for the whole converted settings,
  // private part included.
  std::memcpy(output, ansi->data(), ansi->size());
  return result;
}

extern "C" int DeviceCapabilitiesW(LPCWSTR device, LPCWSTR /*port*/, WORD capability,
                                   LPWSTR output, const DEVMODEW* devMode) {
  HANDLE printer = OpenForCall(device);
  if (printer == nullptr) return -1;
  int result = -1;
  if (auto handle = LookUpHandle(printer)) {
    void* library = LoadInterfaceLibrary(*handle);
    if (auto fn = LookUp<DrvDeviceCapabilitiesFn>(library, kDrvDeviceCapabilitiesName)) {
      std::u16string name(device);
      std::optional<std::vector<BYTE>> settings;
      // The driver takes a non-const pointer, so it works on a copy and the caller's settings stay
      // unchanged.
      if (devMode) settings = CopyDevModeW(devMode);
      if (devMode && !settings) {
        SetLastError(ERROR_INVALID_PARAMETER);
      } else {
        auto* settingsW = settings ? reinterpret_cast<DEVMODEW*>(settings->data()) : nullptr;
        // The driver may read the store more than once for one answer (a count, then names).
        StoreTransaction snapshot(StoreTransaction::Kind::Snapshot, handle->storeDirectory);
        result = static_cast<int>(fn(printer, name.data(), capability, output, settingsW));
      }
    }
  }
  const DWORD error = GetLastError();
  ClosePrinter(printer);
  // Loaded once, so the pointer tested is the pointer called even if another thread changes the
  // hook.
  if (void (*hook)() = g_capabilityAnswered.load()) hook();
  SetLastError(error);
  return result;
}

extern "C" int DeviceCapabilitiesA(LPCSTR device, LPCSTR port, WORD capability, LPSTR output,
                                   const DEVMODEA* devMode) {
  if (device == nullptr) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return -1;
  }
  const std::u16string name = qv::AnsiToWide(device);
  const std::u16string portW = qv::AnsiToWide(port ? port : "");
  std::optional<std::vector<BYTE>> settings;
  if (devMode) {
    settings = WideFromDevModeA(devMode);
    if (!settings) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return -1;
    }
  }
  const auto* settingsW = settings ? reinterpret_cast<const DEVMODEW*>(settings->data()) : nullptr;
  // A missing port stays null instead of turning into an empty string.
  LPCWSTR portArg = port ? portW.c_str() : nullptr;
  const std::size_t cell = NameCellOf(capability);
  // Answers without names need no text conversion, so the driver writes straight into the caller's
  // buffer; with a null output only the count is wanted. DC_SIZE still needs adjusting, for
  // instance from 220 to 156.
  if (cell == 0 || output == nullptr) {
    const int result = DeviceCapabilitiesW(name.c_str(), portArg, capability,
                                           reinterpret_cast<LPWSTR>(output), settingsW);
    if (capability == DC_SIZE && result >= static_cast<int>(sizeof(DEVMODEW)))
      return result - static_cast<int>(kDevModeNameGrowth);
    return result;
  }
  // Count and names from one snapshot: names written for a table grown in between would
  // overrun the buffer made for the count.
  StoreTransaction snapshot(StoreTransaction::Kind::Snapshot);
  const int count = DeviceCapabilitiesW(name.c_str(), portArg, capability, nullptr, settingsW);
  if (count <= 0) return count;
  // Three paper names need 3 * 64 = 192 units here and 192 bytes in the caller's buffer.
  std::vector<WCHAR> names(static_cast<std::size_t>(count) * cell, 0);
  const int result =
      DeviceCapabilitiesW(name.c_str(), portArg, capability, names.data(), settingsW);
  if (result <= 0) return result;
  // The second answer may be smaller than the first; the minimum also keeps the loop within the
  // cells allocated.
  const int converted = std::min(result, count);
  for (int i = 0; i < converted; ++i) {
    const WCHAR* source = names.data() + static_cast<std::size_t>(i) * cell;
    char* target = output + static_cast<std::size_t>(i) * cell;
    std::memset(target, 0, cell);
    // The length is limited to the cell because a name that fills it has no terminating NUL.
    const std::size_t length = qv::WideLength(source, cell);
    if (length == 0) continue;
    // On overflow the whole characters that fit in the cell are kept.
    WideCharToMultiByte(CP_ACP, 0, source, static_cast<int>(length), target,
                        static_cast<int>(cell), nullptr, nullptr);
  }
  // A name cut to fit its cell leaves a conversion error behind although the call as a whole
  // succeeded.
  SetLastError(ERROR_SUCCESS);
  return converted;
}
