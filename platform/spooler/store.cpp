// The spooler store on SQLite: schema, first-use creation with the built-in printers, queries.
#include "platform/spooler/store.h"

#include <filesystem>
#include <sstream>

#include "platform/base/lasterror.h"
#include "platform/spooler/driver_library_path.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/sqlite_statement.h"
#include "platform/spooler/store_failure.h"
#include "platform/spooler/write_check.h"

namespace qv::spooler {
namespace {

// Printer, driver and value names compare with NOCASE, so "zam qv-620" finds "ZAM QV-620";
// settings values have no such collation and need it spelled out in a query. AUTOINCREMENT never
// reuses an id, which makes ORDER BY id the creation order. printer_values refers to its printer
// by name without a foreign key, so deleting a printer must delete its values too.
constexpr char kSchema[] = R"sql(
CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS drivers (
  name TEXT PRIMARY KEY COLLATE NOCASE, environment TEXT NOT NULL, version INTEGER NOT NULL,
  driver_file TEXT NOT NULL, config_file TEXT NOT NULL, data_file TEXT NOT NULL,
  help_file TEXT NOT NULL, dependent_files TEXT NOT NULL, default_datatype TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS printers (
  id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  driver TEXT NOT NULL, port TEXT NOT NULL, comment TEXT NOT NULL, location TEXT NOT NULL,
  share_name TEXT NOT NULL, attributes INTEGER NOT NULL, priority INTEGER NOT NULL,
  devmode BLOB);
CREATE TABLE IF NOT EXISTS printer_values (
  printer TEXT NOT NULL COLLATE NOCASE, name TEXT NOT NULL COLLATE NOCASE,
  type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY (printer, name));
)sql";

// The name serves as both the driver entry's and the printer's name. dataFile is copied into the
// driver folder, and outputFile is what the printer's port points to under the store's output
// folder.
struct BuiltIn {
  const char* name;
  const char* dataFile;
  const char* outputFile;
};
// Order matters: the first entry becomes the default printer of a new store, and the printers get
// their ids in this order.
constexpr BuiltIn kBuiltIns[] = {{"ZAM QV-620", "QV620.PPD", "QV620.prn"},
                                 {"ZAM QV-610", "QV610.PPD", "QV610.prn"}};
constexpr char kEngineLibrary[] = "libqv620eng.so";
constexpr char kInterfaceLibrary[] = "libqv620ui.so";
constexpr char kHelpFile[] = "QV620.chm";  // a folder of HTML pages
constexpr char kToolLauncher[] = "QV620PAP.EXE";

// Ends every entry with a newline, so {"a", "b"} is stored as two lines in one column. SplitLines
// reverses this as long as no entry is empty or contains a newline itself.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (const auto& line : lines) joined += line + "\n";
  return joined;
}

// Skips empty lines, so an empty column gives an empty list and not a list with one empty name.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// With base "/s/drivers/3", "QV620.PPD" becomes "/s/drivers/3/QV620.PPD". An absolute path is
// returned unchanged, and so is an empty name, so that an unset file does not turn into the
// folder's own path.
std::string ResolveAgainst(const std::string& base, const std::string& name) {
  if (name.empty() || name.front() == '/') return name;
  return base + "/" + name;
}

// Reads by position, so the indexes must follow the order of kPrinterColumns, and the statement
// must stand on a row. A NULL devmode leaves devMode unset.
PrinterRecord ReadPrinter(const Statement& row) {
  PrinterRecord printer;
  printer.name = row.Text(0);
  printer.driver = row.Text(1);
  printer.port = row.Text(2);
  printer.comment = row.Text(3);
  printer.location = row.Text(4);
  printer.shareName = row.Text(5);
  printer.attributes = static_cast<DWORD>(row.Int(6));
  printer.priority = static_cast<DWORD>(row.Int(7));
  if (!row.IsNull(8)) printer.devMode = row.Blob(8);
  return printer;
}

// Shared by FindPrinter and ListPrinters. A column added or moved here needs the same change in
// ReadPrinter.
constexpr char kPrinterColumns[] =
    "name, driver, port, comment, location, share_name, attributes, priority, devmode";

}  // namespace

