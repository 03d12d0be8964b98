// The print job drives a rendering engine through its hooks only, band by band.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/graphics/page_source.h"
#include "platform/graphics/print_job.h"
#include "platform/graphics/tests/fake_engine_calls.h"
#include "platform/testing/pdf_file.h"
#include "platform/testing/scoped_env.h"
#include "platform/testing/temp_store.h"

namespace qv::graphics {
namespace {

// The stand-in engine, installed as the printers' rendering engine.
class PrintJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    libraries_.emplace("QV620_LIBDIR", QV620_FAKE_ENGINE_DIR);
    data_.emplace("QV620_DATADIR", (qv::testing::BinDirectory().parent_path() / "share" / "qv620").string());
    Calls();  // forget earlier tests' calls
  }
  void TearDown() override {
    libraries_.reset();
    data_.reset();
  }
  std::optional<qv::testing::ScopedEnv> libraries_, data_;
  static std::string Calls() { return testing::FakeEngineCalls(); }
  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  // The page as the engine received it: its bands' rows one after the other.
  static QImage PageFromOutput(const std::string& bytes) {
    QImage page(40, 30, QImage::Format_BGR888);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
      const std::size_t end = bytes.find('\n', pos);
      int top = 0;
      int height = 0;
      std::sscanf(bytes.c_str() + pos, "band %d %d", &top, &height);
      pos = end + 1;
      for (int y = 0; y < height; ++y, pos += 120) std::memcpy(page.scanLine(top + y), bytes.data() + pos, 120);
    }
    return page;
  }

  qv::testing::TempStore store;
};

TEST_F(PrintJobTest, DocumentPagesAndBandsGoThroughTheHooksInOrder) {
  const std::filesystem::path output = store.path() / "job.bin";
  {
    PrintJob job;
    ASSERT_TRUE(job.Open(u"ZAM QV-620", nullptr)) << job.Error();
    EXPECT_EQ(job.Geometry().width, 40);
    EXPECT_EQ(job.Geometry().height, 30);
    EXPECT_EQ(job.Geometry().offsetX, 3);
    EXPECT_EQ(job.Geometry().paperHeight, 38);
    EXPECT_EQ(job.Geometry().dpi, 600);
    EXPECT_EQ(job.SetCopyCount(3), 3);
    EXPECT_EQ(job.SetHeadColour(QV_ESCAPE_HEAD2_COLOUR, 0xFF0000), 1u);
    ASSERT_TRUE(job.StartDocument(u"test", output.u16string())) << job.Error();
    // A red square across the band boundary and a blue dot in the second band.
    ASSERT_TRUE(job.AddPage([](QPainter& painter, const PageGeometry&) {
      painter.fillRect(10, 12, 8, 8, QColor(255, 0, 0));
      painter.fillRect(39, 29, 1, 1, QColor(0, 0, 255));
    })) << job.Error();
    ASSERT_TRUE(job.EndDocument()) << job.Error();
  }
  const std::string calls = Calls();
  EXPECT_EQ(calls.substr(calls.find("EnablePDEV")),
            "EnablePDEV CompletePDEV EnableSurface Escape(17,3) Escape(9301,16711680) StartDoc StartPage StartBanding NextBand(0) "
            "NextBand(16) SendPage EndDoc DisableSurface DisablePDEV ");

  const QImage page = PageFromOutput(ReadFile(output));
  EXPECT_EQ(page.pixelColor(10, 12), QColor(255, 0, 0));
  EXPECT_EQ(page.pixelColor(17, 19), QColor(255, 0, 0));
  EXPECT_EQ(page.pixelColor(9, 12), QColor(255, 255, 255));
  EXPECT_EQ(page.pixelColor(18, 19), QColor(255, 255, 255));
  EXPECT_EQ(page.pixelColor(39, 29), QColor(0, 0, 255));
}

TEST_F(PrintJobTest, SettingsReachTheEngineAndAPageSizedImageIsCopiedExactly) {
  const std::filesystem::path output = store.path() / "job.bin";
  // The public part and a private part after it, which the stand-in engine does not read.
  constexpr WORD kPrivatePartSize = 356;
  std::vector<std::uint8_t> settingsBytes(sizeof(DEVMODEW) + kPrivatePartSize);
  auto* settings = reinterpret_cast<DEVMODEW*>(settingsBytes.data());
  settings->dmSize = sizeof(DEVMODEW);
  settings->dmDriverExtra = kPrivatePartSize;
  settings->dmCopies = 7;
  // Every pixel its own colour: any resampling or colour change would show.
  QImage image(40, 30, QImage::Format_RGB32);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) image.setPixelColor(x, y, QColor(x * 6, y * 8, (x * 7 + y * 3) % 256));
  }
  const std::filesystem::path file = store.path() / "page.png";
  ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
  std::vector<PageSource> pages;
  QString error;
  ASSERT_TRUE(PageSource::Load(QString::fromStdString(file.string()), pages, error)) << error.toStdString();
  ASSERT_EQ(pages.size(), 1u);
  {
    PrintJob job;
    ASSERT_TRUE(job.Open(u"ZAM QV-620", settings)) << job.Error();
    ASSERT_TRUE(job.StartDocument(u"image", output.u16string())) << job.Error();
    const PageDrawer drawer = pages[0].Drawer(PagePlacement::Fit, job.Geometry(), error);
    ASSERT_TRUE(drawer) << error.toStdString();
    ASSERT_TRUE(job.AddPage(drawer)) << job.Error();
    ASSERT_TRUE(job.EndDocument()) << job.Error();
  }
  EXPECT_NE(Calls().find("EnablePDEV(copies=7)"), std::string::npos);
  const QImage page = PageFromOutput(ReadFile(output));
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) ASSERT_EQ(page.pixelColor(x, y), image.pixelColor(x, y)) << x << "," << y;
  }
}

