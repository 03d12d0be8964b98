// The state every property sheet of the library works on: allocated, with every string it
// holds, from a private arena created for it and destroyed with it.
#pragma once

#include <memory_resource>
#include <string>
#include <vector>

#include "common/job_settings.h"
#include "common/paper_table.h"
#include "common/printer_settings.h"
#include "platform/sheets/compstui.h"

namespace qv::ui {

class DescriptionCache;

// Private heap of one sheet: 8192 bytes to start with, growing as needed.
class SheetArena {
 public:
  static constexpr std::size_t kInitialSize = 8192;
  SheetArena() : resource_(kInitialSize) {}
  std::pmr::memory_resource* resource() { return &resource_; }

 private:
  std::pmr::monotonic_buffer_resource resource_;
};

inline constexpr int kColourWorkingValues = 7;

struct SheetState {
  explicit SheetState(SheetArena* arena);

  SheetState* self;  // must equal this
  HANDLE printer = nullptr;
  const Description* description = nullptr;
  SheetArena* arena;
  PFNCOMPROPSHEET sheetCallback = nullptr;
  HANDLE sheetHandle = nullptr;
  std::pmr::u16string driverName;
  std::pmr::u16string portName;
  std::pmr::u16string helpFile;
  PrinterSettings printerSettings{};
  JobSettings jobSettings{};
  LONG model = 0;
  std::pmr::vector<PaperRecord> papers;
  PaperRecord selectedPaper{};
  LONG_PTR pages[3] = {0, 0, 0};  // print settings, print quality, colour settings
  LONG selectedPaperIndex = 0;
  LONG colourWorking[kColourWorkingValues] = {};
  std::pmr::u16string printerName;
  SheetState* self2;  // second copy, must equal this as well

  PaperTable paperTable() const { return PaperTable(std::vector<PaperRecord>(papers.begin(), papers.end())); }
};

// Both self references of a state (null fails).
bool SheetStateValid(const SheetState* state);

// Builds the state for a printer and optional application settings; null on any failure,
// with everything taken released.
SheetState* CreateSheetState(DescriptionCache& cache, HANDLE printer, const DEVMODEW* input);
// Releases the description and destroys the arena with everything in it.
void DestroySheetState(DescriptionCache& cache, SheetState* state);

// The help file: the driver's own, else QV620.chm in the driver directory.
std::u16string HelpFilePath(HANDLE printer);

}  // namespace qv::ui