std::unique_ptr<Store> Store::Open(const std::string& directory) {
  DWORD failure = ERROR_SUCCESS;
  ConnectionLease connection = LeaseConnection(directory, &failure);
  if (!connection) {
    if (IsStoreFailure(failure)) NoteStoreFailure(failure);
    SetLastError(failure);
    return nullptr;
  }
  std::unique_ptr<Store> store(new Store(directory, std::move(connection)));
  // The flag lives on the pooled connection, so later calls on this thread skip the creation
  // check. A connection that may only read is not pooled and is checked on each Open.
  if (store->connection_.knownCreated()) return store;
  bool created = false;
  if (const DWORD error = store->CreateIfNeeded(&created); error != ERROR_SUCCESS) {
    SetLastError(error);
    return nullptr;
  }
  // Set before the events run, so that a handler opening the store again on this thread can get
  // the same connection and return early above.
  store->connection_.setKnownCreated();
  if (created) {
    // Only after the creation has committed: the event handlers open the printers themselves.
    for (const auto& builtIn : kBuiltIns) RunInitializeEvent(directory, builtIn.name);
  }
  return store;
}

// Reads the reason from the connection, so call it right after the failing step. In "return
// Failed()" the reason is fetched before the local Transaction is destroyed, and so before its
// rollback can replace the error.
DWORD Store::Failed() {
  const DWORD reason = StoreFailureOf(db_);
  if (IsStoreFailure(reason)) NoteStoreFailure(reason);
  return reason;
}

// Answers from what was found when the connection was opened, without running any SQL. The write
// methods ask this before they begin a transaction.
DWORD Store::WriteRefused() {
  const DWORD refusal = connection_.writeRefusal();
  if (refusal != ERROR_SUCCESS) NoteStoreFailure(refusal);
  return refusal;
}

DWORD Store::CreateIfNeeded(bool* created) {
  *created = false;
  {
    // In a new database the settings table does not exist yet, so preparing fails and ok() is
    // false, which counts as not created. The block ends this read before the journal mode changes
    // and the write transaction begins.
    Statement probe(db_, "SELECT value FROM settings WHERE key = 'created'");
    if (probe.ok() && probe.Step() == SQLITE_ROW) return ERROR_SUCCESS;
  }
  // Comes after the probe so that a store already created still opens for a user who may only read
  // it.
  if (const DWORD refusal = WriteRefused(); refusal != ERROR_SUCCESS) return refusal;
  // Concurrent readers and writers in other processes; persists in the database file.
  Execute(db_, "PRAGMA journal_mode=WAL");
  Transaction transaction(db_);
  if (!transaction.ok() || !Execute(db_, kSchema)) return Failed();
  {
    // The first probe ran without the write lock, so the answer may have changed. *created stays
    // false on this path, which keeps Open from running the initialise events for printers that
    // another process made.
    Statement probe(db_, "SELECT value FROM settings WHERE key = 'created'");
    if (probe.Step() == SQLITE_ROW) return transaction.Commit() ? ERROR_SUCCESS : Failed();  // another process won
  }
  // Passing an error_code keeps a failed copy from throwing, and creation goes on without that
  // file. The copies are not part of the transaction: a rollback leaves them in place, and the
  // next attempt overwrites them.
  std::error_code error;
  const std::filesystem::path driverFolder = DriverDirectory() + "/3";
  CreatePrivateDirectories(driverFolder.string());
  CreatePrivateDirectories(directory_ + "/output");
  const std::filesystem::path data = DataDirectory();
  // Beside the description files: the paper settings tool's launcher and the help pages.
  for (const char* shipped : {kToolLauncher, kHelpFile})
    std::filesystem::copy(data / shipped, driverFolder / shipped,
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive,
                          error);
  for (const auto& builtIn : kBuiltIns) {
    std::filesystem::copy_file(data / builtIn.dataFile, driverFolder / builtIn.dataFile,
                               std::filesystem::copy_options::overwrite_existing, error);
    // The two libraries are recorded by bare name and not copied to the driver folder;
    // ResolveLibrary looks them up in the installation.
    const std::vector<std::string> dependents = {kEngineLibrary, kInterfaceLibrary,
                                                 builtIn.dataFile, kHelpFile};
    // The driver entry has to exist before AddPrinter runs below, which refuses a printer whose
    // driver it cannot find.
    Statement driver(db_,
                     "INSERT OR REPLACE INTO drivers (name, environment, version, driver_file, "
                     "config_file, data_file, help_file, dependent_files, default_datatype) "
                     "VALUES (?1, ?2, 3, ?3, ?4, ?5, ?6, ?7, 'RAW')");
    driver.Bind(1, builtIn.name).Bind(2, kEnvironment).Bind(3, kEngineLibrary);
    driver.Bind(4, kInterfaceLibrary).Bind(5, builtIn.dataFile).Bind(6, kHelpFile);
    driver.Bind(7, JoinLines(dependents));
    if (!driver.Run()) return Failed();
    PrinterRecord printer;
    printer.name = builtIn.name;
    printer.driver = builtIn.name;
    // For a store in "/s" the first printer gets the port "file:/s/output/QV620.prn".
    printer.port = "file:" + directory_ + "/output/" + builtIn.outputFile;
    printer.attributes = PRINTER_ATTRIBUTE_LOCAL;
    // AddPrinter sees the open transaction and neither begins nor commits one. Returning its error
    // here rolls back the whole creation, schema included.
    if (const DWORD added = AddPrinter(printer); added != ERROR_SUCCESS) return added;
  }
  // A plain INSERT is enough because AddPrinter sets no default while the 'created' row is absent,
  // so neither key exists yet. Written in the same transaction as the rest, 'created' appears only
  // with a complete store.
  Statement defaults(db_,
                     "INSERT INTO settings (key, value) VALUES ('default_printer', ?1), "
                     "('created', '1')");
  defaults.Bind(1, kBuiltIns[0].name);
  if (!defaults.Run() || !transaction.Commit()) return Failed();
  *created = true;
  return ERROR_SUCCESS;
}

