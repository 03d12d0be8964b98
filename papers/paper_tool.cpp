// The application object of the paper settings tool: printers, papers and the table store.
#include "papers/paper_tool.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "common/paper_table.h"
#include "platform/base/little_endian.h"
#include "platform/spooler/scoped_printer.h"
#include "platform/spooler/spooler.h"
#include "platform/windows/windows.h"
#include "papers/legacy_paper_record.h"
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

// A zero-filled buffer aligned for the pointer-holding structures the spooler writes into it.
class Buffer {
 public:
  explicit Buffer(std::size_t size) : words_(new std::uint64_t[(size + 7) / 8 + 1]()), size_(size) {}
  BYTE* data() { return reinterpret_cast<BYTE*>(words_.get()); }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<std::uint64_t[]> words_;
  std::size_t size_;
};

// Opens a printer by its system code page name; for writing with all access and raw data.
ScopedPrinter OpenByName(const std::string& name, bool forWriting) {
  char rawType[] = "RAW";
  PRINTER_DEFAULTSA defaults{rawType, nullptr, PRINTER_ALL_ACCESS};
  HANDLE handle = nullptr;
  if (!OpenPrinterA(name.c_str(), &handle, forWriting ? &defaults : nullptr)) handle = nullptr;
  return ScopedPrinter(handle);
}

// PRINTER_INFO_2A of an open printer, read with a size query first.
std::optional<Buffer> ReadPrinterInfo(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterA(printer, 2, nullptr, 0, &needed);
  if (needed < sizeof(PRINTER_INFO_2A)) return std::nullopt;
  Buffer buffer(needed);
  if (!GetPrinterA(printer, 2, buffer.data(), needed, &needed)) return std::nullopt;
  return buffer;
}

