// The paper settings tool's application object: the values all its windows share (printers,
// paper names, paper table, current paper, held paper), the printer list, and the one way a
// changed table reaches the printer (its table store, paper_table_store.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/paper_record.h"
#include "common/printer_model.h"
#include "papers/message_box.h"
#include "papers/paper.h"
#include "papers/paper_names.h"
#include "papers/paper_rules.h"
#include "papers/paper_table_store.h"

namespace qv::papers {

// A printer of the tool's list.
struct Printer {
  std::string name;                            // system code page
  PrinterModel model = PrinterModel::TwoHead;  // told by the printer's driver name
};

// What a window learns of the tool's shared values. Each call comes once per change, after
// the change (and its store) is complete, so the tool's values can be read at once.
class PaperToolObserver {
 public:
  virtual ~PaperToolObserver() = default;
  virtual void papersChanged() {}        // papers added, removed, moved, edited or reloaded
  virtual void currentPaperChanged() {}  // currentPaper() is another index
  virtual void printerChanged() {}       // another current printer, or a new printer list
  virtual void heldPaperChanged() {}     // a paper was cut, or the held paper pasted
};

// The working copy an edit changes (PaperTool::edit): the papers, the current paper and the
// held paper, and what the store is told.
struct PaperEdit {
  std::vector<Paper> papers;
  int currentPaper = 0;
  std::optional<PaperRecord> heldPaper;
  bool sizeChanged = true;  // a size or margin changed (the store then tells all windows)
  int storedPaper = -1;     // the paper whose copy in the default settings is brought up to date
};

class PaperTool {
 public:
  explicit PaperTool(MessageBox& messages) : messages_(messages) {}
  PaperTool(const PaperTool&) = delete;
  PaperTool& operator=(const PaperTool&) = delete;

  // Start-up from the platform check to loading the papers, with the command line as one
  // string. False when the platform is not supported or there is no printer or no papers to
  // work on: the tool then ends without a message.
  bool startUp(std::string_view commandLine);

  // Lists this system's printers of both models; selects the requested one (exact name) or
  // the first. False when there is none.
  bool enumeratePrinters(std::string_view requestedName);
  // Loads the current printer's paper names and table; with takeDefaultPaper the current
  // paper becomes the one its default job settings select. Nothing changes on failure.
  bool loadPapers(bool takeDefaultPaper);
  // Stores the papers as they are to the current printer and takes them back as it now holds
  // them (PaperTableStore::store). False, and nothing changed, when the printer cannot be opened.
  // When another program has stored the printer's papers since they were loaded or stored here,
  // nothing is stored over them: the tool says so and reloads them, and the result is false.
  bool storeTable(bool sizeChanged, int paperIndex);
  // Whether the last storeTable was refused for another program's newer table (and said so).
  bool storeRefusedAsStale() const { return refusedAsStale_; }
  // Follows changes other programs make to the current printer's papers: when its stored table
  // is no longer the one loaded or stored here and no edit is pending, the papers are reloaded
  // (the current paper kept where it still is one). True when they were reloaded. With an edit
  // pending they stay: its registration refuses, and reloads (storeTable).
  bool followStore(bool editPending);
  // A printer change: current printer := index, current paper := 0, papers loaded with the
  // printer's default paper. False (and nothing changed) when the index or loading fails.
  bool selectPrinter(int index);

  // The one way papers change: change() alters a copy of the papers (false: it refused, and
  // nothing changes); the copy then replaces the papers and is stored. False when change
  // refused, the copy could not be made, or the store failed (the papers stay changed in
  // memory then).
  bool edit(const std::function<bool(PaperEdit&)>& change);

  // Replaces the papers in memory without storing them (papers as loaded elsewhere: whatever is
  // stored then is taken as their table).
  void replacePapers(std::vector<Paper> papers, int currentPaper = 0);
  // Replaces the printer list without asking the system (a caller that knows its printers).
  void replacePrinters(std::vector<Printer> printers, int currentPrinter = 0);
  // The paper the tool works on; an index outside the papers is ignored.
  void setCurrentPaper(int index);
  // The held paper as given (cutting and pasting set it through their edits).
  void setHeldPaper(std::optional<PaperRecord> paper);
  void setOrientation(int orientation) { orientation_ = orientation; }

  // Windows that follow the values; an observer unsubscribes before it goes.
  void subscribe(PaperToolObserver& observer);
  void unsubscribe(PaperToolObserver& observer);

  // When a printer has no readable table of the running family yet, take the built-in papers
  // its driver offers then instead of failing (the command line, which must work on a fresh
  // printer). The tool itself ends without them.
  bool builtInWhenUnstored = false;
  PlatformFamily platform = PlatformFamily::Nt;

  const std::vector<Printer>& printers() const { return printers_; }
  int currentPrinter() const { return currentPrinter_; }
  const std::string& printerName() const;
  HeadForm form() const;

  const std::vector<Paper>& papers() const { return papers_; }
  const Paper& paper(int index) const { return papers_.at(static_cast<std::size_t>(index)); }
  int paperCount() const { return static_cast<int>(papers_.size()); }
  int currentPaper() const { return currentPaper_; }
  // The names of the papers in order, as the name rules compare them.
  std::vector<std::string> paperNames() const;
  // The records of the papers in order.
  std::vector<PaperRecord> records() const;
  const std::optional<PaperRecord>& heldPaper() const { return heldPaper_; }
  int orientation() const { return orientation_; }  // 1 portrait, 2 landscape

  MessageBox& messages() { return messages_; }

 private:
  class Notifier;
  PaperTableStore tableStore() const;
  void takeLoaded(LoadedPapers loaded);

  MessageBox& messages_;
  std::vector<Printer> printers_;
  int currentPrinter_ = 0;
  std::vector<Paper> papers_;
  int currentPaper_ = 0;
  int orientation_ = 1;
  std::optional<PaperRecord> heldPaper_;
  std::optional<TableStamp> stamp_;  // of the stored table the papers came from, when known
  bool refusedAsStale_ = false;
  std::vector<PaperToolObserver*> observers_;
  // Changes since the outermost operation began, told when it ends.
  int depth_ = 0;
  bool papersReplaced_ = false;
  bool printersReplaced_ = false;
};

// The command line as one string: the program's arguments joined by single spaces (the driver
// hands the whole line over as one argument, quotes included).
std::string CommandLineOf(int argc, const char* const* argv);
// The printer name of the command line: everything after the first "\"/P" but its last
// character; empty without "\"/P".
std::string PrinterNameFromCommandLine(std::string_view commandLine);
// The platform family when the tool supports the running system (NT 4 or later; 98 and Me).
std::optional<PlatformFamily> SupportedPlatform();

}  // namespace qv::papers
