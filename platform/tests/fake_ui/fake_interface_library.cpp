// A stand-in user-interface library for the spooler tests: records each call in the file named
// by QV620_FAKE_UI_LOG and answers with fixed settings and names.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/devmode.h"
#include "platform/codepage/codepage.h"
#include "platform/spooler/driver_entry_points.h"
#include "platform/spooler/spooler.h"

namespace {

// Implements the three driver entry points the spooler looks up, with answers fixed enough for
// tests to compare byte by byte. Each entry point adds one line to the log, which is opened for
// appending and closed again per call, so a test can read or delete the file between calls.
// Without the log variable nothing is recorded, but the answers stay the same.
void Log(const std::string& line) {
  const char* path = std::getenv("QV620_FAKE_UI_LOG");
  if (path == nullptr) return;
  if (FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
}

std::string Utf8(const WCHAR* text) { return text ? qv::WideToUtf8(text) : "(null)"; }

// Writes each name into a zero-filled cell of the given number of wide characters. A null output
// means the caller only wants the count. Names must be shorter than the cell: the copy is not
// limited, and a full cell would have no terminator.
void PutNames(void* output, std::size_t cell, std::initializer_list<std::u16string_view> names) {
  if (output == nullptr) return;
  auto* cells = static_cast<WCHAR*>(output);
  for (auto name : names) {
    std::memset(cells, 0, cell * sizeof(WCHAR));
    std::memcpy(cells, name.data(), name.size() * sizeof(WCHAR));
    cells += cell;
  }
}

// The driver tests expect this size in dmDriverExtra and after the public part, so change them
// together.
constexpr WORD kPrivateSize = 8;

}  // namespace

extern "C" BOOL DrvPrinterEvent(LPWSTR printerName, int event, DWORD /*flags*/, LPARAM /*param*/) {
  // Like the real handler, open the printer by name and write to it: the store must be usable.
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  const BOOL opened = OpenPrinterW(printerName, &printer, &defaults);
  if (opened) {
    const DWORD one = 1;
    SetPrinterDataW(printer, u"Initialized", REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
    ClosePrinter(printer);
  }
  // Logged after the write, and a failed open is only recorded: the event still reports success.
  Log("event " + Utf8(printerName) + " " + std::to_string(event) + (opened ? " opened" : " closed"));
  return TRUE;
}

extern "C" LONG DrvDocumentProperties(HWND /*window*/, HANDLE /*printer*/, LPWSTR deviceName,
                                      DEVMODEW* output, DEVMODEW* input, DWORD mode) {
  Log("documentproperties " + Utf8(deviceName) + " " + std::to_string(mode) +
      (input ? " input orientation " + std::to_string(input->dmOrientation) : ""));
  // The size query comes before any use of output, which may be null here: 220 + 8 = 228 bytes.
  if (mode == 0) return sizeof(DEVMODEW) + kPrivateSize;
  if (output && (mode & DM_OUT_BUFFER)) {
    // Clears the private part too, so the caller's buffer must hold the full size reported for
    // mode 0.
    std::memset(output, 0, sizeof(DEVMODEW) + kPrivateSize);
    // Copies at most CCHDEVICENAME - 1 units; the cleared last unit then ends the name.
    std::memcpy(output->dmDeviceName, deviceName,
                qv::WideLength(deviceName, CCHDEVICENAME - 1) * sizeof(WCHAR));
    output->dmSpecVersion = DM_SPECVERSION_401;
    output->dmSize = sizeof(DEVMODEW);
    output->dmDriverExtra = kPrivateSize;
    output->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_FORMNAME;
    // Input counts only when both the pointer and its mode bit are given; otherwise the result is
    // portrait.
    output->dmOrientation =
        input && (mode & DM_IN_BUFFER) ? input->dmOrientation : DMORIENT_PORTRAIT;
    output->dmPaperSize = 257;
    std::memcpy(output->dmFormName, u"はがき", 3 * sizeof(WCHAR));
    const BYTE privatePart[kPrivateSize] = {'8', '1', '4', '0', 1, 2, 3, 4};
    std::memcpy(reinterpret_cast<BYTE*>(output) + sizeof(DEVMODEW), privatePart, kPrivateSize);
  }
  return 1;  // IDOK
}

extern "C" DWORD DrvDeviceCapabilities(HANDLE /*printer*/, LPWSTR deviceName, WORD capability,
                                       void* output, DEVMODEW* devMode) {
  Log("devicecapabilities " + Utf8(deviceName) + " " + std::to_string(capability) +
      (devMode ? " with settings " + std::to_string(devMode->dmSize) : ""));
  switch (capability) {
    case DC_PAPERNAMES:
      // The count returned next is the same with or without an output buffer, so callers can ask
      // first and allocate 2 cells of 64 units.
      PutNames(output, 64, {u"はがき", u"ｺﾋﾟ-用紙"});
      return 2;
    case DC_BINNAMES:
      PutNames(output, 24, {u"自動給紙"});
      return 1;
    case DC_SIZE:
      return sizeof(DEVMODEW);
    case DC_PAPERS:
      if (output) {
        const WORD papers[2] = {257, 258};
        std::memcpy(output, papers, sizeof papers);
      }
      return 2;
    default:
      // All bits set, which a caller reading the result as a signed number sees as -1, the failure
      // value.
      return static_cast<DWORD>(-1);
  }
}
