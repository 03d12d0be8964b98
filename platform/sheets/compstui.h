// Types of the common property sheet protocol: the sheet entry point a driver exports, the
// callback through which it adds pages and reports results, and the headers it is handed.
#pragma once

#include <cstdint>

#include "platform/base/devmode.h"
#include "platform/base/wintypes.h"

using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;

// Reasons for which the host calls a sheet entry point.
inline constexpr WORD PROPSHEETUI_REASON_INIT = 0;
inline constexpr WORD PROPSHEETUI_REASON_GET_INFO_HEADER = 1;
inline constexpr WORD PROPSHEETUI_REASON_DESTROY = 2;
inline constexpr WORD PROPSHEETUI_REASON_SET_RESULT = 3;

// Sheet results.
inline constexpr LONG CPSUI_CANCEL = 0;
inline constexpr LONG CPSUI_OK = 1;

// Functions of the sheet callback.
inline constexpr UINT CPSFUNC_ADD_PROPSHEETPAGEW = 1;
inline constexpr UINT CPSFUNC_SET_RESULT = 9;

// Header flags.
inline constexpr WORD PSUIHDRF_PROPTITLE = 0x0004;
inline constexpr WORD PSUIHDRF_NOAPPLYNOW = 0x0002;

// Page flags and protocol values.
inline constexpr DWORD PSP_HASHELP = 0x00000020;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT PSM_CHANGED = WM_USER + 104;
inline constexpr LONG PSNRET_NOERROR = 0;

// Notifications a page receives as WM_NOTIFY with an NMHDR in lParam. The page procedure's
// return value is the notification's result (PSNRET_NOERROR for PSN_APPLY).
inline constexpr UINT PSN_FIRST = 0u - 200u;
inline constexpr UINT PSN_SETACTIVE = PSN_FIRST - 0;
inline constexpr UINT PSN_KILLACTIVE = PSN_FIRST - 1;
inline constexpr UINT PSN_APPLY = PSN_FIRST - 2;
inline constexpr UINT PSN_RESET = PSN_FIRST - 3;
inline constexpr UINT PSN_HELP = PSN_FIRST - 5;

using PFNCOMPROPSHEET = LONG_PTR (*)(HANDLE sheet, UINT function, LPARAM param1, LPARAM param2);
using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

struct PROPSHEETUI_INFO {
  WORD cbSize;
  WORD Version;
  WORD Flags;
  WORD Reason;
  HANDLE hComPropSheet;
  PFNCOMPROPSHEET pfnComPropSheet;
  LPARAM lParamInit;  // the header given to the host (document or device property header)
  ULONG_PTR UserData;
  ULONG_PTR Result;
};

using PFNPROPSHEETUI = LONG (*)(PROPSHEETUI_INFO* info, LPARAM param);

struct PROPSHEETUI_INFO_HEADER {
  WORD cbSize;
  WORD Flags;
  LPCWSTR pTitle;
  HWND hWndParent;
  HINSTANCE hInst;
  ULONG_PTR IconID;  // icon of the host's own icon set
};

struct SETRESULT_INFO {
  WORD cbSize;
  WORD wReserved;
  HANDLE hSetResult;
  LRESULT Result;
};

struct DOCUMENTPROPERTYHEADER {
  WORD cbSize;
  WORD Reserved;
  HANDLE hPrinter;
  LPWSTR pszPrinterName;
  DEVMODEW* pdmIn;
  DEVMODEW* pdmOut;
  DWORD cbOut;
  DWORD fMode;
};

struct DEVICEPROPERTYHEADER {
  WORD cbSize;
  WORD Flags;
  HANDLE hPrinter;
  LPWSTR pszPrinterName;
};

struct NMHDR {
  HWND hwndFrom;  // the sheet window
  ULONG_PTR idFrom;
  UINT code;
};

// One page handed to CPSFUNC_ADD_PROPSHEETPAGEW: the dialog resource number, its title, flags,
// the page procedure and the parameter it receives at WM_INITDIALOG.
struct PROPSHEETPAGEW {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  int dialogId;
  LPCWSTR pszTitle;
  DLGPROC pfnDlgProc;
  LPARAM lParam;
};

// Windows of a sheet in this host are its Qt widgets: a page procedure's HWND is the page's
// QWidget (an empty container the page fills at WM_INITDIALOG, whose lParam is the
// PROPSHEETPAGEW it was added with), and the sheet window is that widget's window(). A page
// sends PSM_CHANGED and other messages to its sheet with SendSheetMessage
// (platform/sheets/sheet_messages.h).

// The host's entry: runs the sheet that entry builds and stores its result. Returns the
// host's status (negative on failure).
using CommonPropertySheetUIWFn = LONG (*)(HWND owner, PFNPROPSHEETUI entry, LPARAM param,
                                          DWORD* result);
inline constexpr char kCommonPropertySheetUIWName[] = "CommonPropertySheetUIW";

// This host's own addition for the program that asked for a sheet: a listener told, while the
// sheet is still open, each time its pages reported OK for the whole sheet (CPSFUNC_SET_RESULT
// with CPSUI_OK, from Apply or OK) and the entry took that result. What the entry keeps of
// the sheet (its output settings) is up to date by then. One listener per process; null
// removes it.
using SheetAppliedListener = void (*)(void* context);
using SetSheetAppliedListenerFn = void (*)(SheetAppliedListener listener, void* context);
inline constexpr char kSetSheetAppliedListenerName[] = "QvSetSheetAppliedListener";