TEST_F(PrintJobTest, FailuresBeforeTheDocumentLeaveNoOutput) {
  PrintJob job;
  EXPECT_FALSE(job.Open(u"no such printer", nullptr));
  EXPECT_EQ(job.Error(), "unknown printer no such printer");
  EXPECT_FALSE(job.StartDocument(u"x", (store.path() / "job.bin").u16string()));
  EXPECT_FALSE(job.AddPage([](QPainter&, const PageGeometry&) {}));
  EXPECT_FALSE(std::filesystem::exists(store.path() / "job.bin"));
}

TEST(PageSource, PdfPagesAreRenderedToFitThePage) {
  std::vector<PageSource> pages;
  QString error;
  const QString sample = QString::fromStdString((qv::testing::SourceDirectory() / "data" / "sample_label.pdf").string());
  ASSERT_TRUE(PageSource::Load(sample, pages, error)) << error.toStdString();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(pages[0].IsPdf());
  // The label is 55 × 91 mm with a red bar along its top; drawn on a page twice as long, it
  // is centred with white above and below.
  QImage page(130, 430, QImage::Format_BGR888);
  page.fill(Qt::white);
  PageGeometry geometry;
  geometry.width = 130;
  geometry.height = 430;
  geometry.dpi = 36;
  {
    QPainter painter(&page);
    pages[0].Drawer(PagePlacement::Fit, geometry, error)(painter, geometry);
  }
  EXPECT_EQ(page.pixelColor(65, 100), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(5, 110), QColor(255, 0, 0));
  EXPECT_EQ(page.pixelColor(65, 420), QColor(Qt::white));
}

