// The print spooler: printers, drivers, per-printer stored data and job output, kept in one
// SQLite store. The functions keep the names and contracts of the Windows spooler calls the
// drivers and the tool make; results are success flags with the last-error code set on failure.
#pragma once

#include <string>

#include "platform/base/devmode.h"
#include "platform/base/wintypes.h"

// Access rights.
inline constexpr DWORD PRINTER_ACCESS_ADMINISTER = 0x00000004;
inline constexpr DWORD PRINTER_ACCESS_USE = 0x00000008;
inline constexpr DWORD PRINTER_ALL_ACCESS = 0x000F000C;

// EnumPrinters flags.
inline constexpr DWORD PRINTER_ENUM_DEFAULT = 0x00000001;
inline constexpr DWORD PRINTER_ENUM_LOCAL = 0x00000002;
inline constexpr DWORD PRINTER_ENUM_CONNECTIONS = 0x00000004;
inline constexpr DWORD PRINTER_ENUM_NAME = 0x00000008;

// PRINTER_INFO_1 flags of a listed printer.
inline constexpr DWORD PRINTER_ENUM_ICON8 = 0x00800000;

// SetPrinter level-0 commands (there is no queue to pause or purge: they succeed).
inline constexpr DWORD PRINTER_CONTROL_PAUSE = 1;
inline constexpr DWORD PRINTER_CONTROL_RESUME = 2;
inline constexpr DWORD PRINTER_CONTROL_PURGE = 3;
inline constexpr DWORD PRINTER_CONTROL_SET_STATUS = 4;

// Printer attributes.
inline constexpr DWORD PRINTER_ATTRIBUTE_DEFAULT = 0x00000004;
inline constexpr DWORD PRINTER_ATTRIBUTE_LOCAL = 0x00000040;

// DeviceCapabilities indexes.
inline constexpr WORD DC_FIELDS = 1;
inline constexpr WORD DC_PAPERS = 2;
inline constexpr WORD DC_PAPERSIZE = 3;
inline constexpr WORD DC_MINEXTENT = 4;
inline constexpr WORD DC_MAXEXTENT = 5;
inline constexpr WORD DC_BINS = 6;
inline constexpr WORD DC_DUPLEX = 7;
inline constexpr WORD DC_SIZE = 8;
inline constexpr WORD DC_EXTRA = 9;
inline constexpr WORD DC_VERSION = 10;
inline constexpr WORD DC_DRIVER = 11;
inline constexpr WORD DC_BINNAMES = 12;
inline constexpr WORD DC_ENUMRESOLUTIONS = 13;
inline constexpr WORD DC_FILEDEPENDENCIES = 14;
inline constexpr WORD DC_TRUETYPE = 15;
inline constexpr WORD DC_PAPERNAMES = 16;
inline constexpr WORD DC_ORIENTATION = 17;
inline constexpr WORD DC_COPIES = 18;

struct PRINTER_DEFAULTSW {
  LPWSTR pDatatype;
  DEVMODEW* pDevMode;
  DWORD DesiredAccess;
};
struct PRINTER_DEFAULTSA {
  LPSTR pDatatype;
  DEVMODEA* pDevMode;
  DWORD DesiredAccess;
};

// Level-1 printer information (EnumPrinters): pDescription is "name,driver,location".
struct PRINTER_INFO_1W {
  DWORD Flags;
  LPWSTR pDescription;
  LPWSTR pName;
  LPWSTR pComment;
};
struct PRINTER_INFO_1A {
  DWORD Flags;
  LPSTR pDescription;
  LPSTR pName;
  LPSTR pComment;
};

