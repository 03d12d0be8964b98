// qv620 print, the drawing part: reads the files, prints them through the printer's engine and
// writes the preview picture from the bytes the engine produced.
#include <QString>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>

#include "cli/exit_status.h"
#include "cli/file_problem.h"
#include "cli/model_offers.h"
#include "cli/print_command.h"
#include "cli/print_pages.h"
#include "cli/printer_access.h"
#include "cli/standard_input.h"
#include "stream/stream_decoder.h"
#include "stream/stream_png.h"
#include "cli/unprinted_pixels.h"
#include "platform/codepage/codepage.h"
#include "platform/graphics/font_setup.h"
#include "platform/graphics/offscreen_application.h"
#include "platform/graphics/page_source.h"
#include "platform/graphics/print_run.h"
#include "platform/spooler/interrupt_cleanup.h"

namespace qv::cli {
namespace {

// A batch of labels that all lose their colours is told of a few, then counted.
constexpr int kMostPageWarnings = 3;

// Picture file of page n: the given name for the first page, NAME-pN.EXT for the others.
std::string PreviewPath(const std::string& preview, int page) {
  if (page == 1) return preview;
  const std::filesystem::path path(preview);
  return (path.parent_path() / (path.stem().string() + "-p" + std::to_string(page) + path.extension().string())).string();
}

// The reason a port gave, as ": words", or nothing for a failure that is not the port's.
std::string ReasonSuffix(DWORD reason) { return IsPortFailure(reason) ? ": " + ErrorText(reason) : std::string(); }

// Names the port and why it failed.
std::string PortFailure(const graphics::JobPrinter& printer, const std::string& printerName, const char* what,
                        DWORD reason) {
  return std::string("qv620: cannot ") + what + " the port \"" + WideToUtf8(printer.PortName()) + "\" of printer \"" +
         printerName + "\"" + ReasonSuffix(reason) + "\n";
}

// What the command says of a failed step of the run; the receiver and the preview tell their own.
std::string RunFailureMessage(const graphics::RunFailure& failure, const graphics::JobPrinter& printer,
                              const std::string& printerName) {
  switch (failure.stage) {
    case graphics::RunStage::OpenPort: return PortFailure(printer, printerName, "open", failure.reason);
    case graphics::RunStage::SendToPort: return PortFailure(printer, printerName, "send the job to", failure.reason);
    case graphics::RunStage::Receive:
    case graphics::RunStage::Preview: return {};
    default: return "qv620: " + failure.error + ReasonSuffix(failure.reason) + '\n';
  }
}

// The preview draws each head's dots in the ribbon colour the job gives that head.
bool WritePreview(const std::vector<std::uint8_t>& bytes, const std::string& preview, const JobSettings& settings,
                  std::ostream& err) {
  const stream::HeadColours colours = {settings.priv.head1Colour, settings.priv.head2Colour};
  stream::Decoded decoded;
  stream::DecodeError error;
  std::string failed;
  const bool ok = stream::Decode(bytes, decoded, error, [&](const stream::Page& page) {
    const std::string path = PreviewPath(preview, page.number);
    if (failed.empty() && !stream::WriteFileBytes(path, stream::CompositePng(*page.heads, colours))) failed = path;
  });
  if (!ok) {
    err << "qv620: the printer stream cannot be decoded for the preview: malformed stream at byte " << error.offset
        << ": " << error.message << '\n';
    return false;
  }
  if (!failed.empty()) {
    err << "qv620: cannot write " << failed << '\n';
    return false;
  }
  return true;
}

}  // namespace

bool PreparePrintJob(const PrintOptions& options, std::ostream& err) {
  // Refused before the job is made, so that a bad --preview leaves no job behind either.
  for (const std::string* path : {&options.output, &options.preview}) {
    if (path->empty() || *path == kStandardStream) continue;
    if (const std::string problem = WriteProblem(*path); !problem.empty()) {
      err << "qv620: cannot write " << *path << problem << '\n';
      return false;
    }
  }
  spooler::InstallInterruptCleanup();
  graphics::InstallQuietQtMessages("qv620: ");
  return true;
}

void PrepareTextDrawing() {
  // The fonts are read while the application starts.
  graphics::StartFontSetup();
  graphics::EnsureOffscreenApplication("qv620");
}

void StartPreparingPages(const std::vector<std::string>& files) {
  // Only PDF pages use the fonts; a picture never does.
  for (const std::string& file : files) {
    if (file != kStandardStream && graphics::LooksLikePdf(QString::fromStdString(file))) {
      graphics::StartFontSetup();
      return;
    }
  }
}

int RunPrintJob(const PrintOptions& options, const JobSettings& settings, ScopedPrinter& printer,
                CommandContext& context) {
  if (!PreparePrintJob(options, context.err)) return kExitFailure;
  std::vector<graphics::PageSource> pages;
  // Kept until the job is done: a PDF document's pages are read from it as they are drawn.
  StandardInputFile standardInput;
  for (const std::string& file : options.files) {
    const bool fromStandardInput = file == kStandardStream;
    if (fromStandardInput && !standardInput.Take(context.err)) return kExitFailure;
    const QString path = QString::fromStdString(fromStandardInput ? standardInput.path() : file);
    QString error;
    if (!graphics::PageSource::Load(path, pages, error)) {
      if (fromStandardInput) error.replace(path, QString::fromUtf8(kStandardInputName));
      context.err << "qv620: " << error.toStdString() << '\n';
      return kExitFailure;
    }
  }
  const auto placement = options.actualSize ? graphics::PagePlacement::ActualSize : graphics::PagePlacement::Fit;
  // One decoded picture at a time: each is decoded as its page comes and let go after it.
  const PagePreparer prepare = [&](std::size_t index, const graphics::PageGeometry& printable,
                                   graphics::PageDrawer& drawer, std::string& error) {
    QString reason;
    drawer = pages[index].Drawer(placement, printable, reason);
    if (!standardInput.path().empty())
      reason.replace(QString::fromStdString(standardInput.path()), QString::fromUtf8(kStandardInputName));
    error = reason.toStdString();
    return static_cast<bool>(drawer);
  };
  return RunPrintPages(options, settings, printer, pages.size(), prepare, context);
}

int RunPrintPages(const PrintOptions& options, const JobSettings& settings, ScopedPrinter& printer,
                  const std::vector<graphics::PageDrawer>& pages, CommandContext& context) {
  const PagePreparer ready = [&pages](std::size_t index, const graphics::PageGeometry&, graphics::PageDrawer& drawer,
                                      std::string&) {
    drawer = pages[index];
    return true;
  };
  return RunPrintPages(options, settings, printer, pages.size(), ready, context);
}

int RunPrintPages(const PrintOptions& options, const JobSettings& settings, ScopedPrinter& printer,
                  std::size_t pageCount, const PagePreparer& prepare, CommandContext& context) {
  // A job for standard output is kept whole and written once it is.
  const bool toStandardOutput = options.output == kStandardStream;
  graphics::PrintRunRequest request;
  request.jobSettings = &settings.pub;
  request.documentName = Utf8ToWide(std::filesystem::path(options.files.front()).filename().string());
  request.delivery = toStandardOutput          ? graphics::Delivery::Keep
                     : options.output.empty() ? graphics::Delivery::Port
                                              : graphics::Delivery::OutputFile;
  if (request.delivery == graphics::Delivery::OutputFile) request.outputFile = Utf8ToWide(options.output);
  request.keptDocumentName = u"qv620 print";
  request.pageCount = pageCount;

  graphics::JobPrinter jobPrinter = printer.get() != nullptr
                                        ? graphics::JobPrinter(Utf8ToWide(options.printer), std::move(printer))
                                        : graphics::JobPrinter(Utf8ToWide(options.printer));
  // A job of several pages says how far it got, on a terminal only; the line is cleared again.
  const bool showProgress = pageCount > 1 && isatty(STDERR_FILENO) == 1;
  const auto clearProgress = [&] {
    if (showProgress) context.err << "\r\033[K" << std::flush;
  };
  // Pages that lose most of what they show to the draw type are told, while they are drawn.
  UnprintedPixels unprinted(settings);
  const std::vector<int> offeredDrawTypes = OfferedDrawTypes(settings);
  int warnedPages = 0;
  // The printable area of the page being drawn: band rows past its edge hold nothing of it.
  graphics::PageGeometry geometry;

  graphics::PrintRunHooks hooks;
  hooks.pageStarting = [&](std::size_t index) {
    if (showProgress) context.err << "\rqv620: page " << index + 1 << " of " << pageCount << std::flush;
  };
  const graphics::PageSupplier pages = [&](std::size_t index, const graphics::PageGeometry& printable,
                                           graphics::PageDrawer& drawer, std::string& error) {
    geometry = printable;
    if (!prepare(index, printable, drawer, error)) return graphics::PageStep::Failed;
    unprinted.Clear();
    return graphics::PageStep::Ready;
  };
  hooks.bands = [&](const QImage& band, QPoint origin) {
    const int width = std::min(band.width(), geometry.width - origin.x());
    const int height = std::min(band.height(), geometry.height - origin.y());
    if (width > 0 && height > 0) {
      unprinted.AddPixels(band.constBits(), band.bytesPerLine(), width, height, origin.x(), origin.y());
    }
  };
  hooks.pageDone = [&](std::size_t index) {
    const auto warning =
        UnprintedWarning(static_cast<int>(index + 1), unprinted, settings.priv.drawType, offeredDrawTypes);
    if (warning && ++warnedPages <= kMostPageWarnings) {
      clearProgress();
      context.err << *warning;
    }
  };
  hooks.pagesEnded = [&] {
    clearProgress();
    if (warnedPages > kMostPageWarnings) {
      context.err << "qv620: warning: " << warnedPages - kMostPageWarnings
                  << " more pages also print no dot for more than a quarter of their non-white pixels\n";
    }
  };
  hooks.failed = [&](const graphics::RunFailure& failure) {
    if (failure.stage == graphics::RunStage::Page || failure.stage == graphics::RunStage::Drawing) clearProgress();
    context.err << RunFailureMessage(failure, jobPrinter, options.printer);
  };
  if (toStandardOutput) {
    hooks.receive = [&](const std::vector<std::uint8_t>& bytes) {
      context.out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      // Output that cannot be written is reported by the program's entry for every command.
      return context.out.flush() ? graphics::Handover::Taken : graphics::Handover::Failed;
    };
  }
  if (!options.preview.empty()) {
    hooks.preview = [&](const std::vector<std::uint8_t>& bytes) {
      return WritePreview(bytes, options.preview, settings, context.err);
    };
  }
  const graphics::PrintRunResult result = graphics::RunPrint(jobPrinter, request, pages, hooks);
  return result.outcome == graphics::RunOutcome::Printed ? kExitSuccess : kExitFailure;
}

}  // namespace qv::cli
