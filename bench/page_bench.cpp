// qv620_bench: times the rendering engine's work on one full-size page (120 × 300 mm at
// 600 dpi) through its hooks, for draw types 4 and 6, against a plain copy of the band.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "common/description.h"
#include "common/job_settings.h"
#include "common/paper_table.h"
#include "platform/graphics/font_substitution.h"
#include "platform/graphics/print_job.h"
#include "platform/spooler/spooler.h"

namespace {

constexpr char16_t kPrinter[] = u"ZAM QV-620";
constexpr int kPageWidth = 2835;   // 120 mm at 600 dpi
constexpr int kPageHeight = 7087;  // 300 mm

// A label page: flat black and red areas, text, thin lines, and a photo-like area of
// gradients with noise that only the halftoning draw types print.
QImage LabelPage() {
  QImage page(kPageWidth, kPageHeight, QImage::Format_BGR888);
  page.fill(Qt::white);
  QPainter painter(&page);
  painter.fillRect(100, 100, 2635, 500, QColor(0, 0, 0));
  painter.fillRect(100, 700, 1200, 400, QColor(255, 0, 0));
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(120);
  painter.setFont(font);
  for (int line = 0; line < 12; ++line) {
    painter.setPen(line % 3 == 0 ? QColor(255, 0, 0) : QColor(0, 0, 0));
    painter.drawText(150, 1300 + line * 160, QStringLiteral("品番 QV-620 ラベル 2026-12-18 No.%1").arg(line * 137));
  }
  painter.setPen(QPen(Qt::black, 3));
  for (int y = 3300; y < 3800; y += 25) painter.drawLine(100, y, 2735, y);
  QLinearGradient gradient(0, 3900, kPageWidth, 6900);
  gradient.setColorAt(0, QColor(20, 60, 200));
  gradient.setColorAt(0.5, QColor(230, 200, 40));
  gradient.setColorAt(1, QColor(90, 20, 60));
  painter.fillRect(100, 3900, 2635, 3000, gradient);
  painter.end();
  QRandomGenerator random(620);
  for (int y = 3900; y < 6900; ++y) {
    uchar* row = page.scanLine(y);
    for (int x = 100 * 3; x < 2735 * 3; ++x) {
      const int value = row[x] + static_cast<int>(random.bounded(41)) - 20;
      row[x] = static_cast<uchar>(std::clamp(value, 0, 255));
    }
  }
  return page;
}

// A store of its own with a 120 × 300 mm paper as the printer's only paper.
class BenchStore {
 public:
  BenchStore() {
    directory_ = std::filesystem::temp_directory_path() / ("qv620-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory_);
    qv::spooler::SetStoreDirectory(directory_.string());
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    if (!OpenPrinterW(kPrinter, &printer, &defaults)) return;
    qv::PaperTable table = qv::PaperTable::BuiltIn();
    qv::PaperRecord paper = table[0];
    paper.setName(u"ベンチ 120 x 300");
    paper.width = 120000;
    paper.length = 300000;
    paper.topMargin = paper.bottomMargin = paper.leftMargin = paper.rightMargin = 0;
    qv::WritePaperTable(printer, qv::PaperTable({paper}));

    DWORD needed = 0;
    GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(std::max<DWORD>(needed, sizeof(DRIVER_INFO_2W)));
    if (GetPrinterDriverW(printer, nullptr, 2, buffer.data(), static_cast<DWORD>(buffer.size()), &needed)) {
      const auto* driver = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
      const std::string dataFile = QString::fromStdU16String(driver->pDataFile).toStdString();
      description_ = qv::LoadDescription(std::filesystem::path(dataFile));
    }
    ClosePrinter(printer);
  }
  ~BenchStore() {
    std::error_code error;
    std::filesystem::remove_all(directory_, error);
  }
  // Job settings for the big paper with the given draw type.
  bool Settings(int drawType, qv::JobSettings& settings) const {
    if (!description_ || !qv::DefaultJobSettings(settings, kPrinter, *description_)) return false;
    settings.pub.dmFields |= DM_PAPERSIZE;
    settings.pub.dmPaperSize = qv::kFirstPaperNumber;
    settings.priv.drawType = drawType;
    return true;
  }

 private:
  std::filesystem::path directory_;
  std::unique_ptr<qv::Description> description_;
};

BenchStore* store = nullptr;
const QImage* page = nullptr;
double memcpySecondsPerPage = 0;
double drawSeconds = 0;  // time spent in the page callback, so that the engine's share is known

// Copies the page into the band as the page callback does for a page of the printable size.
void DrawPage(QPainter& painter, const qv::graphics::PageGeometry&) {
  const auto start = std::chrono::steady_clock::now();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, *page);
  drawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The page callback alone: the full-size page drawn 1:1 into a band-sized BGR bitmap.
void BM_PageDraw(benchmark::State& state) {
  QImage band(kPageWidth, kPageHeight, QImage::Format_BGR888);
  for (auto _ : state) {
    QPainter painter(&band);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, *page);
    painter.end();
    benchmark::DoNotOptimize(band.constBits());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page->sizeInBytes()));
}

