// A print job for applications: opens a printer, loads its rendering engine and drives it
// through the hook table; every page is a drawing callback replayed band by band.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>

#include <functional>
#include <string>
#include <vector>

#include "platform/ddi/ddi.h"
#include "platform/graphics/job_printer.h"

namespace qv::graphics {

struct EngineHooks;

// The device's page as the engine describes it (its GDIINFO), in device pixels.
struct PageGeometry {
  int width = 0;    // printable width (ulHorzRes)
  int height = 0;   // printable height (ulVertRes)
  int offsetX = 0;  // printable area's top-left on the paper (ptlPhysOffset)
  int offsetY = 0;
  int paperWidth = 0;  // whole paper (szlPhysSize)
  int paperHeight = 0;
  int dpi = 0;      // ulLogPixelsX
  int widthMm = 0;  // printable size in whole millimetres (ulHorzSize, ulVertSize)
  int heightMm = 0;
};

// Draws one page in page pixels (0, 0 = top-left of the printable area). Called once per band
// with a painter already translated to the band, so it must draw the same page every time.
using PageDrawer = std::function<void(QPainter& painter, const PageGeometry& geometry)>;

// Sees each band once it is drawn and before the engine separates it (which changes its
// pixels): the band (BGR888; rows past the page's edge hold nothing of the page) and where its
// top-left lies on the page.
using BandObserver = std::function<void(const QImage& band, QPoint origin)>;

class PrintJob {
 public:
  PrintJob();
  ~PrintJob();  // abandons an open document and releases the device
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Opens the printer, loads its engine and enables the device with the job settings
  // (public part followed by the private part; null for the printer's defaults). Nothing is
  // sent to the printer yet. False with Error() set on failure.
  bool Open(const std::u16string& printerName, const DEVMODEW* settings);
  // The same on a printer already open (a print run's), which must stay open until Close.
  // engineAfresh enables the engine anew first: the document starts as the first one after
  // loading does.
  bool Open(const JobPrinter& printer, const DEVMODEW* settings, bool engineAfresh = false);
  const PageGeometry& Geometry() const { return geometry_; }

  // An escape to the engine (copy count 17, head colours 9300/9301/9310, query 8).
  ULONG Escape(ULONG escape, ULONG inputSize, const void* input, ULONG outputSize, void* output);
  // Copy count escape; returns the copies set, or 0 when refused.
  int SetCopyCount(int copies);
  // Head colour escape (QV_ESCAPE_HEAD1_COLOUR, _HEAD2_, _HEAD12_): colour 0x00BBGGRR, or −1 to
  // take the head out of use. Returns the escape's result (1 done, 0 not supported).
  ULONG SetHeadColour(ULONG escape, LONG colour);

  // Starts the document on the printer's port, or in outputFile when it is not empty.
  bool StartDocument(const std::u16string& documentName, const std::u16string& outputFile = {});
  bool AddPage(const PageDrawer& draw);
  // Called for every band of the pages added from now on; an empty observer stops it.
  void ObserveBands(BandObserver observer) { bandObserver_ = std::move(observer); }
  // Ends the document; false when the engine or the port failed on the way.
  bool EndDocument();
  // Abandons any open document (nothing of it is delivered) and releases the device and printer.
  void Close();

  const std::string& Error() const { return error_; }

 private:
  bool Fail(std::string message);

  bool OpenDevice(const DEVMODEW* settings, bool engineAfresh);

  const EngineHooks* hooks_ = nullptr;
  JobPrinter ownPrinter_;  // the printer Open by name opened
  HANDLE printer_ = nullptr;
  DHPDEV instance_ = nullptr;
  HSURF surface_ = nullptr;
  SURFOBJ* surfaceObject_ = nullptr;
  bool documentOpen_ = false;
  bool spoolerDocumentOpen_ = false;
  std::u16string printerName_;
  std::vector<std::uint8_t> settings_;
  PageGeometry geometry_;
  BandObserver bandObserver_;
  std::string error_;
};

}  // namespace qv::graphics
