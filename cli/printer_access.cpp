// Printer handles and buffered spooler queries for the commands.
#include "cli/printer_access.h"

#include <algorithm>

#include <filesystem>
#include <ostream>

#include "cli/number_argument.h"
#include "platform/base/lasterror.h"
#include "platform/codepage/codepage.h"
#include "platform/spooler/port.h"
#include "platform/spooler/private_job_folder.h"
#include "platform/spooler/store_failure.h"

namespace qv::cli {

// Opens printers for the commands, reads what the spooler knows of them and puts failures into
// words. The queries share QueryWithSize, which finds the buffer size and retries, and hand back
// raw buffers that begin with the spooler's structure. Failures travel as an empty handle, null or
// nullopt; the functions given an error stream write the message themselves, with the words of
// ErrorText, while the bare queries leave that to their caller.
std::string ErrorText(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return "file not found";
    case ERROR_PATH_NOT_FOUND: return "no such folder";
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_INVALID_HANDLE: return "the printer is not open";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return "not enough memory";
    case ERROR_WRITE_FAULT: return "write failed";
    case ERROR_READ_FAULT: return "read failed";
    case ERROR_NOT_SUPPORTED:
    case ERROR_CALL_NOT_IMPLEMENTED: return "not supported";
    case ERROR_INVALID_PARAMETER: return "invalid parameter";
    case ERROR_INSUFFICIENT_BUFFER: return "buffer too small";
    case ERROR_MOD_NOT_FOUND: return "driver library not found";
    case ERROR_PROC_NOT_FOUND: return "driver entry point not found";
    case ERROR_UNKNOWN_PRINTER_DRIVER: return "unknown printer driver";
    case ERROR_INVALID_PRINTER_NAME: return "invalid printer name";
    case ERROR_PRINTER_NOT_FOUND: return "printer not found";
    case ERROR_DEV_NOT_EXIST: return "no such device";
    case ERROR_NETNAME_DELETED: return "the connection was cut";
    case ERROR_BAD_NET_NAME: return "unknown host";
    case ERROR_DISK_FULL: return "no space left";
    case ERROR_DIRECTORY: return "it is a folder";
    case ERROR_CONNECTION_REFUSED: return "connection refused";
    // Two kinds of waiting are told apart: here the port was held by another job, below the
    // printer itself stayed silent.
    case ERROR_TIMEOUT: return "another job kept the port busy too long";
    case WSAETIMEDOUT: return "the printer did not respond in time";
    case qv::spooler::kJobNotConfirmed: return "the printer did not confirm the job";
    case qv::spooler::kNoPrivateJobFolder:
      // Names the last place in the list, which must therefore hold at least one.
      return "no private folder for the job's files: " + qv::spooler::PrivateJobFolderPlaces().back() +
             " must be this user's own folder, closed to others";
    case qv::spooler::kStoreReadOnly: return "the printer store is read-only: " + qv::spooler::StoreDirectory();
    case qv::spooler::kStoreFull:
      return "no space left on the device holding the printer store: " + qv::spooler::StoreDirectory();
    case qv::spooler::kStoreDamaged: return "the printer store is damaged: " + qv::spooler::StoreDirectory();
    case qv::spooler::kStoreNotAFolder: return "the printer store is not a folder: " + qv::spooler::StoreDirectory();
    default: return "error " + std::to_string(error);
  }
}

// Decides whether the print command adds a reason to its message. A code may have words in
// ErrorText and still be left out here: ERROR_WRITE_FAULT gives false, ERROR_DISK_FULL true.
bool IsPortFailure(DWORD error) {
  switch (error) {
    case ERROR_PATH_NOT_FOUND:
    case ERROR_ACCESS_DENIED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_NETNAME_DELETED:
    case ERROR_BAD_NET_NAME:
    case ERROR_DISK_FULL:
    case ERROR_DIRECTORY:
    case ERROR_CONNECTION_REFUSED:
    case ERROR_TIMEOUT:
    case WSAETIMEDOUT:
    case qv::spooler::kJobNotConfirmed:
    case qv::spooler::kNoPrivateJobFolder: return true;
    default: return false;
  }
}

// Reads the thread's last error, so it has to be called before another system call can replace the
// code.
std::string LastErrorSuffix() { return " (" + ErrorText(GetLastError()) + ")"; }

// Zero is refused like any other value out of range; PortTimeoutProblem words the matching
// message.
std::optional<int> ParsePortTimeout(const std::string& text) {
  const auto seconds = ParseInteger(text, 1, qv::spooler::kLongestPortTimeout);
  if (!seconds) return std::nullopt;
  return static_cast<int>(*seconds);
}

std::string PortTimeoutProblem(const std::string& text) {
  return "--timeout must be whole seconds 1 … " + std::to_string(qv::spooler::kLongestPortTimeout) + ", not \"" + text +
         "\"";
}

// Gives 0 when the printer has no usable timeout of its own, so callers need no separate error
// path.
int StoredPortTimeout(HANDLE printer) {
  DWORD type = 0, seconds = 0, needed = 0;
  const DWORD status = GetPrinterDataW(printer, qv::spooler::kPortTimeoutValue, &type, reinterpret_cast<BYTE*>(&seconds),
                                       sizeof seconds, &needed);
  // The value counts only as a DWORD of full size; anything else stored under the name is ignored.
  if (status != ERROR_SUCCESS || type != REG_DWORD || needed != sizeof seconds) return 0;
  // A value over the limit becomes 0 and is not cut down to the limit. Comparing as DWORD keeps
  // large values from turning negative before the test.
  return seconds <= static_cast<DWORD>(qv::spooler::kLongestPortTimeout) ? static_cast<int>(seconds) : 0;
}

