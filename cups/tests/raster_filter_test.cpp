// rastertoqv620 run as CUPS runs it: the same stream as qv620 print for the same pixels, the
// job options of the PPD reaching the job, and every raster or PPD it cannot print refused
// with an ERROR: line and nothing on standard output.
#include <gtest/gtest.h>

#include <cups/raster.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <signal.h>

#include <cstring>
#include <filesystem>

#include "common/paper_record.h"
#include "cups/tests/filter_process.h"
#include "platform/graphics/print_job.h"
#include "platform/testing/folder_entries.h"
#include "platform/testing/scoped_env.h"
#include "platform/testing/temp_store.h"

namespace qv::cups {
namespace {

using testing::FileText;
using testing::RunProgram;

std::string Program(const char* name) { return (qv::testing::BinDirectory() / name).string(); }
std::string Filter() { return (qv::testing::BinDirectory() / ".." / "lib" / "cups" / "filter" / "rastertoqv620").string(); }

// Describes a page the filter accepts as it stands. The refusal cases start from this header, so
// each is refused for the one thing it changes.
cups_page_header2_t PageHeader(int width, int height) {
  cups_page_header2_t header{};
  header.HWResolution[0] = header.HWResolution[1] = 600;
  header.cupsWidth = static_cast<unsigned>(width);
  header.cupsHeight = static_cast<unsigned>(height);
  header.cupsBitsPerColor = 8;
  header.cupsBitsPerPixel = 24;
  // Chunked 24-bit RGB has three bytes to a pixel and no padding. Qt may pad its own scan lines,
  // so WriteRaster copies this many bytes and not the image's line length.
  header.cupsBytesPerLine = static_cast<unsigned>(width) * 3;
  header.cupsColorSpace = CUPS_CSPACE_RGB;
  header.cupsColorOrder = CUPS_ORDER_CHUNKED;
  header.cupsNumColors = 3;
  const PaperRecord& card = BuiltInPaper(0);
  // Paper sides are in thousandths of a millimetre and PageSize is in whole points, 72 to the inch
  // of 25400. Adding 0.5 rounds to the nearest: a side of 100000 is 283.46 points and becomes 283.
  header.PageSize[0] = static_cast<unsigned>(card.width * 72.0 / 25400.0 + 0.5);
  header.PageSize[1] = static_cast<unsigned>(card.length * 72.0 / 25400.0 + 0.5);
  // The page names its paper by number; 257 is the first built-in paper, the same record the size
  // above is taken from.
  std::strcpy(header.cupsPageSizeName, "257");
  return header;
}

// Writes pages; rows past keepRows of the last page are left out (a stream cut short).
void WriteRaster(const std::filesystem::path& path, const cups_page_header2_t& header, const QImage& image,
                 int keepRows = -1) {
  // The descriptor stays this function's to close, since cupsRasterClose ends only the raster
  // stream. The ASSERT checks return from this helper alone, not from the test that called it.
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  cups_raster_t* raster = cupsRasterOpen(file, CUPS_RASTER_WRITE);
  cups_page_header2_t copy = header;
  ASSERT_TRUE(cupsRasterWriteHeader2(raster, &copy));
  // The header still promises cupsHeight rows whatever keepRows says, and that mismatch is what
  // makes the stream a short one.
  const int rows = keepRows < 0 ? static_cast<int>(header.cupsHeight) : keepRows;
  // Rows start out white, so a null image gives a blank page of whatever line length the header
  // has, greyscale included.
  std::vector<unsigned char> line(header.cupsBytesPerLine, 0xFF);
  for (int y = 0; y < rows; ++y) {
    // Copies raw bytes, so the image must be Format_RGB888 and at least as wide as the header's
    // page.
    if (!image.isNull() && y < image.height()) std::memcpy(line.data(), image.constScanLine(y), line.size());
    cupsRasterWritePixels(raster, line.data(), static_cast<unsigned>(line.size()));
  }
  cupsRasterClose(raster);
  ::close(file);
}

class RasterFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt allows one application object per process, so the first test makes it and later ones find
    // it. It keeps references to argc and argv, hence the statics, and is never deleted.
    if (QGuiApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "test";
      static char* argv[] = {name, nullptr};
      new QGuiApplication(argc, argv);
    }
    // The job is opened only to learn the printable size, which both the label and the raster
    // headers use.
    graphics::PrintJob job;
    ASSERT_TRUE(job.Open(u"ZAM QV-620", nullptr)) << job.Error();
    geometry_ = job.Geometry();
    job.Close();
    ppd_ = dir_.path() / "queue.ppd";
    // The queue's PPD comes from qv620 itself, so each test runs the filter on freshly written
    // paper records.
    ASSERT_EQ(Qv620({"cups", "ppd", "ZAM QV-620", "--output", ppd_.string()}), 0);
  }
  // Runs qv620 on the test's own store and returns its exit status. Anything on standard error
  // fails the test even when the status is 0; standard output lands in qv620.out, where the decode
  // test reads it.
  int Qv620(std::vector<std::string> args) {
    args.insert(args.begin(), {Program("qv620"), "--home", store_.path().string()});
    const auto result = RunProgram(args, {}, {}, dir_.path() / "qv620.out");
    EXPECT_EQ(result.err, "");
    return result.status;
  }
  // Passes the arguments in the order CUPS does: job, user, title, copies, options. With no file
  // name after them, the raster comes on standard input. Each run writes to the same filter.out,
  // so read it before the next run.
  testing::ProgramResult RunFilter(const std::filesystem::path& raster, const std::string& options,
                                   const std::filesystem::path& ppd, const char* copies = "1") {
    return RunProgram({Filter(), "7", "user", "label", copies, options},
                      {{"PPD", ppd.string()}, {"TMPDIR", dir_.path().string()}, {"DEVICE_URI", "socket://127.0.0.1:9"}},
                      raster, dir_.path() / "filter.out");
  }
  // A label of the printable size: a black bar and a red one on white.
  QImage Label() const {
    // RGB888 holds red, green and blue in the order of the raster's chunked pixels, so WriteRaster
    // can copy lines without converting them.
    QImage image(geometry_.width, geometry_.height, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(40, 60, 400, 120, Qt::black);
    painter.fillRect(40, 400, 300, 300, Qt::red);
    return image;
  }

  qv::testing::TempStore store_;
  qv::testing::TempDir dir_;
  graphics::PageGeometry geometry_;
  std::filesystem::path ppd_;
};

// Sends one picture along two routes, a PNG through qv620 print and a raster through the filter,
// with the same paper and copies, and compares the streams byte for byte.
TEST_F(RasterFilterTest, SamePixelsGiveTheSameStreamAsQv620Print) {
  const QImage label = Label();
  ASSERT_TRUE(label.save(QString::fromStdString((dir_.path() / "label.png").string())));
  ASSERT_EQ(Qv620({"print", "ZAM QV-620", (dir_.path() / "label.png").string(), "--paper", "257", "--copies", "2",
                   "--output", (dir_.path() / "expected.prn").string()}),
            0);
  WriteRaster(dir_.path() / "label.ras", PageHeader(geometry_.width, geometry_.height), label);
  const auto result = RunFilter(dir_.path() / "label.ras", "", ppd_, "2");
  EXPECT_EQ(result.status, 0) << result.err;
  // The CUPS page log line: page 1, printed in 2 copies.
  EXPECT_NE(result.err.find("PAGE: 1 2\n"), std::string::npos) << result.err;
  const std::string expected = FileText(dir_.path() / "expected.prn");
  // Keeps two empty or nearly empty streams from passing as equal.
  ASSERT_GT(expected.size(), 3000u);
  // Compared inside EXPECT_TRUE so that a failure shows the filter's messages and not two binary
  // streams.
  EXPECT_TRUE(FileText(dir_.path() / "filter.out") == expected) << result.err;
}

TEST_F(RasterFilterTest, JobOptionsReachTheJobCommands) {
  WriteRaster(dir_.path() / "label.ras", PageHeader(geometry_.width, geometry_.height), Label());
  const auto result =
      RunFilter(dir_.path() / "label.ras", "QVRibbonSave=3 QVRotate180=False QVDrawType=6 QVBrightness=500", ppd_, "3");
  ASSERT_EQ(result.status, 0) << result.err;
  // The filter's output is decoded back to JSON by qv620, so the check is on what the commands say
  // and not on their bytes.
  std::filesystem::copy_file(dir_.path() / "filter.out", dir_.path() / "job.prn");
  ASSERT_EQ(Qv620({"decode", (dir_.path() / "job.prn").string(), "--json"}), 0);
  const std::string decoded = FileText(dir_.path() / "qv620.out");
  // The copies come from the filter's fourth argument, the ribbon saving and the rotation from the
  // options string.
  EXPECT_NE(decoded.find("\"copies\":3,\"ribbon_save\":3,\"rotate_180\":0"), std::string::npos) << decoded.substr(0, 2000);
}

TEST_F(RasterFilterTest, PagesAndPpdsItCannotPrintAreRefused) {
  const int w = geometry_.width, h = geometry_.height;
  struct Case {
    const char* what;
    cups_page_header2_t header;
    int keepRows;
  };
  std::vector<Case> cases;
  auto at300 = PageHeader(w, h);
  at300.HWResolution[0] = at300.HWResolution[1] = 300;
  cases.push_back({"300 dpi", at300, -1});
  auto grey = PageHeader(w, h);
  grey.cupsColorSpace = CUPS_CSPACE_K;
  grey.cupsBitsPerPixel = 8;
  grey.cupsBytesPerLine = static_cast<unsigned>(w);
  cases.push_back({"greyscale", grey, -1});
  // The largest page accepted is 2836 x 7088 dots, so this one is too big on both sides.
  cases.push_back({"larger than any paper", PageHeader(3000, 7200), -1});
  // This header and the next are acceptable, so the refusal can come only while rows are read.
  // Standard output must still be empty, which means nothing may be sent before the whole page has
  // arrived.
  cases.push_back({"cut short", PageHeader(w, h), h / 2});
  cases.push_back({"no rows at all", PageHeader(w, h), 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRaster(dir_.path() / "bad.ras", c.header, QImage(), c.keepRows);
    const auto result = RunFilter(dir_.path() / "bad.ras", "", ppd_);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("ERROR: "), std::string::npos) << result.err;
    EXPECT_EQ(FileText(dir_.path() / "filter.out"), "");
  }

  // Not a raster stream, and a PPD whose paper records were damaged.
  std::ofstream(dir_.path() / "text.ras") << "hello, printer";
  auto result = RunFilter(dir_.path() / "text.ras", "", ppd_);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("ERROR: "), std::string::npos);
  std::string ppd = FileText(ppd_);
  // The text searched for is 18 characters long, so the two replaced are the first of the record's
  // value and the PPD keeps its length.
  ppd.replace(ppd.find("*QV620Paper 258: \"") + 18, 2, "ZZ");
  std::ofstream(dir_.path() / "damaged.ppd", std::ios::binary) << ppd;
  // The raster is a good one on paper 257, while the damage is in the record of 258: one bad
  // record refuses the job even when the page names another paper.
  WriteRaster(dir_.path() / "label.ras", PageHeader(w, h), Label());
  result = RunFilter(dir_.path() / "label.ras", "", dir_.path() / "damaged.ppd");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("ERROR: the PPD's paper records are damaged (paper 258"), std::string::npos) << result.err;
  EXPECT_EQ(FileText(dir_.path() / "filter.out"), "");
}