// Gives nullopt both for an unknown name and for a query that fails. The returned name has the
// stored spelling, which can differ in case from the one asked for.
std::optional<PrinterRecord> Store::FindPrinter(const std::string& name) {
  Statement query(db_, (std::string("SELECT ") + kPrinterColumns +
                        " FROM printers WHERE name = ?1")
                           .c_str());
  query.Bind(1, name);
  if (query.Step() != SQLITE_ROW) return std::nullopt;
  return ReadPrinter(query);
}

std::vector<PrinterRecord> Store::ListPrinters() {
  std::vector<PrinterRecord> printers;
  Statement query(db_,
                  (std::string("SELECT ") + kPrinterColumns + " FROM printers ORDER BY id").c_str());
  while (query.Step() == SQLITE_ROW) printers.push_back(ReadPrinter(query));
  return printers;
}

std::optional<DriverRecord> Store::FindDriver(const std::string& name) {
  Statement query(db_,
                  "SELECT name, environment, version, driver_file, config_file, data_file, "
                  "help_file, dependent_files, default_datatype FROM drivers WHERE name = ?1");
  query.Bind(1, name);
  if (query.Step() != SQLITE_ROW) return std::nullopt;
  DriverRecord driver;
  driver.name = query.Text(0);
  driver.environment = query.Text(1);
  driver.version = static_cast<DWORD>(query.Int(2));
  driver.driverFile = query.Text(3);
  driver.configFile = query.Text(4);
  driver.dataFile = query.Text(5);
  driver.helpFile = query.Text(6);
  driver.dependentFiles = SplitLines(query.Text(7));
  driver.defaultDataType = query.Text(8);
  return driver;
}

// Empty when there is no such row, and also after the last printer was deleted, since
// DeletePrinter then stores an empty value.
std::string Store::DefaultPrinter() {
  Statement query(db_, "SELECT value FROM settings WHERE key = 'default_printer'");
  return query.Step() == SQLITE_ROW ? query.Text(0) : std::string();
}

