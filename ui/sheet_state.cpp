// Creating and destroying the sheet state.
#include "ui/sheet_state.h"

#include <memory>

#include "platform/spooler/spooler.h"
#include "ui/description_cache.h"
#include "ui/printer_info.h"

namespace qv::ui {
namespace {

// Builds the state behind a property sheet and takes it down again. The state lives inside the
// arena it owns, so creation makes the arena first and then fills the state step by step from the
// printer. A failed or throwing fill and the normal end share one teardown.
constexpr char16_t kHelpFileName[] = u"QV620.chm";

// Destroys a state that may be only partly filled.
void Discard(DescriptionCache& cache, SheetState* state) {
  // Read out first, because the state's own memory belongs to the arena: the destructor has to run
  // before the arena is deleted, and the state cannot be touched afterwards.
  SheetArena* arena = state->arena;
  if (state->description) cache.release(state->description);
  state->self = nullptr;
  state->self2 = nullptr;
  state->~SheetState();
  delete arena;
}

bool FillState(DescriptionCache& cache, SheetState& state, const DEVMODEW* input) {
  state.description = cache.acquire(state.printer);
  if (!state.description) return false;
  const Description& description = *state.description;

  auto info = ReadPrinterInfo2(state.printer);
  if (!info) return false;
  const auto* printerInfo = info->as<PRINTER_INFO_2W>();
  state.driverName = WideString(printerInfo->pDriverName);
  state.portName = WideString(printerInfo->pPortName);
  state.printerName = WideString(printerInfo->pPrinterName);
  state.helpFile = HelpFilePath(state.printer);

  auto table = ReadPaperTable(state.printer);
  if (!table) return false;
  state.papers.assign(table->records().begin(), table->records().end());

  // Settings are built in layers: driver defaults, then the printer's stored settings, then the
  // application's input, so each merge works on the result of the one before.
  if (!DefaultJobSettings(state.jobSettings, state.driverName.c_str(), description)) return false;
  if (!MergeJobSettings(state.printer, state.jobSettings, printerInfo->pDevMode, description,
                        kMergeStored)) {
    return false;
  }
  if (!MergeJobSettings(state.printer, state.jobSettings, input, description,
                        kMergeApplication)) {
    return false;
  }

  auto printerSettings = ReadPrinterSettings(state.printer, description);
  if (!printerSettings) return false;
  state.printerSettings = *printerSettings;  // the record is 32 bytes: at most 32 are copied
  state.printerSettings.version = kPrinterSettingsVersion;
  state.printerSettings.size = kPrinterSettingsSize;

  // Copied only after both merges, so they match the final job settings.
  state.model = state.jobSettings.priv.model;
  state.selectedPaper = state.jobSettings.priv.paper;
  return true;
}

}  // namespace

// Every string and the paper list get the arena's resource here; left out, a member would allocate
// from the default resource instead.
SheetState::SheetState(SheetArena* owner)
    : self(this),
      arena(owner),
      driverName(owner->resource()),
      portName(owner->resource()),
      helpFile(owner->resource()),
      papers(owner->resource()),
      printerName(owner->resource()),
      self2(this) {}

bool SheetStateValid(const SheetState* state) {
  return state != nullptr && state->self == state && state->self2 == state;
}

std::u16string HelpFilePath(HANDLE printer) {
  if (auto driver = ReadDriverInfo(printer, 3)) {
    const auto* info = driver->as<DRIVER_INFO_3W>();
    // An empty help file name counts as none and leads to the fallback in the driver directory.
    if (info->pHelpFile && info->pHelpFile[0] != 0) return info->pHelpFile;
  }
  auto directory = ReadDriverDirectory(nullptr);
  if (!directory) return {};
  return *directory + u"/" + kHelpFileName;
}

SheetState* CreateSheetState(DescriptionCache& cache, HANDLE printer, const DEVMODEW* input) {
  auto arena = std::make_unique<SheetArena>();
  void* memory = arena->resource()->allocate(sizeof(SheetState), alignof(SheetState));
  auto* state = new (memory) SheetState(arena.get());
  // Given up before filling starts, since Discard deletes the arena; a pointer still owning it
  // would delete it twice.
  arena.release();  // owned by the state from here on
  state->printer = printer;
  bool filled = false;
  try {
    filled = FillState(cache, *state, input);
  } catch (...) {
    Discard(cache, state);
    throw;
  }
  if (!filled) {
    Discard(cache, state);
    return nullptr;
  }
  return state;
}

void DestroySheetState(DescriptionCache& cache, SheetState* state) {
  if (!state) return;
  Discard(cache, state);
}

}  // namespace qv::ui
