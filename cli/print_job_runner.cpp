// qv620 print, the drawing part: reads the files, prints them through the printer's engine and
// writes the preview picture from the bytes the engine produced.
#include <QGuiApplication>
#include <QString>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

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
#include "platform/base/lasterror.h"
#include "platform/codepage/codepage.h"
#include "platform/graphics/font_setup.h"
#include "platform/graphics/page_source.h"
#include "platform/graphics/print_job.h"
#include "platform/spooler/interrupt_cleanup.h"
#include "platform/spooler/job_files.h"
#include "platform/spooler/spooler.h"

namespace qv::cli {
namespace {

// A batch of labels that all lose their colours is told of a few, then counted.
constexpr int kMostPageWarnings = 3;

// Qt's own notices (about the run-time folder and the like) are no concern of the user's.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "qv620: %s\n", qPrintable(message));
}

// Text needs Qt's font database and so an application object; pages are drawn off screen, and
// a display is never needed.
void EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "qv620";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  (void)application;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Picture file of page n: the given name for the first page, NAME-pN.EXT for the others.
std::string PreviewPath(const std::string& preview, int page) {
  if (page == 1) return preview;
  const std::filesystem::path path(preview);
  return (path.parent_path() / (path.stem().string() + "-p" + std::to_string(page) + path.extension().string())).string();
}

// Sends finished job bytes to the printer's port; false with the spooler's last error set.
bool SendToPort(const std::string& printerName, const std::vector<std::uint8_t>& bytes) {
  const std::u16string name = Utf8ToWide(printerName);
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  if (!OpenPrinterW(name.c_str(), &printer, &defaults)) return false;
  std::u16string documentName = u"qv620 print";
  DOC_INFO_1W info{documentName.data(), nullptr, nullptr};
  bool ok = StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&info)) != 0;
  std::size_t sent = 0;
  while (ok && sent < bytes.size()) {
    DWORD written = 0;
    ok = WritePrinter(printer, bytes.data() + sent, static_cast<DWORD>(bytes.size() - sent), &written) != 0 && written > 0;
    sent += written;
  }
  if (ok && !EndDocPrinter(printer)) ok = false;
  const DWORD error = GetLastError();
  ClosePrinter(printer);
  SetLastError(error);
  return ok;
}

// The printer's port, for messages.
std::string PortOf(const std::string& printerName) {
  std::ostringstream ignored;
  ScopedPrinter printer = OpenPrinterByName(printerName, PRINTER_ACCESS_USE, ignored);
  const auto buffer = printer ? GetPrinterInfo2(printer.get()) : std::nullopt;
  return buffer ? Utf8Of(reinterpret_cast<const PRINTER_INFO_2W*>(buffer->data())->pPortName) : std::string();
}

// The reason a port gave, as ": words", or nothing for a failure that is not the port's.
std::string ReasonSuffix(DWORD reason) { return IsPortFailure(reason) ? ": " + ErrorText(reason) : std::string(); }

// Names the port and why it failed (the last error, read before anything else can change it).
std::string PortFailure(const std::string& printerName, const char* what) {
  const DWORD reason = GetLastError();
  return std::string("qv620: cannot ") + what + " the port \"" + PortOf(printerName) + "\" of printer \"" +
         printerName + "\"" + ReasonSuffix(reason) + "\n";
}

// The job made for a preview before it is sent: a job file of the store's spool folder, so that
// a killed print leaves it where the next job removes it. Removed when done.
struct TemporaryFile {
  std::string path;
  DWORD error = ERROR_SUCCESS;
  TemporaryFile() {
    std::string made;
    const int descriptor = spooler::CreateJobFile(spooler::StoreDirectory(), "preview", &made, &error);
    if (descriptor >= 0) {
      close(descriptor);
      path = made;
    }
  }
  ~TemporaryFile() {
    if (path.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    spooler::ForgetOnInterrupt(path);
  }
};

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

// The job's failure, with the port's reason when the port is what failed.
std::string JobFailure(const graphics::PrintJob& job) {
  return "qv620: " + job.Error() + ReasonSuffix(GetLastError()) + '\n';
}

// Whether a file can be made at path: its folder exists.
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
  qInstallMessageHandler(QuietQtMessages);
  return true;
}