// Level-2 printer information. In a GetPrinter/EnumPrinters buffer the strings and the job
// settings follow the structures inside the same buffer.
struct PRINTER_INFO_2W {
  LPWSTR pServerName;
  LPWSTR pPrinterName;
  LPWSTR pShareName;
  LPWSTR pPortName;
  LPWSTR pDriverName;
  LPWSTR pComment;
  LPWSTR pLocation;
  DEVMODEW* pDevMode;  // dmSize + dmDriverExtra bytes, or null when none is stored
  LPWSTR pSepFile;
  LPWSTR pPrintProcessor;
  LPWSTR pDatatype;
  LPWSTR pParameters;
  void* pSecurityDescriptor;
  DWORD Attributes;
  DWORD Priority;
  DWORD DefaultPriority;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD Status;
  DWORD cJobs;
  DWORD AveragePPM;
};
// Single-byte form: strings in the system code page; pDevMode holds the DEVMODEA form of the
// stored settings (names converted, private part unchanged).
struct PRINTER_INFO_2A {
  LPSTR pServerName;
  LPSTR pPrinterName;
  LPSTR pShareName;
  LPSTR pPortName;
  LPSTR pDriverName;
  LPSTR pComment;
  LPSTR pLocation;
  DEVMODEA* pDevMode;
  LPSTR pSepFile;
  LPSTR pPrintProcessor;
  LPSTR pDatatype;
  LPSTR pParameters;
  void* pSecurityDescriptor;
  DWORD Attributes;
  DWORD Priority;
  DWORD DefaultPriority;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD Status;
  DWORD cJobs;
  DWORD AveragePPM;
};

struct DRIVER_INFO_2W {
  DWORD cVersion;
  LPWSTR pName;         // "ZAM QV-620" / "ZAM QV-610"
  LPWSTR pEnvironment;  // "Windows NT x86"
  LPWSTR pDriverPath;   // rendering engine library
  LPWSTR pDataFile;     // printer description file
  LPWSTR pConfigFile;   // user-interface library
};
struct DRIVER_INFO_3W {
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
  LPWSTR pHelpFile;        // QV620.chm
  LPWSTR pDependentFiles;  // list of NUL-terminated names ending with an empty one
  LPWSTR pMonitorName;
  LPWSTR pDefaultDataType;
};
struct DRIVER_INFO_1W {
  LPWSTR pName;
};

struct DOC_INFO_1W {
  LPWSTR pDocName;
  LPWSTR pOutputFile;  // when set, the job goes to this file instead of the printer's port
  LPWSTR pDatatype;
};

