// The spooler store: printers, driver entries, stored printer values and the default printer,
// kept in spooler.db in the store directory. Store objects of one thread share one connection.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/spooler/store_connection.h"

namespace qv::spooler {

struct PrinterRecord {
  std::string name;  // UTF-8, as every text in the store
  std::string driver;
  std::string port;
  std::string comment;
  std::string location;
  std::string shareName;
  DWORD attributes = 0;
  DWORD priority = 1;
  std::optional<std::vector<BYTE>> devMode;  // dmSize + dmDriverExtra bytes of a DEVMODEW
};

// File names are stored as given: a bare name is resolved at query time, libraries against
// LibraryDirectory() and the other files against the driver directory's "3" folder. A library
// recorded with any other folder is never loaded (driver_library_path.h).
struct DriverRecord {
  std::string name;
  std::string environment;
  DWORD version = 3;
  std::string driverFile;
  std::string configFile;
  std::string dataFile;
  std::string helpFile;
  std::vector<std::string> dependentFiles;
  std::string defaultDataType;
};

struct StoredValue {
  DWORD type = 0;
  std::vector<BYTE> data;
};

inline constexpr char kEnvironment[] = "Windows NT x86";

// Writes answer ERROR_SUCCESS or why they failed: the store's reasons of store_failure.h (also
// told to the thread's WriteCheck), ERROR_ACCESS_DENIED for other store failures, or the
// method's own codes below.
class Store {
 public:
  // Opens the store of the given directory, creating directory, database and the built-in
  // printers on first use. A store this user may only read opens for reading. Null with the
  // last error set when it cannot be opened.
  static std::unique_ptr<Store> Open(const std::string& directory);
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const std::string& directory() const { return directory_; }
  std::string DriverDirectory() const { return directory_ + "/drivers"; }
  sqlite3* db() const { return db_; }

  std::optional<PrinterRecord> FindPrinter(const std::string& name);
  std::vector<PrinterRecord> ListPrinters();  // in creation order
  std::optional<DriverRecord> FindDriver(const std::string& name);
  std::string DefaultPrinter();

  std::optional<StoredValue> GetValue(const std::string& printer, const std::string& valueName);
  // ERROR_INVALID_HANDLE when there is no such printer.
  DWORD SetValue(const std::string& printer, const std::string& valueName, const StoredValue& value);

  // ERROR_INVALID_HANDLE when there is no such printer.
  DWORD UpdatePrinter(const PrinterRecord& printer);
  // ERROR_PRINTER_ALREADY_EXISTS or ERROR_UNKNOWN_PRINTER_DRIVER.
  DWORD AddPrinter(const PrinterRecord& printer);
  // ERROR_INVALID_HANDLE when there is no such printer.
  DWORD DeletePrinter(const std::string& name);
  // ERROR_INVALID_PRINTER_NAME when there is no such printer.
  DWORD SetDefaultPrinter(const std::string& name);

  // Resolved paths of a driver entry's files; nullopt for a library outside the installation's
  // library folder.
  std::optional<std::string> ResolveLibrary(const std::string& name) const;
  std::string ResolveDriverFile(const std::string& name) const;

 private:
  Store(std::string directory, ConnectionLease connection)
      : directory_(std::move(directory)), connection_(std::move(connection)), db_(connection_.db()) {}
  DWORD CreateIfNeeded(bool* created);
  // The reason of the last failure on the connection, told to the thread's WriteCheck.
  DWORD Failed();
  // ERROR_SUCCESS, or why this connection may not write (told as Failed() tells).
  DWORD WriteRefused();

  std::string directory_;
  ConnectionLease connection_;
  sqlite3* db_;
};

// Runs the printer's initialise event (and fetches its default job settings when it has none)
// in its user-interface library, when that library is present. Defined with the library loader.
void RunInitializeEvent(const std::string& storeDirectory, const std::string& printerName);

}  // namespace qv::spooler