// True means the message has been written and the caller should add none of its own.
bool ReportStoreFailure(DWORD error, std::ostream& err) {
  if (!qv::spooler::IsStoreFailure(error)) return false;
  err << "qv620: " << ErrorText(error) << "\n";
  return true;
}

// Returns null only after a message has been written, so callers need not report it again.
std::unique_ptr<Description> LoadPrinterDescription(HANDLE printer, const std::string& printerName, std::ostream& err) {
  const auto driverBuffer = GetDriverInfo2(printer);
  if (!driverBuffer) {
    err << "qv620: the driver of printer \"" << printerName << "\" cannot be read" << LastErrorSuffix() << "\n";
    return nullptr;
  }
  // The structure and its strings lie inside driverBuffer, which must outlive every use of driver.
  const auto* driver = reinterpret_cast<const DRIVER_INFO_2W*>(driverBuffer->data());
  const std::string dataFile = Utf8Of(driver->pDataFile);
  std::unique_ptr<Description> description;
  // A driver without a data file skips the loading and ends in the same message, with an empty
  // name between the quotes.
  if (!dataFile.empty()) description = LoadDescription(std::filesystem::path(dataFile));
  if (!description) {
    err << "qv620: the printer description \"" << dataFile << "\" of printer \"" << printerName << "\" cannot be read\n";
  }
  return description;
}

// Text passes when turning it into UTF-16 and back gives the same bytes. A byte such as 0xFF,
// which UTF-8 never contains, cannot come back unchanged.
bool IsUtf8(const std::string& text) { return WideToUtf8(Utf8ToWide(text)) == text; }

// Without the cast, the bytes of "é" (0xC3 0xA9) would be negative where char is signed and would
// count as control characters.
bool HoldsControlCharacter(const std::string& name) {
  return std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

ScopedPrinter OpenPrinterByName(const std::string& name, DWORD access, std::ostream& err) {
  if (!IsUtf8(name)) {
    err << "qv620: the printer name is not valid UTF-8 text\n";
    return ScopedPrinter();
  }
  const std::u16string wide = Utf8ToWide(name);
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
  HANDLE handle = nullptr;
  if (!wide.empty() && OpenPrinterW(wide.c_str(), &handle, &defaults) && handle) {
    return ScopedPrinter(handle);
  }
  // Fetched at once, before the calls below can change it.
  const DWORD error = GetLastError();
  if (ReportStoreFailure(error, err)) return ScopedPrinter();
  // An empty name never reached OpenPrinterW, so the error code says nothing about it and the name
  // is tested itself. A failure that left no code is also told as not found.
  if (wide.empty() || error == ERROR_INVALID_PRINTER_NAME || error == ERROR_PRINTER_NOT_FOUND ||
      error == ERROR_FILE_NOT_FOUND || error == ERROR_SUCCESS) {
    err << "qv620: printer \"" << name << "\" not found\n";
  } else {
    err << "qv620: printer \"" << name << "\" cannot be opened (" << ErrorText(error) << ")\n";
  }
  return ScopedPrinter();
}

// Asks for the size with no buffer, then fills one of that size. If the data grows from 400 to 460
// bytes in between, the second try allocates 460; after three tries it gives up with nullopt. A
// first call that succeeds without a buffer yields an empty vector, which is not a failure here.
std::optional<std::vector<BYTE>> QueryWithSize(const std::function<BOOL(BYTE*, DWORD, DWORD*)>& call) {
  DWORD needed = 0;
  if (call(nullptr, 0, &needed)) return std::vector<BYTE>();
  // The size may grow between the two calls when another process changes the printer.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (needed == 0) return std::nullopt;
    const DWORD error = GetLastError();
    if (error != ERROR_INSUFFICIENT_BUFFER && error != ERROR_MORE_DATA) return std::nullopt;
    std::vector<BYTE> buffer(needed);
    DWORD again = 0;
    if (call(buffer.data(), needed, &again)) return buffer;
    needed = again;
  }
  return std::nullopt;
}

std::optional<std::vector<BYTE>> GetPrinterInfo2(HANDLE printer) {
  auto buffer = QueryWithSize([printer](BYTE* data, DWORD size, DWORD* needed) {
    return GetPrinterW(printer, 2, data, size, needed);
  });
  // Also turns away the empty vector QueryWithSize may return, so a caller can read the structure
  // without checking the size.
  if (!buffer || buffer->size() < sizeof(PRINTER_INFO_2W)) return std::nullopt;
  return buffer;
}

// The buffer holds the strings the structure points to, so it must be kept as long as they are
// read.
std::optional<std::vector<BYTE>> GetDriverInfo2(HANDLE printer) {
  auto buffer = QueryWithSize([printer](BYTE* data, DWORD size, DWORD* needed) {
    return GetPrinterDriverW(printer, nullptr, 2, data, size, needed);
  });
  if (!buffer || buffer->size() < sizeof(DRIVER_INFO_2W)) return std::nullopt;
  return buffer;
}

// Null gives an empty string; other text must end in a null character, as its length is found by
// looking for one.
std::string Utf8Of(const WCHAR* text) {
  if (!text) return {};
  std::u16string_view view(text);
  return WideToUtf8(view);
}

}  // namespace qv::cli
