// The tool's side of a printer's stored paper table: loading the papers (names from the driver,
// records from LabelData), storing a changed table with its capacity check, bringing the default
// job settings' paper copy up to date, telling the other windows, and reading the table back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "papers/message_box.h"
#include "papers/paper.h"
#include "papers/paper_names.h"

namespace qv::papers {

// Above this many papers a store checks that the printer kept the whole table.
inline constexpr int kPapersBeforeCapacityCheck = 99;

// The stored bytes a table was read from (its value and, on 98/Me, its count): when they are
// the same, no other program has changed the printer's papers since.
using TableStamp = std::vector<unsigned char>;

// The papers of a printer and the one the tool works on.
struct LoadedPapers {
  std::vector<Paper> papers;
  int currentPaper = 0;
  std::optional<TableStamp> stamp;  // of the table they were read from; none for papers from elsewhere
};

class PaperTableStore {
 public:
  // The table of the printer of that name (system code page), in the family's form. With
  // builtInWhenUnstored a printer without a readable table of the family gives the built-in
  // papers its driver offers then. The capacity check's message goes to messages.
  PaperTableStore(MessageBox& messages, std::string printerName, PlatformFamily family, bool builtInWhenUnstored)
      : messages_(messages), printerName_(std::move(printerName)), family_(family),
        builtInWhenUnstored_(builtInWhenUnstored) {}

  // The printer's papers: their names as its driver reports them, their records as stored. The
  // current paper is the one its default job settings select (takeDefaultPaper) or
  // currentPaper, and 0 when that is no paper. nullopt when the printer, the names or the table
  // cannot be read. Names and table are read from one snapshot of the store.
  std::optional<LoadedPapers> load(bool takeDefaultPaper, int currentPaper) const;
  // The stamp of the table stored now; nullopt when the printer cannot be read.
  std::optional<TableStamp> stamp() const;

  // Stores the papers as the printer's table; when the default job settings select paper
  // paperIndex its copy there is brought up to date (a size change then), and a size change is
  // told to all windows. The result is the papers as the printer now holds them, read back once;
  // when the driver cannot be asked, the papers as written with the names of their records.
  // nullopt, and nothing stored, when the printer cannot be opened for writing, and when the
  // edit has a stamp and another program has stored another table since (*stale is set then).
  // Check and store are one store transaction: no other program's change is written over.
  std::optional<LoadedPapers> store(LoadedPapers edit, bool sizeChanged, int paperIndex, bool* stale = nullptr) const;

 private:
  std::optional<LoadedPapers> read(bool takeDefaultPaper, int currentPaper, std::size_t expectedSize) const;
  std::size_t labelDataSize(std::size_t papers) const;
  void write(void* printer, const std::vector<Paper>& papers) const;
  TableStamp stampOf(void* printer, const std::optional<std::vector<unsigned char>>& labelData) const;
  TableStamp stampOf(void* printer, std::size_t expectedSize) const;
  bool checkCapacity(void* printer, LoadedPapers& edit) const;
  bool updateDefaultSettings(void* printer, const std::vector<Paper>& papers, int paperIndex) const;

  MessageBox& messages_;
  std::string printerName_;
  PlatformFamily family_;
  bool builtInWhenUnstored_;
};

}  // namespace qv::papers
