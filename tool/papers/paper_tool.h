// The paper settings tool's application object: the values all its windows share (printers,
// paper names, paper table, current paper, held paper) and the operations that load the
// papers of a printer and store a changed table back to it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/paper_record.h"
#include "tool/papers/message_box.h"
#include "tool/papers/paper_names.h"
#include "tool/papers/paper_rules.h"

namespace qv::papers {

// Printer models as the tool tells them apart, by driver name.
inline constexpr int kToolModelOneHead = 0;  // "ZAM QV-610"
inline constexpr int kToolModelTwoHead = 1;  // "ZAM QV-620"
inline constexpr char kOneHeadDriver[] = "ZAM QV-610";
inline constexpr char kTwoHeadDriver[] = "ZAM QV-620";
// Class and title of the tool's main window; a second start finds the first by them.
inline constexpr char16_t kMainWindowClass[] = u"QV620PAPApp";
inline constexpr char16_t kMainWindowTitle[] = u"用紙設定ツール";
inline constexpr UINT kActivateMessage = WM_USER + 1;
inline constexpr int kPapersBeforeCapacityCheck = 99;

enum class StartResult {
  Run,             // the tool runs: printers found and papers loaded
  ActivatedOther,  // another instance runs; it was told to come to the front
  Refused,         // unsupported platform, no printer, no papers: end without a message
};

class PaperTool {
 public:
  explicit PaperTool(MessageBox& messages) : messages_(messages) {}

  // Start-up from single instance to loading the papers (steps 2–6), with the command line
  // as one string.
  StartResult startUp(std::string_view commandLine);

  // Lists this system's printers of both models; selects the requested one (exact name) or
  // the first. False when there is none.
  bool enumeratePrinters(std::string_view requestedName);
  // Loads the current printer's paper names and table; with takeDefaultPaper the current
  // paper becomes the one its default job settings select. Nothing changes on failure.
  bool loadPapers(bool takeDefaultPaper);
  // Stores the in-memory table to the current printer (see the table store of the tool).
  bool storeTable(bool sizeChanged, int paperIndex);
  // A printer change: current printer := index, current paper := 0, papers loaded with the
  // printer's default paper. False (and nothing changed) when the index or loading fails.
  bool selectPrinter(int index);

  // When a printer has no readable table of the running family yet, take the built-in papers
  // its driver offers then instead of failing (the command line, which must work on a fresh
  // printer). The tool itself ends, as it always has.
  bool builtInWhenUnstored = false;

  // Shared values.
  PlatformFamily platform = PlatformFamily::Nt;
  std::vector<std::string> printerNames;  // system code page
  std::vector<int> printerModels;
  int currentPrinter = 0;
  std::vector<std::string> paperNames;    // system code page, parallel to table
  std::vector<PaperRecord> table;
  int currentPaper = 0;
  int orientation = 1;
  std::optional<PaperRecord> heldPaper;

  const std::string& printerName() const;
  HeadForm form() const;
  int paperCount() const { return static_cast<int>(table.size()); }
  MessageBox& messages() { return messages_; }

 private:
  void checkCapacity(void* printer, std::size_t papers);
  bool updateDefaultSettings(void* printer, int paperIndex);
  MessageBox& messages_;
};

// The command line as one string: the program's arguments joined by single spaces (the driver
// hands the whole line over as one argument, quotes included).
std::string CommandLineOf(int argc, const char* const* argv);
// The printer name of the command line: everything after the first "\"/P" but its last
// character; empty without "\"/P".
std::string PrinterNameFromCommandLine(std::string_view commandLine);
// The platform family when the tool supports the running system (NT 4 or later; 98 and Me).
std::optional<PlatformFamily> SupportedPlatform();

// The table in the NT family's LabelData form (count, then the records) and back; the reader
// takes exactly count records and fails when the value is shorter or a record is not 160.
std::vector<BYTE> TableToLabelData(const std::vector<PaperRecord>& table);
std::optional<std::vector<PaperRecord>> TableFromLabelData(const BYTE* data, std::size_t size,
                                                           std::size_t count);

}  // namespace qv::papers