// At its own size a PDF page keeps a point to 1/72 inch from the area's top-left corner: a
// 72-point page with a black square of 36 points in its top-left quarter, at 600 dpi.
TEST(PageSource, PdfPagesAtActualSizeKeepTheirSizeFromTheTopLeft) {
  qv::testing::TempDir dir;
  const std::filesystem::path file = dir.path() / "square.pdf";
  ASSERT_TRUE(qv::testing::WritePdf(file, {{72, 72, "0 0 0 rg 0 36 36 36 re f"}}));
  std::vector<PageSource> pages;
  QString error;
  ASSERT_TRUE(PageSource::Load(QString::fromStdString(file.string()), pages, error)) << error.toStdString();
  const struct {
    int width, height;
    std::vector<std::pair<QPoint, QColor>> dots;
  } cases[] = {
      // The square is 300 dots a side, the page 600; the rest of the area stays white.
      {800, 700, {{{5, 5}, Qt::black}, {{290, 290}, Qt::black}, {{310, 100}, Qt::white}, {{100, 310}, Qt::white}, {{650, 100}, Qt::white}, {{100, 650}, Qt::white}}},
      // An area smaller than the page shows its top-left corner only.
      {200, 150, {{{0, 0}, Qt::black}, {{199, 149}, Qt::black}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    QImage page(c.width, c.height, QImage::Format_BGR888);
    page.fill(Qt::white);
    PageGeometry geometry;
    geometry.width = c.width;
    geometry.height = c.height;
    geometry.dpi = 600;
    {
      QPainter painter(&page);
      pages[0].Drawer(PagePlacement::ActualSize, geometry, error)(painter, geometry);
    }
    for (const auto& [dot, colour] : c.dots) EXPECT_EQ(page.pixelColor(dot), colour) << dot.x() << "," << dot.y();
  }
}

TEST(PageSource, ImagesFitCentredOrKeepTheirOwnResolution) {
  qv::testing::TempDir dir;
  // A 10 × 20 black image at 300 dpi (11811 dots per metre).
  QImage image(10, 20, QImage::Format_RGB32);
  image.fill(Qt::black);
  image.setDotsPerMeterX(11811);
  image.setDotsPerMeterY(11811);
  const QString path = QString::fromStdString((dir.path() / "small.png").string());
  ASSERT_TRUE(image.save(path));
  std::vector<PageSource> pages;
  QString error;
  ASSERT_TRUE(PageSource::Load(path, pages, error)) << error.toStdString();
  PageGeometry geometry;
  geometry.width = 100;
  geometry.height = 100;
  geometry.dpi = 600;
  struct Case {
    PagePlacement placement;
    QRect black;  // where the image lands
  };
  for (const Case& c : {Case{PagePlacement::Fit, QRect(25, 0, 50, 100)}, Case{PagePlacement::ActualSize, QRect(0, 0, 20, 40)}}) {
    QImage page(100, 100, QImage::Format_BGR888);
    page.fill(Qt::white);
    {
      QPainter painter(&page);
      pages[0].Drawer(c.placement, geometry, error)(painter, geometry);
    }
    const QRect inner = c.black.adjusted(1, 1, -1, -1);
    EXPECT_EQ(page.pixelColor(inner.topLeft()), QColor(Qt::black));
    EXPECT_EQ(page.pixelColor(inner.bottomRight()), QColor(Qt::black));
    EXPECT_EQ(page.pixelColor(c.black.right() + 2, c.black.top() + 1), QColor(Qt::white));
    if (c.black.bottom() + 2 < 100) {
      EXPECT_EQ(page.pixelColor(c.black.left() + 1, c.black.bottom() + 2), QColor(Qt::white));
    }
  }
}

// BMP stores 600 dpi as 23622 dots per metre (599.9988 dpi): such a picture prints dot for dot,
// a grey ramp keeps every grey value; 590 dpi is still scaled. A picture that stores no
// resolution (0 in both fields) is taken at one pixel per dot.
TEST(PageSource, ActualSizeCopiesPicturesAtThePrintersResolutionDotForDot) {
  qv::testing::TempDir dir;
  QImage ramp(256, 96, QImage::Format_RGB32);
  for (int y = 0; y < ramp.height(); ++y) {
    for (int x = 0; x < ramp.width(); ++x) ramp.setPixel(x, y, qRgb(x, x, x));
  }
  PageGeometry geometry;
  geometry.width = 1299;
  geometry.height = 2150;
  geometry.dpi = 600;
  struct Case {
    int dotsPerMetre;
    bool dotForDot;
  };
  for (const Case& c : {Case{23622, true}, Case{23623, true}, Case{23228, false}, Case{0, true}}) {
    SCOPED_TRACE(c.dotsPerMetre);
    ramp.setDotsPerMeterX(c.dotsPerMetre > 0 ? c.dotsPerMetre : 3780);
    ramp.setDotsPerMeterY(c.dotsPerMetre > 0 ? c.dotsPerMetre : 3780);
    const QString path = QString::fromStdString((dir.path() / "ramp.bmp").string());
    ASSERT_TRUE(ramp.save(path, "BMP"));
    if (c.dotsPerMetre == 0) {
      // Qt writes whatever the image has; the fields at bytes 38 and 42 are cleared by hand.
      std::fstream file(path.toStdString(), std::ios::in | std::ios::out | std::ios::binary);
      file.seekp(38);
      file.write("\0\0\0\0\0\0\0\0", 8);
    }
    std::vector<PageSource> pages;
    QString error;
    ASSERT_TRUE(PageSource::Load(path, pages, error)) << error.toStdString();
    QImage page(geometry.width, geometry.height, QImage::Format_BGR888);
    page.fill(Qt::white);
    {
      QPainter painter(&page);
      pages[0].Drawer(PagePlacement::ActualSize, geometry, error)(painter, geometry);
    }
    int differing = 0;
    for (int y = 0; y < ramp.height(); ++y) {
      for (int x = 0; x < ramp.width(); ++x) differing += page.pixel(x, y) != ramp.pixel(x, y);
    }
    if (c.dotForDot) {
      EXPECT_EQ(differing, 0);
      EXPECT_EQ(page.pixelColor(256, 0), QColor(Qt::white));
      EXPECT_EQ(page.pixelColor(0, 96), QColor(Qt::white));
    } else {
      EXPECT_GT(differing, 0);
    }
  }
}

TEST(PageSource, UnreadableAndUnsupportedFilesAreRefused) {
  qv::testing::TempDir dir;
  const auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(dir.path() / name, std::ios::binary) << bytes;
    return QString::fromStdString((dir.path() / name).string());
  };
  struct Case {
    QString path;
    std::string error;
  };
  const QString missing = QString::fromStdString((dir.path() / "missing.png").string());
  const QString text = write("notes.txt", "hello");
  const QString brokenPng = write("broken.png", "\x89PNG\r\n\x1a\n-broken-");
  const QString brokenPdf = write("broken.pdf", "%PDF-1.4 garbage");
  const std::vector<Case> cases = {
      {missing, "cannot read " + missing.toStdString() + ": no such file"},
      {text, "cannot print " + text.toStdString() + ": not a PNG, BMP, JPEG or PDF file"},
      {brokenPng, "cannot print " + brokenPng.toStdString() + ": damaged picture ("},
      {brokenPdf, "cannot read " + brokenPdf.toStdString() + ": not a readable PDF document"},
  };
  for (const Case& c : cases) {
    std::vector<PageSource> pages;
    QString error;
    EXPECT_FALSE(PageSource::Load(c.path, pages, error));
    EXPECT_EQ(error.toStdString().substr(0, c.error.size()), c.error);
    EXPECT_TRUE(pages.empty());
  }
}

}  // namespace
}  // namespace qv::graphics