std::optional<StoredValue> Store::GetValue(const std::string& printer,
                                           const std::string& valueName) {
  Statement query(db_, "SELECT type, data FROM printer_values WHERE printer = ?1 AND name = ?2");
  query.Bind(1, printer).Bind(2, valueName);
  if (query.Step() != SQLITE_ROW) return std::nullopt;
  return StoredValue{static_cast<DWORD>(query.Int(0)), query.Blob(1)};
}

DWORD Store::SetValue(const std::string& printer, const std::string& valueName,
                      const StoredValue& value) {
  if (const DWORD refusal = WriteRefused(); refusal != ERROR_SUCCESS) return refusal;
  Transaction transaction(db_);
  if (!transaction.ok()) return Failed();
  // Selecting from printers does two jobs: an unknown printer yields no row to insert, and the
  // value is stored under the printer's own spelling. The WHERE also keeps SQLite from reading ON
  // CONFLICT as a join condition.
  Statement upsert(db_,
                   "INSERT INTO printer_values (printer, name, type, data) "
                   "SELECT name, ?2, ?3, ?4 FROM printers WHERE name = ?1 "
                   "ON CONFLICT (printer, name) DO UPDATE SET type = excluded.type, "
                   "data = excluded.data");
  upsert.Bind(1, printer).Bind(2, valueName).Bind(3, static_cast<std::int64_t>(value.type));
  upsert.BindBlob(4, value.data.data(), value.data.size());
  if (!upsert.Run()) return Failed();
  // Insert and update both count as one change, so 0 means the printer does not exist. Leaving
  // without Commit rolls back.
  if (sqlite3_changes(db_) != 1) return ERROR_INVALID_HANDLE;
  return transaction.Commit() ? ERROR_SUCCESS : Failed();
}

// Replaces every listed column, so pass a complete record, usually one from FindPrinter with
// changes made to it. The driver is not written, and the name only selects the row; an unset
// devMode clears the stored one.
DWORD Store::UpdatePrinter(const PrinterRecord& printer) {
  if (const DWORD refusal = WriteRefused(); refusal != ERROR_SUCCESS) return refusal;
  Transaction transaction(db_);
  if (!transaction.ok()) return Failed();
  Statement update(db_,
                   "UPDATE printers SET port = ?2, comment = ?3, location = ?4, share_name = ?5, "
                   "attributes = ?6, priority = ?7, devmode = ?8 WHERE name = ?1");
  update.Bind(1, printer.name).Bind(2, printer.port).Bind(3, printer.comment);
  update.Bind(4, printer.location).Bind(5, printer.shareName);
  update.Bind(6, static_cast<std::int64_t>(printer.attributes));
  update.Bind(7, static_cast<std::int64_t>(printer.priority));
  if (printer.devMode)
    update.BindBlob(8, printer.devMode->data(), printer.devMode->size());
  else
    update.BindNull(8);
  if (!update.Run()) return Failed();
  // SQLite counts matched rows even when the new values equal the old ones, so saving an unchanged
  // record still gives 1.
  if (sqlite3_changes(db_) != 1) return ERROR_INVALID_HANDLE;
  return transaction.Commit() ? ERROR_SUCCESS : Failed();
}

