// The print run: the one way every front door prints. It opens the job on the printer, draws the
// pages the front door supplies through the engine, keeps the job file, delivers only whole jobs
// (to the port, to an output file, or to the front door) and hands the finished bytes to a
// preview; the front door supplies page drawers and settings and tells the user what happened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/job_printer.h"
#include "platform/graphics/print_job.h"

namespace qv::graphics {

// Where a finished job goes.
enum class Delivery {
  Port,        // the printer's port
  OutputFile,  // PrintRunRequest::outputFile, replacing what is there only when the job is whole
  Keep,        // kept whole and handed to PrintRunHooks::receive (standard output, a filter's output)
};

struct PrintRunRequest {
  const DEVMODEW* jobSettings = nullptr;  // null: the printer's defaults
  std::u16string documentName;
  Delivery delivery = Delivery::Port;
  std::u16string outputFile;
  // A job kept for its preview goes to the port afterwards as a document of this name (empty:
  // documentName).
  std::u16string keptDocumentName;
  int copies = 1;  // more than one: the engine's copy-count escape
  std::vector<std::pair<ULONG, LONG>> headColours;  // head colour escapes, in order (escape, 0x00BBGGRR or −1)
  std::optional<std::size_t> pageCount;  // none: pages until the supplier has no more
  // The engine is enabled anew for the job, which then starts as the first document of a process
  // does, whatever jobs and previews the process made before.
  bool engineAfresh = false;
};

// What the supplier made of page `index`.
enum class PageStep { Ready, NoMore, Failed };

// Readies page `index` for the printable area just before it is drawn (a picture is decoded
// then) and gives its drawer, let go once the page is drawn. Failed with error set (a message
// for the front door to tell) abandons the job.
using PageSupplier = std::function<PageStep(std::size_t index, const PageGeometry& printable, PageDrawer& drawer,
                                            std::string& error)>;

// The step at which a run failed.
enum class RunStage {
  Open,           // the printer, its engine or the device
  JobFile,        // no job file could be made
  OpenPort,       // the document going straight to the port could not be started
  StartDocument,  // the document for the output file or the job file could not be started
  Page,           // the supplier failed the page
  Drawing,        // the engine failed the page
  EndDocument,    // the engine or the spooler failed at the end
  SendToPort,     // the job kept for its preview could not be sent to the port
  Receive,        // the front door could not take the kept job (it has told why)
  Preview,        // the job was delivered, its preview failed (it has told why)
};

struct RunFailure {
  RunStage stage = RunStage::Open;
  std::string error;             // the engine's or the supplier's words (none for Receive and Preview)
  DWORD reason = ERROR_SUCCESS;  // the spooler's last error when it failed
};

enum class RunOutcome { Printed, Cancelled, Failed };

struct PrintRunResult {
  RunOutcome outcome = RunOutcome::Printed;
  std::optional<RunFailure> failure;  // with Failed
};

// What a kept job's receiver made of it.
enum class Handover { Taken, Cancelled, Failed };

// The front door's part while the run goes; every hook may be empty.
struct PrintRunHooks {
  // Before page `index` is readied (the terminal's progress line).
  std::function<void(std::size_t index)> pageStarting;
  // Page `index` went through the engine.
  std::function<void(std::size_t index)> pageDone;
  // Every band as it is drawn, before the engine separates it (see BandObserver).
  BandObserver bands;
  // After the last page, or after the page that stopped the job.
  std::function<void()> pagesEnded;
  // Told at once when a step fails, before the run goes on to anything else; the receiver and
  // the preview tell their own failures.
  std::function<void(const RunFailure&)> failed;
  // Asked after every page, after the last and before delivery: true stops the run and
  // nothing is delivered. A page the supplier or the engine failed counts as cancelled then.
  std::function<bool()> cancelled;
  // Delivery::Keep: the whole job, its job file gone already (a reader that stops early may end
  // the process). Cancelled when a cancel came first after all.
  std::function<Handover(const std::vector<std::uint8_t>& job)> receive;
  // The finished job's bytes, once delivered; false when the preview failed (it tells why).
  std::function<bool(const std::vector<std::uint8_t>& job)> preview;
};

// Prints the supplier's pages as one job on the printer (an unopened one fails as unknown).
PrintRunResult RunPrint(JobPrinter& printer, const PrintRunRequest& request, const PageSupplier& pages,
                        const PrintRunHooks& hooks);

}  // namespace qv::graphics
