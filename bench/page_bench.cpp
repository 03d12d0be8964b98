// qv620_bench: times the rendering engine's work on one full-size page (120 × 300 mm at
// 600 dpi), for draw types 4 and 6, against a plain copy of the band: the whole page through
// the hooks, and its stages one by one (band erase, separation, block search with coding).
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
#include <numeric>
#include <vector>

#include "common/description.h"
#include "common/job_settings.h"
#include "common/paper_table.h"
#include "engine/byte_sink.h"
#include "engine/colour_separation.h"
#include "engine/job_commands.h"
#include "engine/raster_blocks.h"
#include "platform/ddi/ddi.h"
#include "platform/graphics/font_substitution.h"
#include "platform/graphics/print_job.h"
#include "platform/spooler/spooler.h"

namespace {

constexpr char16_t kPrinter[] = u"ZAM QV-620";
constexpr int kPageWidth = 2835;   // 120 mm at 600 dpi
constexpr int kPageHeight = 7087;  // 300 mm
constexpr std::size_t kPlaneBytesPerRow = (kPageWidth + 7) / 8;
constexpr std::size_t kPlaneSize = kPlaneBytesPerRow * kPageHeight;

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
double drawSeconds = 0;  // time spent in the page callback, so that the engine's share is known

using Clock = std::chrono::steady_clock;
double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Copies the page into the band as the page callback does for a page of the printable size.
void DrawPage(QPainter& painter, const qv::graphics::PageGeometry&) {
  const auto start = Clock::now();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, *page);
  drawSeconds += SecondsSince(start);
}

// The floor each stage is compared with: a plain copy of the page's bytes, timed next to every
// run of the stage (outside the stage's own time), because the memory bandwidth this machine
// gives one core drifts with the load of the others.
class CopyFloor {
 public:
  CopyFloor() : band_(static_cast<std::size_t>(page->sizeInBytes())) {
    Copy();  // the first copy only maps the destination's pages
    seconds_ = 0;
  }
  void Copy() {
    const auto start = Clock::now();
    std::memcpy(band_.data(), page->constBits(), band_.size());
    benchmark::DoNotOptimize(band_.data());
    benchmark::ClobberMemory();
    seconds_ += SecondsSince(start);
  }
  // Sets the counter: the stage's time in band copies.
  void SetRatio(benchmark::State& state, const char* name, double stageSeconds) const {
    if (state.iterations() > 0 && seconds_ > 0) state.counters[name] = stageSeconds / seconds_;
  }

 private:
  std::vector<uchar> band_;
  double seconds_ = 0;
};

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
  CopyFloor floor;
  double seconds = 0;
  drawSeconds = 0;
  for (auto _ : state) {
    floor.Copy();
    const auto start = Clock::now();
    if (!job.AddPage(DrawPage)) {
      state.SkipWithError(job.Error().c_str());
      break;
    }
    const double elapsed = SecondsSince(start);
    state.SetIterationTime(elapsed);
    seconds += elapsed;
  }
  job.EndDocument();
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page->sizeInBytes()));
  // The whole page (drawing included), and the engine's share alone, in band copies.
  floor.SetRatio(state, "x_memcpy", seconds);
  floor.SetRatio(state, "engine_x_memcpy", seconds - drawSeconds);
}

// The band erase that starts every band: the whole surface set to white.
void BM_BandErase(benchmark::State& state) {
  HSURF surface = EngCreateBitmap({kPageWidth, kPageHeight}, 3 * kPageWidth, BMF_24BPP,
                                  BMF_TOPDOWN | BMF_NOZEROINIT, nullptr);
  SURFOBJ* object = surface ? EngLockSurface(surface) : nullptr;
  if (!object) {
    state.SkipWithError("no surface");
    return;
  }
  CopyFloor floor;
  double seconds = 0;
  for (auto _ : state) {
    floor.Copy();
    const auto start = Clock::now();
    RECTL area{0, 0, kPageWidth, kPageHeight};
    EngEraseSurface(object, &area, 0xFFFFFF);
    benchmark::ClobberMemory();
    const double elapsed = SecondsSince(start);
    state.SetIterationTime(elapsed);
    seconds += elapsed;
  }
  EngUnlockSurface(object);
  EngDeleteSurface(surface);
  floor.SetRatio(state, "x_memcpy", seconds);
}