extern "C" {
BOOL OpenPrinterW(LPCWSTR printerName, HANDLE* printer, const PRINTER_DEFAULTSW* defaults);
BOOL OpenPrinterA(LPCSTR printerName, HANDLE* printer, const PRINTER_DEFAULTSA* defaults);
BOOL ClosePrinter(HANDLE printer);

// Returns ERROR_SUCCESS, ERROR_MORE_DATA (buffer too small; *needed holds the size),
// ERROR_FILE_NOT_FOUND (no such value) or ERROR_INVALID_HANDLE. type may be null.
DWORD GetPrinterDataW(HANDLE printer, LPCWSTR valueName, DWORD* type, BYTE* data, DWORD size,
                      DWORD* needed);
DWORD GetPrinterDataA(HANDLE printer, LPCSTR valueName, DWORD* type, BYTE* data, DWORD size,
                      DWORD* needed);
// Returns ERROR_SUCCESS, ERROR_ACCESS_DENIED (handle without administer/all access),
// ERROR_INVALID_HANDLE or ERROR_INVALID_PARAMETER. The write is one transaction.
DWORD SetPrinterDataW(HANDLE printer, LPCWSTR valueName, DWORD type, const BYTE* data, DWORD size);
DWORD SetPrinterDataA(HANDLE printer, LPCSTR valueName, DWORD type, const BYTE* data, DWORD size);

// Level 2 only. A too small buffer fails with ERROR_INSUFFICIENT_BUFFER and sets *needed.
BOOL GetPrinterW(HANDLE printer, DWORD level, BYTE* buffer, DWORD size, DWORD* needed);
BOOL GetPrinterA(HANDLE printer, DWORD level, BYTE* buffer, DWORD size, DWORD* needed);
// Level 2: replaces the port, the comment, the attributes and the default job settings
// (pDevMode, when given). Needs administer or all access.
BOOL SetPrinterW(HANDLE printer, DWORD level, BYTE* buffer, DWORD command);
BOOL SetPrinterA(HANDLE printer, DWORD level, BYTE* buffer, DWORD command);

// Level 2 (and 1 with names only). Lists the local printers, default first in its own order.
BOOL EnumPrintersA(DWORD flags, LPSTR name, DWORD level, BYTE* buffer, DWORD size, DWORD* needed,
                   DWORD* returned);
BOOL EnumPrintersW(DWORD flags, LPWSTR name, DWORD level, BYTE* buffer, DWORD size, DWORD* needed,
                   DWORD* returned);

// Levels 1, 2 and 3. environment may be null.
BOOL GetPrinterDriverW(HANDLE printer, LPWSTR environment, DWORD level, BYTE* buffer, DWORD size,
                       DWORD* needed);
// Level 1: the driver directory as a NUL-terminated string.
BOOL GetPrinterDriverDirectoryW(LPWSTR server, LPWSTR environment, DWORD level, BYTE* buffer,
                                DWORD size, DWORD* needed);

// Adds a printer from level-2 information (pPrinterName, pDriverName, pPortName; optional
// pComment, pDevMode). Returns an all-access handle or null (ERROR_PRINTER_ALREADY_EXISTS,
// ERROR_UNKNOWN_PRINTER_DRIVER, ERROR_UNKNOWN_PORT, ERROR_INVALID_PRINTER_NAME,
// ERROR_INVALID_PARAMETER). Once the printer is stored, its user-interface library receives
// DrvPrinterEvent(PRINTER_EVENT_INITIALIZE); a printer without job settings then takes the
// library's defaults (DrvDocumentProperties, DM_OUT_BUFFER). Creating the store does the same
// for the built-in printers.
HANDLE AddPrinterW(LPWSTR server, DWORD level, BYTE* buffer);
// Removes the printer and all its stored data. Needs administer or all access.
BOOL DeletePrinter(HANDLE printer);

BOOL GetDefaultPrinterW(LPWSTR buffer, DWORD* size);
BOOL SetDefaultPrinterW(LPCWSTR printerName);

// Jobs: StartDocPrinterW spools the job (checking pOutputFile or the port where it can);
// EndDocPrinter delivers it to the port and fails with the port's reason (ERROR_TIMEOUT: another
// job kept the port; WSAETIMEDOUT: the printer did not answer or stopped taking the job).
// Outside a document the job calls fail with ERROR_SPL_NO_STARTDOC.
DWORD StartDocPrinterW(HANDLE printer, DWORD level, BYTE* docInfo);
BOOL StartPagePrinter(HANDLE printer);
BOOL EndPagePrinter(HANDLE printer);
BOOL WritePrinter(HANDLE printer, const void* buffer, DWORD count, DWORD* written);
BOOL EndDocPrinter(HANDLE printer);
BOOL AbortPrinter(HANDLE printer);

// Client impersonation has no meaning in a single-user store: both succeed and do nothing.
BOOL ImpersonatePrinterClient(HANDLE token);
HANDLE RevertToPrinterSelf();

// Dispatched to the printer's user-interface library (its driver entry's pConfigFile):
// DrvDocumentProperties and DrvDeviceCapabilities. Without that library they fail
// (−1 / ERROR_MOD_NOT_FOUND or ERROR_PROC_NOT_FOUND). The single-byte forms convert the job
// settings (DEVMODEA of 156 bytes with CP932 names, private part unchanged; mode 0 answers the
// size of that form) and return names in CP932 cells: DC_PAPERNAMES and DC_FILEDEPENDENCIES 64
// bytes each, DC_BINNAMES 24; DC_SIZE answers the single-byte public size.
LONG DocumentPropertiesW(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output,
                         DEVMODEW* input, DWORD mode);
LONG DocumentPropertiesA(HWND window, HANDLE printer, LPSTR deviceName, DEVMODEA* output,
                         DEVMODEA* input, DWORD mode);
// The printer's own property sheet: the library's DrvDevicePropertySheets run by the sheet
// host (libqv620sheets.so beside the driver libraries). FALSE when either is missing or the
// sheet cannot be shown.
BOOL PrinterProperties(HWND window, HANDLE printer);
// The printer's printing preferences: the library's DrvDocumentPropertySheets run by the sheet
// host over the printer's default job settings (no input), titled "<printer> 印刷設定" as the
// spooler titles that sheet. OK (1, IDOK) leaves the job settings in output, sized as
// DocumentPropertiesW with mode 0 answers; so does Cancel after Apply, with what was applied;
// Cancel alone 2 (IDCANCEL); −1 when the sheet cannot be shown.
LONG PrintingPreferencesW(HWND window, HANDLE printer, DEVMODEW* output);
int DeviceCapabilitiesW(LPCWSTR device, LPCWSTR port, WORD capability, LPWSTR output,
                        const DEVMODEW* devMode);
int DeviceCapabilitiesA(LPCSTR device, LPCSTR port, WORD capability, LPSTR output,
                        const DEVMODEA* devMode);
}