DWORD Store::AddPrinter(const PrinterRecord& printer) {
  // Runs inside the creation transaction or in its own.
  const bool ownTransaction = sqlite3_get_autocommit(db_) != 0;
  // Declared outside the block so that it lasts until the method returns; every early return below
  // then rolls back. Inside the creation transaction it stays empty.
  std::optional<Transaction> transaction;
  if (ownTransaction) {
    if (const DWORD refusal = WriteRefused(); refusal != ERROR_SUCCESS) return refusal;
    transaction.emplace(db_);
    if (!transaction->ok()) return Failed();
  }
  // Both checks run under the write lock, so no other process can add the same printer or remove
  // the driver between check and insert.
  if (FindPrinter(printer.name)) return ERROR_PRINTER_ALREADY_EXISTS;
  if (!FindDriver(printer.driver)) return ERROR_UNKNOWN_PRINTER_DRIVER;
  Statement insert(db_,
                   "INSERT INTO printers (name, driver, port, comment, location, share_name, "
                   "attributes, priority, devmode) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  insert.Bind(1, printer.name).Bind(2, printer.driver).Bind(3, printer.port);
  insert.Bind(4, printer.comment).Bind(5, printer.location).Bind(6, printer.shareName);
  insert.Bind(7, static_cast<std::int64_t>(printer.attributes));
  insert.Bind(8, static_cast<std::int64_t>(printer.priority));
  if (printer.devMode)
    insert.BindBlob(9, printer.devMode->data(), printer.devMode->size());
  else
    insert.BindNull(9);
  if (!insert.Run()) return Failed();
  // A printer without a default yet becomes the default.
  Statement defaults(db_,
                     "INSERT INTO settings (key, value) SELECT 'default_printer', ?1 "
                     "WHERE NOT EXISTS (SELECT 1 FROM settings WHERE key = 'default_printer' "
                     "AND value <> '') AND EXISTS (SELECT 1 FROM settings WHERE key = 'created') "
                     "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  // An empty default counts as none: after the last printer was deleted, adding "X" meets the
  // existing key and updates its value to "X". During creation the 'created' row is missing, so
  // nothing is inserted and CreateIfNeeded chooses the default.
  defaults.Bind(1, printer.name);
  if (!defaults.Run()) return Failed();
  if (transaction && !transaction->Commit()) return Failed();
  return ERROR_SUCCESS;
}

DWORD Store::DeletePrinter(const std::string& name) {
  if (const DWORD refusal = WriteRefused(); refusal != ERROR_SUCCESS) return refusal;
  Transaction transaction(db_);
  if (!transaction.ok()) return Failed();
  Statement values(db_, "DELETE FROM printer_values WHERE printer = ?1");
  values.Bind(1, name);
  Statement printer(db_, "DELETE FROM printers WHERE name = ?1");
  printer.Bind(1, name);
  // The values go first and the printer second, because sqlite3_changes below reports only the
  // latest statement. In the other order it would count deleted values.
  if (!values.Run() || !printer.Run()) return Failed();
  if (sqlite3_changes(db_) != 1) return ERROR_INVALID_HANDLE;
  // The default moves to the first remaining printer, or to none.
  Statement defaults(db_,
                     "UPDATE settings SET value = COALESCE((SELECT name FROM printers ORDER BY id "
                     "LIMIT 1), '') WHERE key = 'default_printer' AND value = ?1 COLLATE NOCASE");
  // Runs after the delete, so the subquery cannot pick the printer just removed. The change count
  // is not checked: 0 is normal when another printer is the default.
  defaults.Bind(1, name);
  if (!defaults.Run() || !transaction.Commit()) return Failed();
  return ERROR_SUCCESS;
}

DWORD Store::SetDefaultPrinter(const std::string& name) {
  if (const DWORD refusal = WriteRefused(); refusal != ERROR_SUCCESS) return refusal;
  Transaction transaction(db_);
  if (!transaction.ok()) return Failed();
  // Takes the name from the printers table, so the default is saved in its stored spelling. An
  // unknown name selects no row, leaves the old default alone and shows up as 0 changes.
  Statement update(db_,
                   "INSERT INTO settings (key, value) SELECT 'default_printer', name FROM printers "
                   "WHERE name = ?1 ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  update.Bind(1, name);
  if (!update.Run()) return Failed();
  if (sqlite3_changes(db_) != 1) return ERROR_INVALID_PRINTER_NAME;
  return transaction.Commit() ? ERROR_SUCCESS : Failed();
}

std::optional<std::string> Store::ResolveLibrary(const std::string& name) const {
  return InstalledLibraryPath(name);
}

// Only builds the path, without checking that the file exists. Unlike ResolveLibrary it accepts an
// absolute path to any folder.
std::string Store::ResolveDriverFile(const std::string& name) const {
  return ResolveAgainst(DriverDirectory() + "/3", name);
}

}  // namespace qv::spooler
