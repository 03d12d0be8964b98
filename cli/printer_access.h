// Opening printers by their command-line name and reading the spooler's size-first answers.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/description.h"
#include "platform/base/wintypes.h"
#include "platform/spooler/scoped_printer.h"
#include "platform/spooler/spooler.h"

namespace qv::cli {

// Whether text is valid UTF-8 (printer names are kept as UTF-16, which holds nothing else).
bool IsUtf8(const std::string& text);
// Whether a name holds a control character (a tab, a newline, DEL, ...), which would break the
// tab-separated lines that list printers and papers.
bool HoldsControlCharacter(const std::string& name);

// Opens the printer named in UTF-8 with the access asked for. On failure writes
// "qv620: printer "NAME" not found" (or the spooler's error) to err and returns no handle.
ScopedPrinter OpenPrinterByName(const std::string& name, DWORD access, std::ostream& err);

// Runs a spooler call that first reports the size it needs (call(nullptr, 0, &needed)), then
// fills a buffer of that size. nullopt when the call fails for another reason than the size.
std::optional<std::vector<BYTE>> QueryWithSize(const std::function<BOOL(BYTE*, DWORD, DWORD*)>& call);

// Level-2 printer information and level-2 driver information of an open printer, in buffers
// that own the strings and job settings they point to.
std::optional<std::vector<BYTE>> GetPrinterInfo2(HANDLE printer);
std::optional<std::vector<BYTE>> GetDriverInfo2(HANDLE printer);

// A NUL-terminated UTF-16 string from the spooler as UTF-8 ("" for null).
std::string Utf8Of(const WCHAR* text);

// A spooler error code in words ("access denied"), or "error N" for a code without words.
std::string ErrorText(DWORD error);
// Whether the error is one a port gives, or the lack of a place for the job's files (its text
// then says why a job did not arrive).
bool IsPortFailure(DWORD error);
// The spooler's last error as " (words)" for messages.
std::string LastErrorSuffix();
// A failure of the printer store itself (read-only, full, damaged) is told the same way by
// every command, as "qv620: WORDS" on err: true when error was one and has been told.
bool ReportStoreFailure(DWORD error, std::ostream& err);

// A port timeout given on the command line: whole seconds 1 … kLongestPortTimeout.
std::optional<int> ParsePortTimeout(const std::string& text);
// What to say of a --timeout value that is not one.
std::string PortTimeoutProblem(const std::string& text);
// The printer's own stored port timeout in seconds; 0 when it keeps the defaults.
int StoredPortTimeout(HANDLE printer);

// The description file of the printer's driver, loaded; on failure writes "qv620: the printer
// description "PATH" of printer "NAME" cannot be read" (or why the driver cannot be read) to err.
std::unique_ptr<Description> LoadPrinterDescription(HANDLE printer, const std::string& printerName, std::ostream& err);

}  // namespace qv::cli
