// The print job: device enable, document, pages and bands through the engine's hooks.
#include "platform/graphics/print_job.h"

#include <QImage>
#include <QString>

#include <cstring>

#include "platform/graphics/engine_library.h"
#include "platform/graphics/font_substitution.h"
#include "platform/graphics/page_memory.h"
#include "platform/graphics/spooler_document.h"
#include "platform/spooler/spooler.h"

namespace qv::graphics {
namespace {

// Pattern slots the engine may fill (it supplies none).
constexpr ULONG kPatternCount = 6;
// A broken engine must not keep a page in the band loop forever.
constexpr int kMostBandsPerPage = 100000;

// Engine and printer names are UTF-16 while messages and the engine's path are byte strings, so
// names pass through here on their way into either.
std::string Utf8(const std::u16string& text) { return QString::fromStdU16String(text).toStdString(); }

}  // namespace

PrintJob::PrintJob() { InstallFontSubstitutions(); }

PrintJob::~PrintJob() { Close(); }

// Gives back false so that a failing step can record its message and leave in one statement. It
// releases nothing: whatever was acquired stays in the members until Close.
bool PrintJob::Fail(std::string message) {
  error_ = std::move(message);
  return false;
}

// The former job is closed before ownPrinter_ is replaced, since its device must be disabled while
// its printer is still held.
bool PrintJob::Open(const std::u16string& printerName, const DEVMODEW* settings) {
  Close();
  ownPrinter_ = JobPrinter(printerName);
  return Open(ownPrinter_, settings);
}

bool PrintJob::Open(const JobPrinter& printer, const DEVMODEW* settings, bool engineAfresh) {
  // Close resets ownPrinter_, so calling it when printer refers to that very member would drop the
  // printer just opened. The overload taking a name has already called Close by then.
  if (&printer != &ownPrinter_) Close();
  error_.clear();
  printerName_ = printer.name();
  if (!printer) return Fail("unknown printer " + Utf8(printerName_));
  printer_ = printer.handle();
  return OpenDevice(settings, engineAfresh);
}

// Acquires hooks, device instance, surface and locked surface in that order, each needing the one
// before. A failure midway leaves the earlier ones set, and Close releases exactly those that are
// not null.
bool PrintJob::OpenDevice(const DEVMODEW* settings, bool engineAfresh) {
  const std::u16string& printerName = printerName_;
  DWORD needed = 0;
  // With no buffer this call only reports the size needed, so its result is not checked. If it
  // fails for another reason, the buffer still holds one DRIVER_INFO_2W and the second call
  // reports the failure.
  GetPrinterDriverW(printer_, nullptr, 2, nullptr, 0, &needed);
  std::vector<std::uint8_t> driverBuffer(std::max<DWORD>(needed, sizeof(DRIVER_INFO_2W)));
  if (!GetPrinterDriverW(printer_, nullptr, 2, driverBuffer.data(), static_cast<DWORD>(driverBuffer.size()), &needed)) {
    return Fail("cannot read the driver of printer " + Utf8(printerName));
  }
  const auto* driver = reinterpret_cast<const DRIVER_INFO_2W*>(driverBuffer.data());
  if (driver->pDriverPath == nullptr || driver->pDriverPath[0] == 0) {
    return Fail("printer " + Utf8(printerName) + " names no rendering engine");
  }
  std::string loadError;
  // pDriverPath points into driverBuffer, so the buffer has to outlive this call.
  hooks_ = LoadEngine(Utf8(driver->pDriverPath), loadError, engineAfresh);
  if (hooks_ == nullptr) return Fail(loadError);

  // The engine may keep a reference to the settings only during the call; a private copy
  // keeps the caller's record untouched.
  DEVMODEW* settingsCopy = nullptr;
  if (settings != nullptr) {
    // The private part follows the public one directly: with dmSize 220 and dmDriverExtra 100, 320
    // bytes are copied.
    const std::size_t size = std::size_t{settings->dmSize} + settings->dmDriverExtra;
    settings_.assign(reinterpret_cast<const std::uint8_t*>(settings),
                     reinterpret_cast<const std::uint8_t*>(settings) + size);
    settingsCopy = reinterpret_cast<DEVMODEW*>(settings_.data());
  }
  GDIINFO gdiInfo{};
  DEVINFO devInfo{};
  HSURF patterns[kPatternCount] = {};
  std::u16string address = printerName;
  std::u16string deviceName = printerName;
  // The engine gets this object's address as its device handle, which ties the handle to a job
  // that stays where it is; copying is deleted in the class.
  instance_ = hooks_->enablePDEV(settingsCopy, address.data(), kPatternCount, patterns, sizeof gdiInfo,
                                 reinterpret_cast<ULONG*>(&gdiInfo), sizeof devInfo, &devInfo,
                                 reinterpret_cast<HDEV>(this), deviceName.data(), printer_);
  if (instance_ == nullptr) return Fail("the rendering engine could not enable the device for " + Utf8(printerName));
  hooks_->completePDEV(instance_, reinterpret_cast<HDEV>(this));

  geometry_.width = static_cast<int>(gdiInfo.ulHorzRes);
  geometry_.height = static_cast<int>(gdiInfo.ulVertRes);
  geometry_.offsetX = gdiInfo.ptlPhysOffset.x;
  geometry_.offsetY = gdiInfo.ptlPhysOffset.y;
  geometry_.paperWidth = gdiInfo.szlPhysSize.cx;
  geometry_.paperHeight = gdiInfo.szlPhysSize.cy;
  geometry_.dpi = static_cast<int>(gdiInfo.ulLogPixelsX);
  geometry_.widthMm = static_cast<int>(gdiInfo.ulHorzSize);
  geometry_.heightMm = static_cast<int>(gdiInfo.ulVertSize);

  surface_ = hooks_->enableSurface(instance_);
  if (surface_ == nullptr) return Fail("the rendering engine could not create its drawing surface");
  surfaceObject_ = EngLockSurface(surface_);
  if (surfaceObject_ == nullptr) return Fail("the rendering engine's drawing surface is not a bitmap");
  // AddPage lays a QImage over this memory with lDelta as its line length, so the rows must run
  // downwards and hold three bytes a pixel.
  if (surfaceObject_->iBitmapFormat != BMF_24BPP || surfaceObject_->lDelta <= 0 || surfaceObject_->pvScan0 == nullptr) {
    return Fail("the rendering engine's drawing surface is not a top-down 24-bit bitmap");
  }
  // The hooks find their device instance through the surface.
  surfaceObject_->dhpdev = instance_;
  return true;
}

ULONG PrintJob::Escape(ULONG escape, ULONG inputSize, const void* input, ULONG outputSize, void* output) {
  if (hooks_ == nullptr || hooks_->escape == nullptr || surfaceObject_ == nullptr) return 0;
  return hooks_->escape(surfaceObject_, escape, inputSize, const_cast<void*>(input), outputSize, output);
}

// Gives the count the engine wrote back, which need not be the one requested. Any escape result
// other than 1 counts as a refusal.
int PrintJob::SetCopyCount(int copies) {
  const DWORD requested = static_cast<DWORD>(copies);
  DWORD set = 0;
  if (Escape(SETCOPYCOUNT, sizeof requested, &requested, sizeof set, &set) != 1) return 0;
  return static_cast<int>(set);
}

ULONG PrintJob::SetHeadColour(ULONG escape, LONG colour) {
  LONG current = 0;
  return Escape(escape, sizeof colour, &colour, sizeof current, &current);
}

// Opens the document in two layers, the spooler's first and then the engine's, each with its own
// flag, so that Close can undo either one alone.
bool PrintJob::StartDocument(const std::u16string& documentName, const std::u16string& outputFile) {
  if (surfaceObject_ == nullptr) return Fail("no device is open");
  if (documentOpen_) return Fail("a document is already open");
  if (!StartSpoolerDocument(printer_, documentName, outputFile)) {
    return Fail(outputFile.empty() ? "cannot open the port of printer " + Utf8(printerName_)
                                   : "cannot write " + Utf8(outputFile));
  }
  std::u16string name = documentName;
  spoolerDocumentOpen_ = true;
  // Every page of the document takes buffers of the sizes the first one took.
  KeepPageSizedBlocks();
  if (!hooks_->startDoc(surfaceObject_, name.data(), 1)) {
    AbortPrinter(printer_);
    spoolerDocumentOpen_ = false;
    return Fail("the rendering engine could not start the document");
  }
  documentOpen_ = true;
  return true;
}

// A failure on the way leaves the document open, so that Close still ends it with the engine and
// abandons it at the spooler.
bool PrintJob::AddPage(const PageDrawer& draw) {
  if (!documentOpen_) return Fail("no document is open");
  if (!hooks_->startPage(surfaceObject_)) return Fail("the rendering engine could not start the page");
  POINTL origin{0, 0};
  if (!hooks_->startBanding(surfaceObject_, &origin)) return Fail("the rendering engine could not start banding");
  int bands = 0;
  // The engine moves origin to the next band and sets it to (-1, -1) after the last one. If
  // startBanding already sets that, nothing is drawn and the page is sent at once.
  while (!(origin.x == -1 && origin.y == -1)) {
    if (++bands > kMostBandsPerPage) return Fail("the rendering engine never ended the page");
    // The image wraps the engine's own bitmap without copying, so what is painted is what nextBand
    // reads.
    QImage band(static_cast<uchar*>(surfaceObject_->pvScan0), surfaceObject_->sizlBitmap.cx,
                surfaceObject_->sizlBitmap.cy, surfaceObject_->lDelta, QImage::Format_BGR888);
    {
      QPainter painter(&band);
      // For a band whose origin is (0, 512), page row 600 lands on band row 88; whatever falls
      // outside the band is clipped.
      painter.translate(-origin.x, -origin.y);
      draw(painter, geometry_);
    }
    if (bandObserver_) bandObserver_(band, QPoint(origin.x, origin.y));
    if (!hooks_->nextBand(surfaceObject_, &origin)) return Fail("writing the page to the printer failed");
  }
  if (!hooks_->sendPage(surfaceObject_)) return Fail("writing the page to the printer failed");
  return true;
}

bool PrintJob::EndDocument() {
  if (!documentOpen_) return Fail("no document is open");
  // Cleared before the hook runs, so that a later Close does not end the same document twice, even
  // when ending it fails here.
  documentOpen_ = false;
  const bool engineDone = hooks_->endDoc(surfaceObject_, 0) != 0;
  spoolerDocumentOpen_ = false;
  // A job the engine could not finish is abandoned, never delivered.
  const bool spoolerDone = engineDone ? EndDocPrinter(printer_) != 0 : AbortPrinter(printer_) && false;
  ReleaseKeptBlocks();
  if (!engineDone || !spoolerDone) return Fail("writing the job to the printer failed");
  return true;
}

// Undoes Open in reverse order and may be called at any stage, or twice, as each step checks its
// own flag or pointer. The error text and the band observer are kept.
void PrintJob::Close() {
  // Taken now because both flags are cleared below.
  const bool abandoned = documentOpen_ || spoolerDocumentOpen_;
  if (documentOpen_) {
    documentOpen_ = false;
    hooks_->endDoc(surfaceObject_, 0);
  }
  if (spoolerDocumentOpen_) {
    // A document that was not ended is incomplete: it is abandoned, never delivered.
    spoolerDocumentOpen_ = false;
    AbortPrinter(printer_);
  }
  if (abandoned) ReleaseKeptBlocks();
  if (surfaceObject_ != nullptr) {
    EngUnlockSurface(surfaceObject_);
    surfaceObject_ = nullptr;
  }
  if (surface_ != nullptr) {
    hooks_->disableSurface(instance_);
    surface_ = nullptr;
  }
  if (instance_ != nullptr) {
    hooks_->disablePDEV(instance_);
    instance_ = nullptr;
  }
  // A printer opened by name goes with the job; a run's printer stays its run's.
  printer_ = nullptr;
  ownPrinter_ = JobPrinter();
  // Dropped only here, because the disabling calls above still go through the hook table.
  hooks_ = nullptr;
  geometry_ = PageGeometry{};
}

}  // namespace qv::graphics