void PrepareTextDrawing() {
  // The fonts are read while the application starts.
  graphics::StartFontSetup();
  EnsureApplication();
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

int RunPrintJob(const PrintOptions& options, const JobSettings& settings, CommandContext& context) {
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
  return RunPrintPages(options, settings, pages.size(), prepare, context);
}

int RunPrintPages(const PrintOptions& options, const JobSettings& settings,
                  const std::vector<graphics::PageDrawer>& pages, CommandContext& context) {
  const PagePreparer ready = [&pages](std::size_t index, const graphics::PageGeometry&, graphics::PageDrawer& drawer,
                                      std::string&) {
    drawer = pages[index];
    return true;
  };
  return RunPrintPages(options, settings, pages.size(), ready, context);
}

int RunPrintPages(const PrintOptions& options, const JobSettings& settings, std::size_t pageCount,
                  const PagePreparer& prepare, CommandContext& context) {
  graphics::PrintJob job;
  if (!job.Open(Utf8ToWide(options.printer), &settings.pub)) {
    context.err << "qv620: " << job.Error() << '\n';
    return kExitFailure;
  }
  // With a preview and no output file the job is made in a file first, then sent to the port;
  // a job for standard output too, which is written once the job is whole.
  const bool toStandardOutput = options.output == kStandardStream;
  std::unique_ptr<TemporaryFile> spool;
  std::string target = toStandardOutput ? std::string() : options.output;
  if (target.empty() && (!options.preview.empty() || toStandardOutput)) {
    spool = std::make_unique<TemporaryFile>();
    if (spool->path.empty()) {
      context.err << "qv620: cannot make a temporary file for the job" << ReasonSuffix(spool->error) << '\n';
      return kExitFailure;
    }
    target = spool->path;
  }
  if (spool) spooler::RemoveOnInterrupt(spool->path);
  const std::u16string documentName = Utf8ToWide(std::filesystem::path(options.files.front()).filename().string());
  SetLastError(ERROR_SUCCESS);
  if (!job.StartDocument(documentName, Utf8ToWide(target))) {
    if (target.empty()) {
      context.err << PortFailure(options.printer, "open");
    } else {
      context.err << JobFailure(job);
    }
    // The output file may never have been opened: whatever is there stays.
    return kExitFailure;
  }
  bool printed = true;
  // A job of several pages says how far it got, on a terminal only; the line is cleared again.
  const bool showProgress = pageCount > 1 && isatty(STDERR_FILENO) == 1;
  const auto clearProgress = [&] {
    if (showProgress) context.err << "\r\033[K" << std::flush;
  };
  // Pages that lose most of what they show to the draw type are told, while they are drawn.
  UnprintedPixels unprinted(settings);
  const graphics::PageGeometry geometry = job.Geometry();
  job.ObserveBands([&](const QImage& band, QPoint origin) {
    const int width = std::min(band.width(), geometry.width - origin.x());
    const int height = std::min(band.height(), geometry.height - origin.y());
    if (width > 0 && height > 0) {
      unprinted.AddPixels(band.constBits(), band.bytesPerLine(), width, height, origin.x(), origin.y());
    }
  });
  const std::vector<int> offeredDrawTypes = OfferedDrawTypes(settings);
  int warnedPages = 0;
  for (std::size_t index = 0; index < pageCount; ++index) {
    if (showProgress) context.err << "\rqv620: page " << index + 1 << " of " << pageCount << std::flush;
    graphics::PageDrawer page;
    std::string error;
    if (!prepare(index, job.Geometry(), page, error)) {
      clearProgress();
      context.err << "qv620: " << error << '\n';
      job.Close();
      printed = false;
      break;
    }
    unprinted.Clear();
    if (!job.AddPage(page)) {
      clearProgress();
      context.err << JobFailure(job);
      job.Close();
      printed = false;
      break;
    }
    const auto warning =
        UnprintedWarning(static_cast<int>(index + 1), unprinted, settings.priv.drawType, offeredDrawTypes);
    if (warning && ++warnedPages <= kMostPageWarnings) {
      clearProgress();
      context.err << *warning;
    }
  }
  job.ObserveBands({});
  clearProgress();
  if (warnedPages > kMostPageWarnings) {
    context.err << "qv620: warning: " << warnedPages - kMostPageWarnings
                << " more pages also print no dot for more than a quarter of their non-white pixels\n";
  }
  if (printed && !job.EndDocument()) {
    context.err << JobFailure(job);
    printed = false;
  }
  job.Close();
  // A job cut short never reached the output file: the previous one is still there.
  if (!printed) return kExitFailure;

  if (options.preview.empty() && !toStandardOutput) return kExitSuccess;
  const std::vector<std::uint8_t> bytes = ReadBytes(target);
  if (toStandardOutput) {
    spool.reset();  // a reader that stops early ends the process (SIGPIPE): leave no file behind
    context.out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Output that cannot be written is reported by the program's entry for every command.
    if (!context.out.flush()) return kExitFailure;
  } else if (spool && !SendToPort(options.printer, bytes)) {
    context.err << PortFailure(options.printer, "send the job to");
    return kExitFailure;
  }
  if (options.preview.empty()) return kExitSuccess;
  return WritePreview(bytes, options.preview, settings, context.err) ? kExitSuccess : kExitFailure;
}

}  // namespace qv::cli
