// The raster filter: checks each page header, builds the job settings from the PPD and the job
// options, prints the pages through the print run in a private temporary store, and writes the
// finished stream to standard output.
#include "cups/raster_filter.h"

#include <cups/cups.h>
#include <cups/raster.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/description.h"
#include "common/job_settings.h"
#include "common/paper_table.h"
#include "common/printer_model.h"
#include "cups/ppd_options.h"
#include "cups/ppd_papers.h"
#include "cups/raster_pages.h"
#include "platform/codepage/codepage.h"
#include "platform/graphics/offscreen_application.h"
#include "platform/graphics/print_run.h"
#include "platform/spooler/job_files.h"
#include "platform/spooler/scoped_printer.h"
#include "platform/spooler/spooler.h"

namespace qv::cups {
namespace {

constexpr int kMostCopies = 9999;

std::atomic<bool> g_cancelled{false};
// The raster input while a cancel should cut it off; −1 once the stream is being written out,
// which then runs to its end.
std::atomic<int> g_input{-1};

// SIGTERM (the job cancelled): a read waiting for raster data is ended by closing its input;
// nothing has been written yet, so the printer receives nothing.
void OnTerminate(int) {
  g_cancelled = true;
  const int input = g_input.exchange(-1);
  if (input >= 0) ::close(input);
}

void Log(const char* level, const std::string& text) { std::fprintf(stderr, "%s: %s\n", level, text.c_str()); }

std::optional<std::string> ReadFile(const char* path) {
  if (path == nullptr || *path == '\0') return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The value of a "*Keyword: value" line of the PPD, quotes removed.
std::optional<std::string> PpdValue(const std::string& ppd, const std::string& keyword) {
  const std::string key = "\n*" + keyword + ":";
  const std::size_t at = ppd.find(key);
  if (at == std::string::npos) return std::nullopt;
  std::size_t start = at + key.size();
  std::size_t end = ppd.find('\n', start);
  std::string value = ppd.substr(start, end == std::string::npos ? std::string::npos : end - start);
  const auto first = value.find_first_not_of(" \t\"");
  const auto last = value.find_last_not_of(" \t\"\r");
  return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
}

// A store of its own for this job, removed with it: the filter runs as the scheduler's user,
// who has no store, and everything it needs comes from the PPD. Its folder in the temporary
// folder is named after this process, so that the next filter removes what a killed one left;
// Qt's runtime folder goes in it too, when the scheduler gives none, rather than beside it.
class JobStore {
 public:
  JobStore() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string temporary = tmp && *tmp ? tmp : "/tmp";
    qv::spooler::RemoveLeftovers(temporary, qv::spooler::Leftover::FilterFolder);
    std::string pattern = temporary + "/" + qv::spooler::LeftoverPattern(qv::spooler::Leftover::FilterFolder);
    if (::mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return;
    const std::string own = path_ + "/runtime";
    if (::mkdir(own.c_str(), 0700) == 0) ::setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
  }
  ~JobStore() {
    if (path_.empty()) return;
    qv::spooler::SetStoreDirectory("");
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct Job {
  PrinterModel model = PrinterModel::TwoHead;
  std::vector<PaperRecord> papers;
  JobSettings settings{};
};

// The job settings: the driver's defaults, the PPD's defaults, then the job's own options.
bool BuildJob(const std::string& ppd, const char* optionText, int copies, Job& job) {
  std::string error;
  auto papers = ReadPaperAttributes(ppd, error);
  if (!papers) {
    Log("ERROR", "the PPD's paper records are damaged (" + error + "); make it again with qv620 cups install");
    return false;
  }
  job.papers = *papers;
  const auto modelCode = PpdValue(ppd, "QV620Model");
  if (!modelCode || (*modelCode != "1" && *modelCode != "2")) {
    Log("ERROR", "the PPD names no printer model (*QV620Model); make it again with qv620 cups install");
    return false;
  }
  job.model = ModelFromCode(std::atoi(modelCode->c_str()));
  const char* file = job.model == PrinterModel::TwoHead ? "QV620.PPD" : "QV610.PPD";
  auto description = ParseDescription(std::filesystem::path(qv::spooler::DataDirectory()) / file);
  if (!description) {
    Log("ERROR", std::string("the printer description ") + file + " cannot be read");
    return false;
  }
  const std::u16string name = Utf8ToWide(DriverName(job.model));
  if (!DefaultJobSettings(job.settings, name.c_str(), *description)) {
    Log("ERROR", "the driver's default settings cannot be made");
    return false;
  }
  cups_option_t* options = nullptr;
  int count = cupsParseOptions(optionText ? optionText : "", 0, &options);
  for (const PpdOption& option : JobOptions(job.model)) {
    std::optional<std::string> value = PpdValue(ppd, std::string("Default") + option.keyword);
    if (const char* given = cupsGetOption(option.keyword, count, options)) value = given;
    if (value && !ApplyChoice(option, *value, job.settings)) {
      Log("WARNING", std::string("option ") + option.keyword + "=" + *value + " is not known; the default is used");
    }
  }
  cupsFreeOptions(count, options);
  job.settings.pub.dmFields |= DM_COPIES;
  job.settings.pub.dmCopies = static_cast<SHORT>(std::clamp(copies, 1, kMostCopies));
  return true;
}

// Reads the rows of a page into an image; false when the stream ends early or is cancelled.
bool ReadPage(cups_raster_t* raster, const cups_page_header2_t& header, QImage& image) {
  image = QImage(static_cast<int>(header.cupsWidth), static_cast<int>(header.cupsHeight), QImage::Format_RGB888);
  if (image.isNull()) return false;
  return ReadPageRows(raster, header, [&image](unsigned row) {
    return g_cancelled ? nullptr : image.scanLine(static_cast<int>(row));
  });
}

// Places a page: pixels of the printable size go to their dots unchanged, a whole-paper page
// is placed so that its paper lies on the paper, anything else is fitted.
graphics::PageDrawer DrawerOf(const QImage& page) {
  const QImage image = page.convertToFormat(QImage::Format_BGR888);
  return [image](QPainter& painter, const graphics::PageGeometry& geometry) {
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    if (image.width() == geometry.width && image.height() == geometry.height) {
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(QPoint(0, 0), image);
    } else if (near(image.width(), geometry.paperWidth) && near(image.height(), geometry.paperHeight)) {
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(QPoint(-geometry.offsetX, -geometry.offsetY), image);
    } else {
      painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
      const double scale = std::min(static_cast<double>(geometry.width) / image.width(),
                                    static_cast<double>(geometry.height) / image.height());
      const QSizeF size(image.width() * scale, image.height() * scale);
      painter.drawImage(QRectF(QPointF((geometry.width - size.width()) / 2, (geometry.height - size.height()) / 2), size),
                        image);
    }
  };
}

bool WriteToOutput(const std::vector<std::uint8_t>& bytes) {
  for (std::size_t sent = 0; sent < bytes.size();) {
    const ssize_t wrote = ::write(STDOUT_FILENO, bytes.data() + sent, bytes.size() - sent);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    sent += static_cast<std::size_t>(wrote);
  }
  return true;
}

int Filter(int argc, char** argv) {
  if (argc < 6 || argc > 7) {
    std::fprintf(stderr, "Usage: %s job-id user title copies options [file]\n", argc > 0 ? argv[0] : "rastertoqv620");
    return 1;
  }
  const std::optional<std::string> ppd = ReadFile(std::getenv("PPD"));
  if (!ppd) {
    Log("ERROR", "the queue's PPD cannot be read (PPD is not set or names no readable file)");
    return 1;
  }
  int input = STDIN_FILENO;
  if (argc == 7 && (input = ::open(argv[6], O_RDONLY | O_CLOEXEC)) < 0) {
    Log("ERROR", std::string("cannot open ") + argv[6] + ": " + std::strerror(errno));
    return 1;
  }

  JobStore store;
  if (store.path().empty()) {
    Log("ERROR", "cannot make a temporary folder for the job");
    return 1;
  }
  qv::spooler::SetStoreDirectory(store.path());
  Job job;
  if (!BuildJob(*ppd, argv[5], std::atoi(argv[4]), job)) return 1;

  g_input = input;
  cups_raster_t* raster = cupsRasterOpen(input, CUPS_RASTER_READ);
  if (raster == nullptr) {
    Log("ERROR", "the input is not a CUPS raster stream");
    return 1;
  }
  struct Closer {
    cups_raster_t* raster;
    ~Closer() { cupsRasterClose(raster); }
  } closer{raster};

  cups_page_header2_t header;
  if (!cupsRasterReadHeader2(raster, &header)) {
    Log("ERROR", "the raster stream holds no page");
    return 1;
  }
  if (auto refused = RefusedHeader(header)) {
    Log("ERROR", "page 1: " + *refused);
    return 1;
  }
  const std::optional<int> number = PaperNumberOf(header, job.papers);
  if (!number) {
    Log("ERROR", "page 1 (" + std::to_string(header.PageSize[0]) + " x " + std::to_string(header.PageSize[1]) +
                     " points) is on none of the printer's papers");
    return 1;
  }
  job.settings.pub.dmFields |= DM_PAPERSIZE;
  job.settings.pub.dmPaperSize = static_cast<SHORT>(*number);

  // The job's printer takes the PPD's papers; the job then prints through the same handle.
  const std::u16string printerName = Utf8ToWide(DriverName(job.model));
  ScopedPrinter handle(printerName.c_str(), PRINTER_ALL_ACCESS);
  if (!handle || !WritePaperTable(handle, PaperTable(job.papers))) {
    Log("ERROR", "the job's printer cannot be set up");
    return 1;
  }
  graphics::JobPrinter printer(printerName, std::move(handle));

  graphics::InstallQuietQtMessages("DEBUG: ");
  graphics::EnsureOffscreenApplication("rastertoqv620");

  graphics::PrintRunRequest request;
  request.jobSettings = &job.settings.pub;
  const std::string title = argv[3];
  request.documentName = Utf8ToWide(title.empty() ? "qv620" : title);
  request.delivery = graphics::Delivery::Keep;
  // The first page's header is read already; every later one is read when its page comes.
  const graphics::PageSupplier pages = [&](std::size_t index, const graphics::PageGeometry&,
                                           graphics::PageDrawer& drawer, std::string& error) {
    const int page = static_cast<int>(index) + 1;
    if (index > 0) {
      if (!cupsRasterReadHeader2(raster, &header)) return graphics::PageStep::NoMore;
      if (auto refused = RefusedHeader(header)) {
        error = "page " + std::to_string(page) + ": " + *refused;
        return graphics::PageStep::Failed;
      }
    }
    Log("INFO", "printing page " + std::to_string(page));
    QImage image;
    if (!ReadPage(raster, header, image)) {
      error = "page " + std::to_string(page) + " ends before its last line: the raster stream is cut short";
      return graphics::PageStep::Failed;
    }
    drawer = DrawerOf(image);
    return graphics::PageStep::Ready;
  };
  graphics::PrintRunHooks hooks;
  hooks.cancelled = [] { return g_cancelled.load(); };
  hooks.pageDone = [&](std::size_t index) {
    std::fprintf(stderr, "PAGE: %d %d\n", static_cast<int>(index) + 1, job.settings.pub.dmCopies);
  };
  hooks.failed = [](const graphics::RunFailure& failure) { Log("ERROR", failure.error); };
  hooks.receive = [](const std::vector<std::uint8_t>& bytes) {
    // From here on the stream runs to its end: a cancel no longer cuts the input off.
    if (g_input.exchange(-1) < 0 || g_cancelled) return graphics::Handover::Cancelled;
    // The stream goes out only whole: a job stopped on the way sends nothing rather than half a
    // command to the printer.
    if (!WriteToOutput(bytes)) {
      Log("ERROR", std::string("the stream cannot be written: ") + std::strerror(errno));
      return graphics::Handover::Failed;
    }
    return graphics::Handover::Taken;
  };
  const graphics::PrintRunResult result = graphics::RunPrint(printer, request, pages, hooks);
  if (result.outcome == graphics::RunOutcome::Cancelled) {
    Log("INFO", "job cancelled; nothing sent");
    return 0;
  }
  return result.outcome == graphics::RunOutcome::Printed ? 0 : 1;
}

}  // namespace

int RunRasterFilter(int argc, char** argv) {
  struct sigaction action {};
  action.sa_handler = OnTerminate;
  sigaction(SIGTERM, &action, nullptr);
  std::setbuf(stderr, nullptr);
  try {
    return Filter(argc, argv);
  } catch (const std::exception& exception) {
    Log("ERROR", exception.what());
    return 1;
  }
}

}  // namespace qv::cups