// The head planes of a page, portrait, as the band output uses them.
struct PagePlanes {
  std::vector<std::uint8_t> plane[2];
  PagePlanes() : plane{std::vector<std::uint8_t>(kPlaneSize), std::vector<std::uint8_t>(kPlaneSize)} {}
  qv::engine::HeadPlanes View() {
    qv::engine::HeadPlanes planes;
    planes.plane[0] = plane[0].data();
    planes.plane[1] = plane[1].data();
    planes.rows = kPageHeight;
    planes.bytesPerRow = kPlaneBytesPerRow;
    planes.columns = kPageWidth;
    return planes;
  }
};

qv::engine::BandPixels BandOf(std::vector<uchar>& band) {
  return {band.data(), page->bytesPerLine(), kPageWidth, kPageHeight};
}

// Separation and halftoning of the drawn page, with the planes cleared first as each band
// does; the page is copied into the band untimed before each run, since separation whitens it.
// The second argument adds brightness and contrast corrections.
void BM_Separation(benchmark::State& state) {
  qv::JobSettings settings{};
  if (!store->Settings(static_cast<int>(state.range(0)), settings)) {
    state.SkipWithError("no job settings (printer description missing)");
    return;
  }
  auto separation = qv::engine::SeparationSettings::FromJob(settings);
  if (state.range(1) != 0) separation.brightness = 10, separation.contrast = 20;
  std::vector<uchar> band(static_cast<std::size_t>(page->sizeInBytes()));
  PagePlanes planes;
  CopyFloor floor;
  double seconds = 0;
  for (auto _ : state) {
    floor.Copy();
    std::memcpy(band.data(), page->constBits(), band.size());
    const auto start = Clock::now();
    for (auto& plane : planes.plane) std::memset(plane.data(), 0, plane.size());
    auto view = planes.View();
    qv::engine::SeparateBand(BandOf(band), separation, view);
    benchmark::ClobberMemory();
    const double elapsed = SecondsSince(start);
    state.SetIterationTime(elapsed);
    seconds += elapsed;
  }
  floor.SetRatio(state, "x_memcpy", seconds);
}

// A sink that only counts, so that the stage is timed without the spooler.
class CountingSink final : public qv::engine::ByteSink {
 public:
  bool append(const std::uint8_t*, std::size_t size) override {
    bytes += size;
    return true;
  }
  using ByteSink::append;
  std::size_t bytes = 0;
};

// Block search, trimming and row coding of both separated planes of the page.
void BM_BlocksAndCode(benchmark::State& state) {
  qv::JobSettings settings{};
  if (!store->Settings(static_cast<int>(state.range(0)), settings)) {
    state.SkipWithError("no job settings (printer description missing)");
    return;
  }
  std::vector<uchar> band(page->constBits(), page->constBits() + page->sizeInBytes());
  PagePlanes planes;
  auto view = planes.View();
  qv::engine::SeparateBand(BandOf(band), qv::engine::SeparationSettings::FromJob(settings), view);
  std::vector<std::uint8_t> work(2 * kPlaneSize);
  const qv::engine::HeadRange heads = qv::engine::SentHeadRange(settings);
  CopyFloor floor;
  double seconds = 0;
  CountingSink sink;
  for (auto _ : state) {
    floor.Copy();
    // The copy has pushed the planes out of the caches; in a job the separation has just
    // written them, so they are read once untimed.
    for (const auto& plane : planes.plane) benchmark::DoNotOptimize(std::accumulate(plane.begin(), plane.end(), 0u));
    sink.bytes = 0;
    const auto start = Clock::now();
    for (int head = heads.first; head <= heads.last; ++head) {
      qv::engine::HeadPlaneOutput output;
      output.head = head;
      output.plane = planes.plane[head].data();
      output.rows = kPageHeight;
      output.bytesPerRow = kPlaneBytesPerRow;
      qv::engine::EmitHeadPlaneBlocks(sink, output, work.data(), work.size());
    }
    benchmark::DoNotOptimize(sink.bytes);
    const double elapsed = SecondsSince(start);
    state.SetIterationTime(elapsed);
    seconds += elapsed;
  }
  state.counters["stream_bytes"] = static_cast<double>(sink.bytes);
  floor.SetRatio(state, "x_memcpy", seconds);
}

}  // namespace

BENCHMARK(BM_BandCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePage)->Arg(4)->Arg(6)->ArgName("draw_type")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BandErase)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Separation)->Args({4, 0})->Args({6, 0})->Args({6, 1})->ArgNames({"draw_type", "corrected"})->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BlocksAndCode)->Arg(4)->Arg(6)->ArgName("draw_type")->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication application(argc, argv);
  qv::graphics::InstallFontSubstitutions();
  benchmark::Initialize(&argc, argv);
  BenchStore benchStore;
  store = &benchStore;
  const QImage labelPage = LabelPage();
  page = &labelPage;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