// A stored value of the printer, read with a size query first.
std::optional<std::vector<BYTE>> ReadValue(HANDLE printer, const char* name) {
  DWORD needed = 0;
  DWORD result = GetPrinterDataA(printer, name, nullptr, nullptr, 0, &needed);
  if (result != ERROR_MORE_DATA && result != ERROR_SUCCESS) return std::nullopt;
  std::vector<BYTE> value(needed);
  if (needed == 0) return value;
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

std::vector<BYTE> NtLabelData(const std::vector<Paper>& papers) {
  std::vector<PaperRecord> records;
  records.reserve(papers.size());
  for (const Paper& paper : papers) records.push_back(paper.record);
  return PaperTable(std::move(records)).toLabelData();
}

void StoreBytes(HANDLE printer, const std::vector<BYTE>& bytes) {
  SetPrinterDataA(printer, kLabelDataNameA.data(), REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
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

// The records of an NT family LabelData value for count papers, whatever count it stores.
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

std::string CommandLineOf(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

std::string PrinterNameFromCommandLine(std::string_view commandLine) {
  std::size_t at = commandLine.find("\"/P");
  if (at == std::string_view::npos) return {};
  std::string_view rest = commandLine.substr(at + 3);
  if (rest.empty()) return {};
  return std::string(rest.substr(0, rest.size() - 1));
}

// Tells the observers, once the outermost operation ends, what it changed: the current printer,
// paper and held paper by comparison with how they were, the papers when they were replaced.
class PaperTool::Notifier {
 public:
  explicit Notifier(PaperTool& tool) : tool_(tool), outermost_(tool.depth_++ == 0) {
    if (!outermost_) return;
    tool_.papersReplaced_ = false;
    tool_.printersReplaced_ = false;
    printer_ = tool_.currentPrinter_;
    paper_ = tool_.currentPaper_;
    held_ = tool_.heldPaper_;
  }
  ~Notifier() {
    --tool_.depth_;
    if (!outermost_) return;
    bool printer = tool_.printersReplaced_ || printer_ != tool_.currentPrinter_;
    bool papers = tool_.papersReplaced_;
    bool paper = paper_ != tool_.currentPaper_;
    bool held = !SameRecord(held_, tool_.heldPaper_);
    // A copy: an observer may unsubscribe while it is told.
    std::vector<PaperToolObserver*> observers = tool_.observers_;
    for (PaperToolObserver* observer : observers) {
      if (printer) observer->printerChanged();
      if (papers) observer->papersChanged();
      if (paper) observer->currentPaperChanged();
      if (held) observer->heldPaperChanged();
    }
  }
  Notifier(const Notifier&) = delete;
  Notifier& operator=(const Notifier&) = delete;

 private:
  static bool SameRecord(const std::optional<PaperRecord>& a, const std::optional<PaperRecord>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || std::memcmp(&*a, &*b, sizeof(PaperRecord)) == 0;
  }

  PaperTool& tool_;
  bool outermost_;
  int printer_ = 0;
  int paper_ = 0;
  std::optional<PaperRecord> held_;
};

const std::string& PaperTool::printerName() const {
  static const std::string none;
  if (currentPrinter_ < 0 || currentPrinter_ >= static_cast<int>(printers_.size())) return none;
  return printers_[currentPrinter_].name;
}

HeadForm PaperTool::form() const {
  bool known = currentPrinter_ >= 0 && currentPrinter_ < static_cast<int>(printers_.size());
  return known ? printers_[currentPrinter_].model : PrinterModel::TwoHead;
}

std::vector<std::string> PaperTool::paperNames() const {
  std::vector<std::string> names;
  names.reserve(papers_.size());
  for (const Paper& paper : papers_) names.push_back(paper.name);
  return names;
}

std::vector<PaperRecord> PaperTool::records() const {
  std::vector<PaperRecord> records;
  records.reserve(papers_.size());
  for (const Paper& paper : papers_) records.push_back(paper.record);
  return records;
}

void PaperTool::subscribe(PaperToolObserver& observer) {
  if (std::find(observers_.begin(), observers_.end(), &observer) == observers_.end())
    observers_.push_back(&observer);
}

void PaperTool::unsubscribe(PaperToolObserver& observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer), observers_.end());
}

void PaperTool::replacePapers(std::vector<Paper> papers, int currentPaper) {
  Notifier notifier(*this);
  papers_ = std::move(papers);
  currentPaper_ = currentPaper;
  papersReplaced_ = true;
}

void PaperTool::replacePrinters(std::vector<Printer> printers, int currentPrinter) {
  Notifier notifier(*this);
  printers_ = std::move(printers);
  currentPrinter_ = currentPrinter;
  printersReplaced_ = true;
}

void PaperTool::setCurrentPaper(int index) {
  if (index < 0 || index >= paperCount()) return;
  Notifier notifier(*this);
  currentPaper_ = index;
}

void PaperTool::setHeldPaper(std::optional<PaperRecord> paper) {
  Notifier notifier(*this);
  heldPaper_ = std::move(paper);
}

bool PaperTool::edit(const std::function<bool(PaperEdit&)>& change) {
  Notifier notifier(*this);
  try {
    PaperEdit draft{papers_, currentPaper_, heldPaper_};
    if (!change(draft)) return false;
    papers_ = std::move(draft.papers);
    currentPaper_ = draft.currentPaper;
    heldPaper_ = std::move(draft.heldPaper);
    papersReplaced_ = true;
    return storeTable(draft.sizeChanged, draft.storedPaper);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

StartResult PaperTool::startUp(std::string_view commandLine) {
  if (HWND running = FindWindowW(kMainWindowClass, kMainWindowTitle)) {
    PostMessageW(running, kActivateMessage, 0, 0);
    return StartResult::ActivatedOther;
  }
  std::string requested = PrinterNameFromCommandLine(commandLine);
  std::optional<PlatformFamily> family = SupportedPlatform();
  if (!family) return StartResult::Refused;
  platform = *family;
  Notifier notifier(*this);
  if (!enumeratePrinters(requested)) return StartResult::Refused;
  if (!loadPapers(true)) return StartResult::Refused;
  return StartResult::Run;
}

bool PaperTool::enumeratePrinters(std::string_view requestedName) {
  DWORD flags = platform == PlatformFamily::Nt ? PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS : PRINTER_ENUM_LOCAL;
  DWORD needed = 0, returned = 0;
  EnumPrintersA(flags, nullptr, 2, nullptr, 0, &needed, &returned);
  if (needed == 0) return false;
  std::vector<Printer> found;
  try {
    Buffer buffer(needed);
    if (!EnumPrintersA(flags, nullptr, 2, buffer.data(), needed, &needed, &returned)) return false;
    if (static_cast<std::size_t>(returned) > needed / sizeof(PRINTER_INFO_2A)) return false;
    auto* printers = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) {
      const char* driver = printers[i].pDriverName;
      const char* name = printers[i].pPrinterName;
      if (driver == nullptr || name == nullptr) continue;
      if (std::optional<PrinterModel> model = ModelFromDriverName(driver)) found.push_back({name, *model});
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (found.empty()) return false;
  int current = 0;
  if (!requestedName.empty())
    for (std::size_t i = 0; i < found.size(); ++i)
      if (found[i].name == requestedName) {
        current = static_cast<int>(i);
        break;
      }
  replacePrinters(std::move(found), current);
  return true;
}

bool PaperTool::loadPapers(bool takeDefaultPaper) {
  const std::string name = printerName();
  if (name.empty()) return false;
  int paper = currentPaper_;
  try {
    {
      ScopedPrinter printer = OpenByName(name, false);
      if (!printer.get()) return false;
      std::optional<Buffer> info = ReadPrinterInfo(printer.get());
      if (!info) return false;
      const auto* details = reinterpret_cast<const PRINTER_INFO_2A*>(info->data());
      if (takeDefaultPaper && details->pDevMode) paper = details->pDevMode->dmPaperSize - kFirstPaperNumber;
    }
    int count = DeviceCapabilitiesA(name.c_str(), nullptr, DC_PAPERNAMES, nullptr, nullptr);
    if (count <= 0) return false;
    std::vector<char> slots(kPaperNameSlot * static_cast<std::size_t>(count) + 1, '\0');
    int fetched = DeviceCapabilitiesA(name.c_str(), nullptr, DC_PAPERNAMES, slots.data(), nullptr);
    if (fetched != count) return false;
    if (paper < 0 || paper >= count) paper = 0;

    std::optional<std::vector<BYTE>> value;
    {
      ScopedPrinter printer = OpenByName(name, false);
      if (!printer.get()) return false;
      value = ReadValue(printer.get(), kLabelDataNameA.data());
    }
    std::optional<std::vector<PaperRecord>> records;
    if (value)
      records = platform == PlatformFamily::Nt
                    ? NtTable(*value, static_cast<std::size_t>(count))
                    : LegacyTable(*value, static_cast<std::size_t>(count));
    if (!records && builtInWhenUnstored && count == kBuiltInPaperCount) records = BuiltInTable(platform);
    if (!records) return false;
    std::vector<Paper> papers;
    papers.reserve(records->size());
    for (int i = 0; i < count; ++i) {
      const char* slot = slots.data() + kPaperNameSlot * i;
      papers.push_back({(*records)[i], std::string(slot, strnlen(slot, kPaperNameSlot))});
    }
    replacePapers(std::move(papers), paper);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool PaperTool::selectPrinter(int index) {
  if (index < 0 || index >= static_cast<int>(printers_.size())) return false;
  Notifier notifier(*this);
  int previousPrinter = currentPrinter_, previousPaper = currentPaper_;
  currentPrinter_ = index;
  currentPaper_ = 0;
  if (loadPapers(true)) return true;
  // Never go on with the previous printer's table under the new printer's name.
  currentPrinter_ = previousPrinter;
  currentPaper_ = previousPaper;
  return false;
}

bool PaperTool::storeTable(bool sizeChanged, int paperIndex) {
  const std::string name = printerName();
  if (name.empty()) return false;
  Notifier notifier(*this);
  {
    ScopedPrinter printer = OpenByName(name, true);
    if (!printer.get()) return false;
    if (platform == PlatformFamily::Nt) {
      StoreBytes(printer.get(), NtLabelData(papers_));
    } else {
      StoreCount(printer.get(), static_cast<DWORD>(papers_.size()));
      StoreBytes(printer.get(), LegacyLabelData(papers_));
    }
    checkCapacity(printer.get(), papers_.size());
  }
  {
    ScopedPrinter printer = OpenByName(name, true);
    if (printer.get() && updateDefaultSettings(printer.get(), paperIndex)) sizeChanged = true;
  }
  if (sizeChanged)
    SendMessageTimeoutA(HWND_BROADCAST, WM_DEVMODECHANGE, 0, reinterpret_cast<LPARAM>(name.c_str()), SMTO_NORMAL,
                        1000, nullptr);
  if (!loadPapers(false)) {
    // The driver could not be asked: keep the table as written, with its own names.
    for (Paper& paper : papers_) paper.name = NameOfRecord(paper.record, platform);
    papersReplaced_ = true;
    if (currentPaper_ >= paperCount()) currentPaper_ = paperCount() - 1;
    if (currentPaper_ < 0) currentPaper_ = 0;
  }
  return true;
}

void PaperTool::checkCapacity(void* printer, std::size_t papers) {
  if (papers <= static_cast<std::size_t>(kPapersBeforeCapacityCheck)) return;
  bool nt = platform == PlatformFamily::Nt;
  std::size_t written = nt ? 4 + kPaperRecordSize * papers : kLegacyRecordSize * papers;
  std::optional<DWORD> stored = StoredSize(printer, kLabelDataNameA.data());
  if (stored && *stored == written) return;
  std::size_t size = stored.value_or(0);
  std::size_t kept = nt ? (size < 4 ? 0 : (size - 4) / kPaperRecordSize) : size / kLegacyRecordSize;
  kept = std::min(kept, papers);
  papers_.resize(kept);
  papersReplaced_ = true;
  if (nt)
    StoreBytes(printer, NtLabelData(papers_));
  else
    StoreCount(printer, static_cast<DWORD>(kept));
  if (currentPaper_ > static_cast<int>(kept) - 1) currentPaper_ = static_cast<int>(kept) - 1;
  if (currentPaper_ < 0) currentPaper_ = 0;
  Warn(messages_, ToolString(kStrAppTitle), text::kStoreFailed);
}

bool PaperTool::updateDefaultSettings(void* printer, int paperIndex) {
  if (paperIndex < 0 || paperIndex >= paperCount()) return false;
  std::string name = printerName();
  LONG size = DocumentPropertiesA(nullptr, printer, name.data(), nullptr, nullptr, 0);
  if (size < static_cast<LONG>(sizeof(DEVMODEA))) return false;
  Buffer settings(static_cast<std::size_t>(size));
  auto* devMode = reinterpret_cast<DEVMODEA*>(settings.data());
  if (DocumentPropertiesA(nullptr, printer, name.data(), devMode, nullptr, DM_OUT_BUFFER) < 0) return false;
  if (devMode->dmPaperSize != kFirstPaperNumber + paperIndex) return false;
  std::size_t total = static_cast<std::size_t>(devMode->dmSize) + devMode->dmDriverExtra;
  bool nt = platform == PlatformFamily::Nt;
  std::size_t copySize = nt ? kPaperRecordSize : kLegacyRecordSize;
  // The paper copy ends the private part; settings that cannot hold one are left alone.
  if (total > settings.size() || devMode->dmDriverExtra < copySize) return false;
  BYTE* copy = settings.data() + total - copySize;
  const PaperRecord& record = papers_[paperIndex].record;
  if (nt) {
    std::memcpy(copy, &record, kPaperRecordSize);
  } else {
    LegacyPaperRecord legacy = ToLegacyRecord(record);
    std::memcpy(copy, legacy.data(), legacy.size());
  }
  std::optional<Buffer> info = ReadPrinterInfo(printer);
  if (!info) return false;
  // The printer's own pDevMode may be smaller than these settings; point it at them instead
  // of copying over it.
  reinterpret_cast<PRINTER_INFO_2A*>(info->data())->pDevMode = devMode;
  SetPrinterA(printer, 2, info->data(), 0);
  return true;
}

}  // namespace qv::papers