// A filter started on a raster arriving through a pipe, its first page begun and the filter past
// its start-up, reading it: the process and the pipe's end the raster is written to.
struct ReadingFilter {
  pid_t pid = -1;
  int pipe = -1;
  // Writes through the pipe above, so it is closed before it. EndFilter releases both and reaps
  // the process.
  cups_raster_t* raster = nullptr;
};

ReadingFilter StartReadingFilter(const std::filesystem::path& ppd, const std::filesystem::path& out,
                                 const std::filesystem::path& temporary, const graphics::PageGeometry& geometry) {
  int ends[2];
  EXPECT_EQ(::pipe(ends), 0);
  // Forked here because the test must keep writing and send a signal while the filter runs. The
  // child closes its copy of the write end; otherwise it would itself hold the pipe open and never
  // see the raster end.
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("PPD", ppd.c_str(), 1);
    ::setenv("TMPDIR", temporary.c_str(), 1);
    ::dup2(ends[0], 0);
    ::close(ends[1]);
    const int output = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Standard error goes to a file so that the parent can watch it for the filter's progress.
    const int error = ::open((out.string() + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(output, 1);
    ::dup2(error, 2);
    const std::string filter = Filter();
    ::execl(filter.c_str(), filter.c_str(), "7", "user", "label", "1", "", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ends[0]);
  ReadingFilter started{child, ends[1], cupsRasterOpen(ends[1], CUPS_RASTER_WRITE)};
  cups_page_header2_t header = PageHeader(geometry.width, geometry.height);
  EXPECT_TRUE(cupsRasterWriteHeader2(started.raster, &header));
  std::vector<unsigned char> line(header.cupsBytesPerLine, 0);
  // Only 100 rows are sent and the pipe stays open, so on a longer page the filter is left waiting
  // for the next row when the signal comes.
  for (int y = 0; y < 100; ++y) cupsRasterWritePixels(started.raster, line.data(), static_cast<unsigned>(line.size()));
  // The filter is reading the page: wait until it is past its start-up.
  for (int i = 0; i < 500 && FileText(out.string() + ".err").find("INFO: printing page 1") == std::string::npos; ++i) {
    ::usleep(10000);
  }
  // The wait lasts at most 500 turns of 10 ms, about five seconds; after that the filter is
  // returned even if its message never appeared.
  return started;
}

// Ends the filter by the signal: its wait status.
int EndFilter(ReadingFilter& filter, int signal) {
  ::kill(filter.pid, signal);
  // The pipe is closed only after the process has ended. Closed earlier, it would look like a
  // raster cut short, and the filter could exit for that reason before the signal took effect.
  int status = 0;
  ::waitpid(filter.pid, &status, 0);
  cupsRasterClose(filter.raster);
  ::close(filter.pipe);
  return status;
}

// A job cancelled while its raster is still arriving (SIGTERM from the scheduler) stops at
// once and sends nothing: the printer never gets half a command.
TEST_F(RasterFilterTest, CancelledJobSendsNothing) {
  const auto out = dir_.path() / "cancelled.out";
  ReadingFilter filter = StartReadingFilter(ppd_, out, dir_.path(), geometry_);
  const int status = EndFilter(filter, SIGTERM);
  // A normal exit shows that the filter handled SIGTERM itself; the signal's default action would
  // make WIFEXITED false.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << FileText(out.string() + ".err");
  EXPECT_NE(FileText(out.string() + ".err").find("INFO: job cancelled; nothing sent"), std::string::npos);
  EXPECT_EQ(FileText(out), "");
}

// The filter leaves nothing in the temporary folder, Qt's runtime folder included when the
// scheduler gives it none; what a killed filter left there goes with the next job's filter.
TEST_F(RasterFilterTest, NothingIsLeftInTheTemporaryFolder) {
  // A folder apart from dir_, which holds the test's own files, so whatever is listed here was
  // left by a filter.
  qv::testing::TempDir temporary;
  qv::testing::ScopedEnv noRuntimeFolder("XDG_RUNTIME_DIR", nullptr);
  const auto out = dir_.path() / "killed.out";
  ReadingFilter filter = StartReadingFilter(ppd_, out, temporary.path(), geometry_);
  // SIGKILL cannot be caught, so the filter gets no chance to clean up after itself.
  const int status = EndFilter(filter, SIGKILL);
  ASSERT_TRUE(WIFSIGNALED(status)) << FileText(out.string() + ".err");
  // Without something left behind here, the empty folder at the end would prove nothing about the
  // next filter's clean-up.
  EXPECT_FALSE(qv::testing::FolderEntries(temporary.path()).empty()) << "the killed filter's folder";

  WriteRaster(dir_.path() / "label.ras", PageHeader(geometry_.width, geometry_.height), Label());
  // RunFilter would set TMPDIR to dir_, so the program is started directly with the folder the
  // killed filter used.
  const auto result = RunProgram({Filter(), "7", "user", "label", "1", ""},
                                 {{"PPD", ppd_.string()}, {"TMPDIR", temporary.path().string()}},
                                 dir_.path() / "label.ras", dir_.path() / "filter.out");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_GT(FileText(dir_.path() / "filter.out").size(), 3000u);
  EXPECT_EQ(qv::testing::FolderEntries(temporary.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace qv::cups
