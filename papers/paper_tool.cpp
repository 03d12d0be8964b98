// The application object of the paper settings tool: printers, papers and their observers.
#include "papers/paper_tool.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/spooler/spooler.h"
#include "papers/spooler_buffer.h"
#include "papers/tool_texts.h"

namespace qv::papers {

// Keeps the printers, the current printer's papers and the held paper, and tells the windows when
// they change. enumeratePrinters fills the list, loadPapers reads the current printer's table
// through a PaperTableStore, and edit changes a copy, puts it in place and hands it to storeTable,
// which takes back what the printer now holds. Changes run under a Notifier; these nest through
// depth_, and only the outermost one tells the observers. stamp_ travels with the papers from load
// to store, so that a table stored by another program in between is noticed.
std::string CommandLineOf(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

// For "/PZAM QV-620" with its quotes the match is at 0, the rest starts at 3, and dropping the
// last character, here the closing quote, leaves ZAM QV-620. That character goes whatever it is.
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
    // The flags are cleared only here, so what nested operations replace adds up until the
    // outermost one ends.
    tool_.papersReplaced_ = false;
    tool_.printersReplaced_ = false;
    printer_ = tool_.currentPrinter_;
    paper_ = tool_.currentPaper_;
    held_ = tool_.heldPaper_;
  }
  ~Notifier() {
    // The depth drops before the observers are told, so an observer that changes the tool starts
    // an outermost operation of its own. That one resets the shared flags, which is why the
    // results are taken into locals first.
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
  // The result is a reference, so the empty name has to outlive the call.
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
  // Without a stamp followStore leaves these papers alone, and the next store has no earlier table
  // to compare with.
  stamp_.reset();
}

void PaperTool::takeLoaded(LoadedPapers loaded) {
  replacePapers(std::move(loaded.papers), loaded.currentPaper);
  // Set last, because replacePapers clears the stamp.
  stamp_ = std::move(loaded.stamp);
}

void PaperTool::replacePrinters(std::vector<Printer> printers, int currentPrinter) {
  Notifier notifier(*this);
  printers_ = std::move(printers);
  currentPrinter_ = currentPrinter;
  printersReplaced_ = true;
  stamp_.reset();  // the papers' table may be another printer's now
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
    // change works on this copy, so its refusal leaves the papers, the current paper and the held
    // paper untouched.
    PaperEdit draft{papers_, currentPaper_, heldPaper_};
    if (!change(draft)) return false;
    // Kept for the stale case: storeTable then reloads the papers but does not touch the held
    // paper.
    std::optional<PaperRecord> held = heldPaper_;
    papers_ = std::move(draft.papers);
    currentPaper_ = draft.currentPaper;
    heldPaper_ = std::move(draft.heldPaper);
    papersReplaced_ = true;
    if (storeTable(draft.sizeChanged, draft.storedPaper)) return true;
    // Refused over another program's table: the edit is undone whole, the cut paper too.
    if (refusedAsStale_) heldPaper_ = std::move(held);
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool PaperTool::startUp(std::string_view commandLine) {
  std::string requested = PrinterNameFromCommandLine(commandLine);
  std::optional<PlatformFamily> family = SupportedPlatform();
  if (!family) return false;
  // Set before the steps below: enumeratePrinters picks its flags by it, and tableStore passes it
  // on.
  platform = *family;
  // Spans both steps, so the windows hear of the new printer only after the attempt to load its
  // papers.
  Notifier notifier(*this);
  return enumeratePrinters(requested) && loadPapers(true);
}

bool PaperTool::enumeratePrinters(std::string_view requestedName) {
  DWORD flags = platform == PlatformFamily::Nt ? PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS : PRINTER_ENUM_LOCAL;
  DWORD needed = 0, returned = 0;
  // Without a buffer the call only reports the bytes needed; the second call below fills a buffer
  // of that size.
  EnumPrintersA(flags, nullptr, 2, nullptr, 0, &needed, &returned);
  if (needed == 0) return false;
  std::vector<Printer> found;
  try {
    SpoolerBuffer buffer(needed);
    if (!EnumPrintersA(flags, nullptr, 2, buffer.data(), needed, &needed, &returned)) return false;
    // A count the buffer could not hold is refused before the loop reads that many entries.
    if (static_cast<std::size_t>(returned) > needed / sizeof(PRINTER_INFO_2A)) return false;
    auto* printers = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) {
      const char* driver = printers[i].pDriverName;
      const char* name = printers[i].pPrinterName;
      if (driver == nullptr || name == nullptr) continue;
      // Printers of other drivers are left out. name points to the spooler's data, so the entry
      // takes its own copy as a std::string.
      if (std::optional<PrinterModel> model = ModelFromDriverName(driver)) found.push_back({name, *model});
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (found.empty()) return false;
  // A requested name that is not in the list leaves the first printer selected.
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

PaperTableStore PaperTool::tableStore() const {
  // Built anew for each use, so it follows the current printer, platform and builtInWhenUnstored.
  return PaperTableStore(messages_, printerName(), platform, builtInWhenUnstored);
}

bool PaperTool::loadPapers(bool takeDefaultPaper) {
  std::optional<LoadedPapers> loaded = tableStore().load(takeDefaultPaper, currentPaper_);
  if (!loaded) return false;
  takeLoaded(std::move(*loaded));
  return true;
}

bool PaperTool::followStore(bool editPending) {
  if (!stamp_ || editPending) return false;
  std::optional<TableStamp> now = tableStore().stamp();
  // A stamp that cannot be read counts as no change: the papers in memory stay.
  if (!now || *now == *stamp_) return false;
  return loadPapers(false);
}

bool PaperTool::selectPrinter(int index) {
  if (index < 0 || index >= static_cast<int>(printers_.size())) return false;
  Notifier notifier(*this);
  int previousPrinter = currentPrinter_, previousPaper = currentPaper_;
  // Set before loading, because tableStore takes the printer's name from currentPrinter_.
  currentPrinter_ = index;
  currentPaper_ = 0;
  if (loadPapers(true)) return true;
  // Never go on with the previous printer's table under the new printer's name.
  currentPrinter_ = previousPrinter;
  currentPaper_ = previousPaper;
  return false;
}

bool PaperTool::storeTable(bool sizeChanged, int paperIndex) {
  Notifier notifier(*this);
  bool stale = false;
  std::optional<LoadedPapers> stored =
      tableStore().store({papers_, currentPaper_, stamp_}, sizeChanged, paperIndex, &stale);
  // Set on each call, so a later store clears an earlier refusal; edit and WarnStoreFailed read it
  // afterwards.
  refusedAsStale_ = stale;
  if (stale) {
    Warn(messages_, ToolString(kStrAppTitle), text::kStoredTableChanged);
    // With false the current index is passed on, instead of taking the paper of the default job
    // settings.
    loadPapers(false);
    return false;
  }
  if (!stored) return false;
  takeLoaded(std::move(*stored));
  return true;
}

}  // namespace qv::papers