// The floor: one plain copy of the whole band's bytes.
void BM_BandCopy(benchmark::State& state) {
  std::vector<uchar> band(static_cast<std::size_t>(page->sizeInBytes()));
  for (auto _ : state) {
    std::memcpy(band.data(), page->constBits(), band.size());
    benchmark::DoNotOptimize(band.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(band.size()));
}

// One page through DrvStartPage, DrvStartBanding, DrvNextBand and DrvSendPage, to /dev/null:
// the page copy into the band, separation, halftoning, block search, compression, output.
void BM_EnginePage(benchmark::State& state) {
  const int drawType = static_cast<int>(state.range(0));
  qv::JobSettings settings{};
  if (!store->Settings(drawType, settings)) {
    state.SkipWithError("no job settings (printer description missing)");
    return;
  }
  qv::graphics::PrintJob job;
  if (!job.Open(kPrinter, &settings.pub) || !job.StartDocument(u"bench", u"/dev/null")) {
    state.SkipWithError(job.Error().c_str());
    return;
  }
  if (job.Geometry().width != kPageWidth || job.Geometry().height != kPageHeight) {
    state.SkipWithError("the engine did not take the 120 x 300 mm paper");
    return;
  }
  double seconds = 0;
  drawSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!job.AddPage(DrawPage)) {
      state.SkipWithError(job.Error().c_str());
      break;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  job.EndDocument();
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page->sizeInBytes()));
  if (state.iterations() > 0 && memcpySecondsPerPage > 0) {
    const double pages = static_cast<double>(state.iterations());
    // The whole page (drawing included), and the engine's share alone, in band copies.
    state.counters["x_memcpy"] = seconds / pages / memcpySecondsPerPage;
    state.counters["engine_x_memcpy"] = (seconds - drawSeconds) / pages / memcpySecondsPerPage;
  }
}

// The copy time per page measured once before the engine runs, for the ratio counter.
double MeasureCopy() {
  std::vector<uchar> band(static_cast<std::size_t>(page->sizeInBytes()));
  double best = 1e9;
  for (int i = 0; i < 20; ++i) {
    const auto start = std::chrono::steady_clock::now();
    std::memcpy(band.data(), page->constBits(), band.size());
    benchmark::DoNotOptimize(band.data());
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace

BENCHMARK(BM_BandCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePage)->Arg(4)->Arg(6)->ArgName("draw_type")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication application(argc, argv);
  qv::graphics::InstallFontSubstitutions();
  benchmark::Initialize(&argc, argv);
  BenchStore benchStore;
  store = &benchStore;
  const QImage labelPage = LabelPage();
  page = &labelPage;
  memcpySecondsPerPage = MeasureCopy();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
