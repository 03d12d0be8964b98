// The functions libqv620ui.so exports to the spooler, applications and the sheet host.
#pragma once

#include <type_traits>

#include "platform/base/devmode.h"
#include "platform/base/wintypes.h"
#include "platform/sheets/compstui.h"
#include "platform/spooler/driver_entry_points.h"

inline constexpr ULONG DLL_PROCESS_DETACH = 0;
inline constexpr ULONG DLL_PROCESS_ATTACH = 1;

extern "C" {
// Process attach and detach. The library calls it itself from its load-time constructor and
// its unload-time destructor; callers need not call it.
BOOL DllInitialize(HMODULE module, ULONG reason, void* context);

LONG DrvDocumentPropertySheets(PROPSHEETUI_INFO* info, LPARAM param);
LONG DrvDocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName,
                           DEVMODEW* output, DEVMODEW* input, DWORD mode);
LONG DrvAdvancedDocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName,
                                   DEVMODEW* output, DEVMODEW* input);
DWORD DrvDeviceCapabilities(HANDLE printer, LPWSTR deviceName, WORD capability,
                            void* output, DEVMODEW* devMode);
BOOL DevQueryPrintEx(DEVQUERYPRINT_INFO* info);
BOOL DrvConvertDevMode(LPWSTR printerName, DEVMODEW* input, DEVMODEW* output,
                       LONG* size, DWORD mode);
LONG DrvDevicePropertySheets(PROPSHEETUI_INFO* info, LPARAM param);
BOOL DrvUpgradePrinter(DWORD level, LPBYTE upgradeInfo);
BOOL DrvPrinterEvent(LPWSTR printerName, int event, DWORD flags, LPARAM param);
}

// Each export is checked against the type the spooler looks it up with.
static_assert(std::is_same_v<decltype(&DrvDocumentProperties), DrvDocumentPropertiesFn>);
static_assert(std::is_same_v<decltype(&DrvDeviceCapabilities), DrvDeviceCapabilitiesFn>);
static_assert(std::is_same_v<decltype(&DrvPrinterEvent), DrvPrinterEventFn>);
static_assert(std::is_same_v<decltype(&DrvUpgradePrinter), DrvUpgradePrinterFn>);
static_assert(std::is_same_v<decltype(&DrvConvertDevMode), DrvConvertDevModeFn>);
static_assert(std::is_same_v<decltype(&DevQueryPrintEx), DevQueryPrintExFn>);
static_assert(std::is_same_v<decltype(&DrvDocumentPropertySheets), PFNPROPSHEETUI>);
static_assert(std::is_same_v<decltype(&DrvDevicePropertySheets), PFNPROPSHEETUI>);
