// Entry points the spooler calls in a printer's user-interface library (loaded by name from its
// driver entry), with the structures they exchange.
#pragma once

#include "platform/base/devmode.h"
#include "platform/base/wintypes.h"

// Printer events.
inline constexpr int PRINTER_EVENT_ADD_CONNECTION = 1;
inline constexpr int PRINTER_EVENT_DELETE_CONNECTION = 2;
inline constexpr int PRINTER_EVENT_INITIALIZE = 3;
inline constexpr int PRINTER_EVENT_DELETE = 4;
inline constexpr int PRINTER_EVENT_CACHE_REFRESH = 5;
inline constexpr int PRINTER_EVENT_CACHE_DELETE = 6;

struct DRIVER_UPGRADE_INFO_1 {
  LPWSTR pPrinterName;
  LPWSTR pOldDriverDirectory;
};

// Names of the exported functions, as looked up with dlsym.
inline constexpr char kDrvDocumentPropertiesName[] = "DrvDocumentProperties";
inline constexpr char kDrvDeviceCapabilitiesName[] = "DrvDeviceCapabilities";
inline constexpr char kDrvPrinterEventName[] = "DrvPrinterEvent";
inline constexpr char kDrvUpgradePrinterName[] = "DrvUpgradePrinter";
inline constexpr char kDrvConvertDevModeName[] = "DrvConvertDevMode";
inline constexpr char kDevQueryPrintExName[] = "DevQueryPrintEx";

using DrvDocumentPropertiesFn = LONG (*)(HWND window, HANDLE printer, LPWSTR deviceName,
                                         DEVMODEW* output, DEVMODEW* input, DWORD mode);
using DrvDeviceCapabilitiesFn = DWORD (*)(HANDLE printer, LPWSTR deviceName, WORD capability,
                                          void* output, DEVMODEW* devMode);
using DrvPrinterEventFn = BOOL (*)(LPWSTR printerName, int event, DWORD flags, LPARAM param);
using DrvUpgradePrinterFn = BOOL (*)(DWORD level, LPBYTE upgradeInfo);
using DrvConvertDevModeFn = BOOL (*)(LPWSTR printerName, DEVMODEW* input, DEVMODEW* output,
                                     LONG* size, DWORD mode);

struct DEVQUERYPRINT_INFO {
  WORD cbSize;
  WORD Level;
  HANDLE hPrinter;
  DEVMODEW* pDevMode;
  LPWSTR pszErrorStr;  // reason text, cchErrorStr units
  DWORD cchErrorStr;
  DWORD cchNeeded;
};
using DevQueryPrintExFn = BOOL (*)(DEVQUERYPRINT_INFO* info);