namespace qv::spooler {
// The store directory: $QV620_HOME when set, else $XDG_DATA_HOME/qv620, else
// ~/.local/share/qv620. SetStoreDirectory overrides both for this process (qv620 --home);
// an empty directory removes the override.
std::string StoreDirectory();
void SetStoreDirectory(const std::string& directory);
// Directory holding the driver libraries (libqv620eng.so, libqv620ui.so): $QV620_LIBDIR, else
// the directory of the platform library itself. Shipped data: $QV620_DATADIR, else
// <libdir>/../share/qv620 (the data folder as installed beside the library folder).
std::string LibraryDirectory();
std::string DataDirectory();
// Path of the SQLite database file.
std::string DatabasePath();
// Test-only: when QV620_TEST_TRUNCATE_VALUES=N is set in the environment, SetPrinterData keeps
// only the first N bytes of each value it stores (a store short of room), so that callers' checks
// of what was actually kept can be exercised. QV620_TEST_STORE_FULL=1 makes every write to the
// store fail as on a full disk (full_disk_vfs.h).
// Test-only: hook is called after each DeviceCapabilitiesW answer, where another program may
// change the store before the caller's next call; null removes it.
void SetCapabilityAnsweredHookForTest(void (*hook)());

// Creates the store of StoreDirectory() now, if it does not exist yet; false when it cannot be
// opened. Every spooler call does the same on first use.
bool EnsureStore();

// Creates directory and its missing parents for this user only (0700, whatever the umask):
// the store holds every job a user printed. Directories that exist are left as they are. False
// (and nothing made) when directory, or the folder the missing ones would be made in, is a link
// or belongs to anyone but this user and root (store_owner.h).
bool CreatePrivateDirectories(const std::string& directory);
// Whether directory is open to other users (any group or other permission bit).
bool OpenToOthers(const std::string& directory);
// Whether creating the store and AddPrinterW run the printers' initialise events in their
// user-interface libraries (on by default). Tests turn it off to start from a quiet store.
void SetPrinterEventsEnabled(bool enabled);
bool PrinterEventsEnabled();

// Port of a printer, for tools that show it.
std::u16string PortOf(HANDLE printer);

// How long a job may wait for a network printer, in seconds: to connect, and without progress
// while it is sent and its end acknowledged. Kept per printer as the REG_DWORD value
// kPortTimeoutValue (missing or 0: 30 s to connect, 60 s without progress). SetPortTimeout gives
// every later job of this process its own limit over the printers'; 0 removes it.
inline constexpr char16_t kPortTimeoutValue[] = u"PortTimeout";
inline constexpr int kLongestPortTimeout = 86400;
void SetPortTimeout(int seconds);
}  // namespace qv::spooler
