// The functions libqv620ui.so exports to the spooler, applications and the sheet host.
#pragma once

#include <type_traits>

#include "platform/base/devmode.h"
#include "platform/base/wintypes.h"
#include "platform/sheets/compstui.h"
#include "platform/spooler/driver_entry_points.h"

#define QV_UI_EXPORT __attribute__((visibility("default")))

inline constexpr ULONG DLL_PROCESS_DETACH = 0;
inline constexpr ULONG DLL_PROCESS_ATTACH = 1;

extern "C" {
// Process attach and detach. The library calls it itself from its load-time constructor and
// its unload-time destructor; callers need not call it.
QV_UI_EXPORT BOOL DllInitialize(HMODULE module, ULONG reason, void* context);

QV_UI_EXPORT LONG DrvDocumentPropertySheets(PROPSHEETUI_INFO* info, LPARAM param);
QV_UI_EXPORT LONG DrvDocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName,
                                        DEVMODEW* output, DEVMODEW* input, DWORD mode);
QV_UI_EXPORT LONG DrvAdvancedDocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName,
                                                DEVMODEW* output, DEVMODEW* input);
QV_UI_EXPORT DWORD DrvDeviceCapabilities(HANDLE printer, LPWSTR deviceName, WORD capability,
                                         void* output, DEVMODEW* devMode);
QV_UI_EXPORT BOOL DevQueryPrintEx(DEVQUERYPRINT_INFO* info);
QV_UI_EXPORT BOOL DrvConvertDevMode(LPWSTR printerName, DEVMODEW* input, DEVMODEW* output,
                                    LONG* size, DWORD mode);
QV_UI_EXPORT LONG DrvDevicePropertySheets(PROPSHEETUI_INFO* info, LPARAM param);
QV_UI_EXPORT BOOL DrvUpgradePrinter(DWORD level, LPBYTE upgradeInfo);
QV_UI_EXPORT BOOL DrvPrinterEvent(LPWSTR printerName, int event, DWORD flags, LPARAM param);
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
