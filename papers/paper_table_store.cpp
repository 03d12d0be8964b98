// Loading and storing the tool's paper table through the spooler and the printer's driver.
#include "papers/paper_table_store.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "common/paper_table.h"
#include "platform/base/little_endian.h"
#include "platform/spooler/scoped_printer.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/store_transaction.h"
#include "platform/windows/windows.h"
#include "papers/legacy_paper_record.h"
#include "papers/spooler_buffer.h"
#include "papers/tool_texts.h"

namespace qv::papers {

namespace {

// The value's name for the system-code-page calls, from the one the drivers use.
template <std::size_t N>
constexpr std::array<char, N> Narrow(const char16_t (&wide)[N]) {
  std::array<char, N> narrow{};
  for (std::size_t i = 0; i < N; ++i) narrow[i] = static_cast<char>(wide[i]);
  return narrow;
}
constexpr auto kLabelDataNameA = Narrow(kLabelDataValue);
constexpr std::size_t kPaperNameSlot = 64;  // bytes per name of DC_PAPERNAMES

// Opens a printer by its system code page name; for writing with all access and raw data.
ScopedPrinter OpenByName(const std::string& name, bool forWriting) {
  char rawType[] = "RAW";
  PRINTER_DEFAULTSA defaults{rawType, nullptr, PRINTER_ALL_ACCESS};
  HANDLE handle = nullptr;
  if (!OpenPrinterA(name.c_str(), &handle, forWriting ? &defaults : nullptr)) handle = nullptr;
  return ScopedPrinter(handle);
}

// PRINTER_INFO_2A of an open printer, read with a size query first.
std::optional<SpoolerBuffer> ReadPrinterInfo(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterA(printer, 2, nullptr, 0, &needed);
  if (needed < sizeof(PRINTER_INFO_2A)) return std::nullopt;
  SpoolerBuffer buffer(needed);
  if (!GetPrinterA(printer, 2, buffer.data(), needed, &needed)) return std::nullopt;
  return buffer;
}

// A stored value of the printer. The first read offers room for expectedSize bytes (what was
// just stored), so a value that holds no more is read at once; otherwise it learns the size
// and reads again.
std::optional<std::vector<BYTE>> ReadValue(HANDLE printer, const char* name, std::size_t expectedSize) {
  std::vector<BYTE> value(expectedSize);
  DWORD needed = 0;
  const DWORD offered = static_cast<DWORD>(value.size());
  DWORD result = GetPrinterDataA(printer, name, nullptr, offered ? value.data() : nullptr, offered, &needed);
  if (result == ERROR_SUCCESS) {
    value.resize(std::min<std::size_t>(value.size(), needed));
    return value;
  }
  if (result != ERROR_MORE_DATA) return std::nullopt;
  value.assign(needed, 0);
  if (GetPrinterDataA(printer, name, nullptr, value.data(), needed, &needed) != ERROR_SUCCESS) return std::nullopt;
  value.resize(std::min<std::size_t>(value.size(), needed));
  return value;
}

std::optional<DWORD> StoredSize(HANDLE printer, const char* name) {
  DWORD needed = 0;
  DWORD result = GetPrinterDataA(printer, name, nullptr, nullptr, 0, &needed);
  if (result != ERROR_MORE_DATA && result != ERROR_SUCCESS) return std::nullopt;
  return needed;
}

std::vector<BYTE> LegacyLabelData(const std::vector<Paper>& papers) {
  std::vector<BYTE> bytes;
  bytes.reserve(kLegacyRecordSize * papers.size());
  for (const Paper& paper : papers) {
    LegacyPaperRecord legacy = ToLegacyRecord(paper.record);
    bytes.insert(bytes.end(), legacy.begin(), legacy.end());
  }
  return bytes;
}

void StoreCount(HANDLE printer, DWORD count) {
  BYTE bytes[4];
  le::Write32(bytes, count);
  SetPrinterDataA(printer, kEntryLabelCountValue, REG_DWORD, bytes, 4);
}

// The NT family's table: count and records, stored as the drivers store it.
void StoreNtTable(HANDLE printer, const std::vector<Paper>& papers) {
  std::vector<PaperRecord> records;
  records.reserve(papers.size());
  for (const Paper& paper : papers) records.push_back(paper.record);
  WritePaperTable(printer, PaperTable(std::move(records)));
}

// True for a value in the NT family's form: a count, records of 160 bytes, and nothing else.
bool IsNtFormValue(const std::vector<BYTE>& value) {
  auto dword = [&](std::size_t at) -> std::size_t { return le::Read32(value.data() + at); };
  return value.size() >= 4 + kPaperRecordSize && dword(4) == kPaperRecordSize &&
         value.size() == 4 + kPaperRecordSize * dword(0);
}

// The records of a 98/Me LabelData value for count papers: its first count whole 112-byte
// records. A value that a refused store cut inside a record still holds them; one in the NT
// family's form is not read as one.
std::optional<std::vector<PaperRecord>> LegacyTable(const std::vector<BYTE>& value, std::size_t count) {
  if (IsNtFormValue(value) || value.size() / kLegacyRecordSize < count) return std::nullopt;
  std::vector<PaperRecord> records;
  records.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    records.push_back(FromLegacyRecord(
        std::span<const BYTE, kLegacyRecordSize>(value.data() + kLegacyRecordSize * i, kLegacyRecordSize)));
  return records;
}

// The records of an NT family value for count papers, whatever count it stores.
std::optional<std::vector<PaperRecord>> NtTable(const std::vector<BYTE>& value, std::size_t count) {
  std::optional<PaperTable> table = PaperTable::FromLabelData(value, count);
  if (!table) return std::nullopt;
  return std::move(table->records());
}

// The built-in papers with their names in the family's form.
std::optional<std::vector<PaperRecord>> BuiltInTable(PlatformFamily family) {
  std::vector<PaperRecord> records;
  for (int i = 0; i < kBuiltInPaperCount; ++i) {
    std::optional<PaperRecord> record = BuiltInPaper(i);
    if (family == PlatformFamily::Win9x) record = NameFieldToAnsi(*record);
    if (!record) return std::nullopt;
    records.push_back(*record);
  }
  return records;
}

}  // namespace

std::optional<LoadedPapers> PaperTableStore::load(bool takeDefaultPaper, int currentPaper) const {
  return read(takeDefaultPaper, currentPaper, 0);
}

std::optional<TableStamp> PaperTableStore::stamp() const {
  if (printerName_.empty()) return std::nullopt;
  try {
    ScopedPrinter printer = OpenByName(printerName_, false);
    if (!printer.get()) return std::nullopt;
    qv::spooler::StoreTransaction snapshot(qv::spooler::StoreTransaction::Kind::Snapshot);
    return stampOf(printer.get(), std::size_t{0});
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

TableStamp PaperTableStore::stampOf(void* printer, const std::optional<std::vector<BYTE>>& labelData) const {
  // Each value as a presence byte, then its bytes: a missing value differs from an empty one.
  TableStamp stamp;
  auto add = [&](const std::optional<std::vector<BYTE>>& value) {
    // Room first: GCC 12 at -O3 misreads the bound of an insert into a one-byte vector.
    stamp.reserve(stamp.size() + 1 + (value ? value->size() : 0));
    stamp.push_back(value ? 1 : 0);
    if (value) stamp.insert(stamp.end(), value->begin(), value->end());
  };
  add(labelData);
  if (family_ == PlatformFamily::Win9x) add(ReadValue(printer, kEntryLabelCountValue, 4));
  return stamp;
}

TableStamp PaperTableStore::stampOf(void* printer, std::size_t expectedSize) const {
  return stampOf(printer, ReadValue(printer, kLabelDataNameA.data(), expectedSize));
}

std::optional<LoadedPapers> PaperTableStore::read(bool takeDefaultPaper, int currentPaper,
                                                  std::size_t expectedSize) const {
  const std::string& name = printerName_;
  if (name.empty()) return std::nullopt;
  int paper = currentPaper;
  try {
    // One handle for the printer's details and its table; the names come from the driver. One
    // snapshot for all of them: another program's change between the count and the names
    // would make them disagree (and outgrow the names' buffer).
    ScopedPrinter printer = OpenByName(name, false);
    if (!printer.get()) return std::nullopt;
    qv::spooler::StoreTransaction snapshot(qv::spooler::StoreTransaction::Kind::Snapshot);
    {
      std::optional<SpoolerBuffer> info = ReadPrinterInfo(printer.get());
      if (!info) return std::nullopt;
      const auto* details = reinterpret_cast<const PRINTER_INFO_2A*>(info->data());
      if (takeDefaultPaper && details->pDevMode) paper = details->pDevMode->dmPaperSize - kFirstPaperNumber;
    }
    int count = DeviceCapabilitiesA(name.c_str(), nullptr, DC_PAPERNAMES, nullptr, nullptr);
    if (count <= 0) return std::nullopt;
    std::vector<char> slots(kPaperNameSlot * static_cast<std::size_t>(count) + 1, '\0');
    int fetched = DeviceCapabilitiesA(name.c_str(), nullptr, DC_PAPERNAMES, slots.data(), nullptr);
    if (fetched != count) return std::nullopt;
    if (paper < 0 || paper >= count) paper = 0;

    const std::optional<std::vector<BYTE>> value = ReadValue(printer.get(), kLabelDataNameA.data(), expectedSize);
    std::optional<std::vector<PaperRecord>> records;
    if (value)
      records = family_ == PlatformFamily::Nt ? NtTable(*value, static_cast<std::size_t>(count))
                                              : LegacyTable(*value, static_cast<std::size_t>(count));
    if (!records && builtInWhenUnstored_ && count == kBuiltInPaperCount) records = BuiltInTable(family_);
    if (!records) return std::nullopt;
    LoadedPapers loaded;
    loaded.stamp = stampOf(printer.get(), value);
    loaded.papers.reserve(records->size());
    for (int i = 0; i < count; ++i) {
      const char* slot = slots.data() + kPaperNameSlot * i;
      loaded.papers.push_back({(*records)[i], std::string(slot, strnlen(slot, kPaperNameSlot))});
    }
    loaded.currentPaper = paper;
    return loaded;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::size_t PaperTableStore::labelDataSize(std::size_t papers) const {
  return family_ == PlatformFamily::Nt ? 4 + kPaperRecordSize * papers : kLegacyRecordSize * papers;
}

void PaperTableStore::write(void* printer, const std::vector<Paper>& papers) const {
  if (family_ == PlatformFamily::Nt) {
    StoreNtTable(printer, papers);
  } else {
    StoreCount(printer, static_cast<DWORD>(papers.size()));
    const std::vector<BYTE> bytes = LegacyLabelData(papers);
    SetPrinterDataA(printer, kLabelDataNameA.data(), REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
  }
}

std::optional<LoadedPapers> PaperTableStore::store(LoadedPapers edit, bool sizeChanged, int paperIndex,
                                                   bool* stale) const {
  const std::string& name = printerName_;
  if (stale) *stale = false;
  if (name.empty()) return std::nullopt;
  {
    ScopedPrinter printer = OpenByName(name, true);
    if (!printer.get()) return std::nullopt;
    qv::spooler::StoreTransaction transaction;
    // Offered room for the stamp's table: an unchanged one is read in one call.
    if (edit.stamp && stampOf(printer.get(), edit.stamp->size()) != *edit.stamp) {
      if (stale) *stale = true;
      return std::nullopt;
    }
    write(printer.get(), edit.papers);
    const bool warned = checkCapacity(printer.get(), edit);
    if (updateDefaultSettings(printer.get(), edit.papers, paperIndex)) sizeChanged = true;
    // A large table that the store did not keep is told of, as the capacity check tells it.
    if (transaction.Commit() != ERROR_SUCCESS && !warned &&
        edit.papers.size() > static_cast<std::size_t>(kPapersBeforeCapacityCheck))
      Warn(messages_, ToolString(kStrAppTitle), text::kStoreFailed);
  }
  // Told once other programs can read the change (after the command line's own transaction).
  if (sizeChanged)
    qv::spooler::AfterCommit([name] {
      SendMessageTimeoutA(HWND_BROADCAST, WM_DEVMODECHANGE, 0, reinterpret_cast<LPARAM>(name.c_str()), SMTO_NORMAL,
                          1000, nullptr);
    });
  // The papers as the driver now reports them, from one read of what was just stored.
  if (std::optional<LoadedPapers> stored = read(false, edit.currentPaper, labelDataSize(edit.papers.size())))
    return stored;
  // The driver could not be asked: keep the table as written, with its own names.
  for (Paper& paper : edit.papers) paper.name = NameOfRecord(paper.record, family_);
  edit.stamp = stamp();
  const int count = static_cast<int>(edit.papers.size());
  if (edit.currentPaper >= count) edit.currentPaper = count - 1;
  if (edit.currentPaper < 0) edit.currentPaper = 0;
  return edit;
}

bool PaperTableStore::checkCapacity(void* printer, LoadedPapers& edit) const {
  const std::size_t papers = edit.papers.size();
  if (papers <= static_cast<std::size_t>(kPapersBeforeCapacityCheck)) return false;
  bool nt = family_ == PlatformFamily::Nt;
  std::size_t written = labelDataSize(papers);
  std::optional<DWORD> stored = StoredSize(printer, kLabelDataNameA.data());
  if (stored && *stored == written) return false;
  std::size_t size = stored.value_or(0);
  std::size_t kept = nt ? (size < 4 ? 0 : (size - 4) / kPaperRecordSize) : size / kLegacyRecordSize;
  kept = std::min(kept, papers);
  edit.papers.resize(kept);
  if (nt)
    StoreNtTable(printer, edit.papers);
  else
    StoreCount(printer, static_cast<DWORD>(kept));
  if (edit.currentPaper > static_cast<int>(kept) - 1) edit.currentPaper = static_cast<int>(kept) - 1;
  if (edit.currentPaper < 0) edit.currentPaper = 0;
  Warn(messages_, ToolString(kStrAppTitle), text::kStoreFailed);
  return true;
}

bool PaperTableStore::updateDefaultSettings(void* printer, const std::vector<Paper>& papers, int paperIndex) const {
  if (paperIndex < 0 || paperIndex >= static_cast<int>(papers.size())) return false;
  std::string name = printerName_;
  LONG size = DocumentPropertiesA(nullptr, printer, name.data(), nullptr, nullptr, 0);
  if (size < static_cast<LONG>(sizeof(DEVMODEA))) return false;
  SpoolerBuffer settings(static_cast<std::size_t>(size));
  auto* devMode = reinterpret_cast<DEVMODEA*>(settings.data());
  if (DocumentPropertiesA(nullptr, printer, name.data(), devMode, nullptr, DM_OUT_BUFFER) < 0) return false;
  if (devMode->dmPaperSize != kFirstPaperNumber + paperIndex) return false;
  std::size_t total = static_cast<std::size_t>(devMode->dmSize) + devMode->dmDriverExtra;
  bool nt = family_ == PlatformFamily::Nt;
  std::size_t copySize = nt ? kPaperRecordSize : kLegacyRecordSize;
  // The paper copy ends the private part; settings that cannot hold one are left alone.
  if (total > settings.size() || devMode->dmDriverExtra < copySize) return false;
  BYTE* copy = settings.data() + total - copySize;
  const PaperRecord& record = papers[static_cast<std::size_t>(paperIndex)].record;
  if (nt) {
    std::memcpy(copy, &record, kPaperRecordSize);
  } else {
    LegacyPaperRecord legacy = ToLegacyRecord(record);
    std::memcpy(copy, legacy.data(), legacy.size());
  }
  std::optional<SpoolerBuffer> info = ReadPrinterInfo(printer);
  if (!info) return false;
  // The printer's own pDevMode may be smaller than these settings; point it at them instead
  // of copying over it.
  reinterpret_cast<PRINTER_INFO_2A*>(info->data())->pDevMode = devMode;
  SetPrinterA(printer, 2, info->data(), 0);
  return true;
}

}  // namespace qv::papers
