// qv620 print end to end: the bytes the printer receives for image pages, written out by hand.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/testing/pdf_file.h"
#include "platform/testing/picture_bytes.h"
#include "platform/testing/temp_store.h"

namespace {

using Bytes = std::string;

Bytes Line(const std::string& text) { return Bytes("\x1b") + text + Bytes("\n\0", 2); }

// The job setup of the first built-in paper (55 × 91 mm, no margins) with the two-head defaults.
Bytes TwoHeadSetup() {
  Bytes out;
  for (const char* text :
       {"RO;040,0,0,000", "RO;040,0,1,000", "RO;020,1,0", "D0910,0550,0910", "RO;014,0000,0000",
        "AX;+000,+000,+00,+0000,+000", "AY;+00,0,0", "AZ;0,+000,+000", "RM;2,+00+000", "RM;9,+00+000", "AY;+00,0,1",
        "AZ;1,+000,+000", "RM;2,+00+001", "RM;9,+00+001", "RO;011,11", "RO;005,1", "RO;025,0", "C"}) {
    out += Line(text);
  }
  return out;
}

// The same paper on the single-head model (draw type 1, head number 1 only).
Bytes OneHeadSetup() {
  Bytes out;
  for (const char* text : {"RO;040,0,1,000", "RO;020,0,1", "D0910,0550,0910", "RO;014,0000,0000",
                           "AX;+000,+000,+00,+0000,+000", "AY;+00,0,1", "RM;2,+00+001", "RM;9,+00+001", "RO;011,11",
                           "RO;005,1", "RO;025,0", "C"}) {
    out += Line(text);
  }
  return out;
}

const Bytes kPreamble(3000, '\0');
const Bytes kIssue = Line("XS;I,0001,0000C2500");

// A raster block: header, letter, 32-bit big-endian count, data, LF NUL.
Bytes Block(const std::string& header, char letter, std::initializer_list<int> data) {
  Bytes out = Bytes("\x1b") + header + letter + ',';
  const auto n = static_cast<std::uint32_t>(data.size());
  for (int shift : {24, 16, 8, 0}) out += static_cast<char>((n >> shift) & 0xFF);
  out += ',';
  for (int value : data) out += static_cast<char>(value);
  return out + Bytes("\n\0", 2);
}

class PrintOutput : public ::testing::Test {
 protected:
  // Printing needs the rendering engine, which a build without engine sources lacks.
  static bool HaveEngine() {
    return std::filesystem::exists(qv::testing::BinDirectory() / ".." / "lib" / "libqv620eng.so");
  }
  // Runs the qv620 program on the test's store; stderr is kept in error_.
  int Print(const std::vector<std::string>& args) { return Run("print", args); }
  int Run(const std::string& commandWord, const std::vector<std::string>& args) {
    std::string command = shellPrefix_ + "'" + (qv::testing::BinDirectory() / "qv620").string() + "' --home '" +
                          store_.path().string() + "' " + commandWord;
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " >" + stdout_ + " 2>'" + (store_.path() / "stderr.txt").string() + "'" + stdin_;
    const int status = std::system(command.c_str());
    error_ = Read(store_.path() / "stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static Bytes Read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  // A white page of the given size with black rectangles (x, y, width, height).
  std::string Page(const std::string& name, int width, int height, std::initializer_list<QRect> marks) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::white);
    for (const QRect& mark : marks) {
      for (int y = mark.top(); y <= mark.bottom(); ++y) {
        for (int x = mark.left(); x <= mark.right(); ++x) image.setPixelColor(x, y, Qt::black);
      }
    }
    const std::string path = (store_.path() / name).string();
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
  }
  std::string Path(const char* name) const { return (store_.path() / name).string(); }

  qv::testing::TempStore store_;
  std::string error_;
  std::string shellPrefix_;  // shell commands run before the program, e.g. a file size limit
  std::string stdout_ = "/dev/null";
  std::string stdin_;  // a redirection of the program's standard input, e.g. " <'FILE'"
};

// The printable area of the first built-in paper at 600 dpi: 55 × 91 mm.
constexpr int kWidth = 1299;
constexpr int kHeight = 2150;

TEST_F(PrintOutput, WhitePageOfThePrintableSizeIsSetupAndIssueOnly) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  const std::string page = Page("white.png", kWidth, kHeight, {});
  ASSERT_EQ(Print({"ZAM QV-620", page, "--output", Path("job.bin")}), 0) << error_;
  EXPECT_EQ(Read(Path("job.bin")), kPreamble + TwoHeadSetup() + kIssue);
}

TEST_F(PrintOutput, OneHeadPrinterSendsHeadNumberOneOnly) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  // An 8 × 2 black mark at the top-left: head number 1, one row code and one repetition.
  const std::string page = Page("mark.png", kWidth, kHeight, {QRect(0, 0, 8, 2)});
  ASSERT_EQ(Print({"ZAM QV-610", page, "--output", Path("job.bin")}), 0) << error_;
  EXPECT_EQ(Read(Path("job.bin")),
            kPreamble + OneHeadSetup() + Block("SG1;0000,0000,0008,0002,", 'A', {0x00, 0xFF, 0x7F, 0x01}) + kIssue);
}

TEST_F(PrintOutput, TwoPagesInStandardAndVariableDataTransfer) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  const std::string first = Page("first.png", kWidth, kHeight, {QRect(0, 0, 8, 2)});
  const std::string second = Page("second.png", kWidth, kHeight, {QRect(8, 0, 8, 2)});
  const Bytes page1 = Block("SG0;0000,0000,0008,0002,", 'A', {0x00, 0xFF, 0x7F, 0x01});

  ASSERT_EQ(Print({"ZAM QV-620", first, second, "--output", Path("standard.bin")}), 0) << error_;
  // Column 8 is not position-exact, so the second mark's block starts at column 0.
  EXPECT_EQ(Read(Path("standard.bin")),
            kPreamble + TwoHeadSetup() + page1 + kIssue + Line("C") +
                Block("SG0;0000,0000,0016,0002,", 'A', {0x01, 0x00, 0xFF, 0x7F, 0x01}) + kIssue);

  // Variable data: no clear; page 2 is the difference FF FF, coded as two single bytes.
  ASSERT_EQ(Print({"ZAM QV-620", first, second, "--set", "transfer=1", "--output", Path("variable.bin")}), 0)
      << error_;
  EXPECT_EQ(Read(Path("variable.bin")),
            kPreamble + TwoHeadSetup() + page1 + kIssue +
                Block("SG0;0000,0000,0016,0002,", 'B', {0x00, 0xFF, 0x00, 0xFF, 0x7F, 0x01}) + kIssue);
}

TEST_F(PrintOutput, LandscapeTurnsThePageOntoTheHead) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  // Landscape page 91 × 55 mm; its bottom-left corner is the plane's first row and column.
  const std::string page = Page("landscape.png", kHeight, kWidth, {QRect(0, kWidth - 8, 8, 8)});
  ASSERT_EQ(Print({"ZAM QV-620", page, "--landscape", "--output", Path("job.bin")}), 0) << error_;
  EXPECT_EQ(Read(Path("job.bin")),
            kPreamble + TwoHeadSetup() + Block("SG0;0000,0000,0008,0008,", 'A', {0x00, 0xFF, 0x7F, 0x07}) + kIssue);
}

// PDF pages rendered on several threads ahead of the engine print the dots of pages rendered
// one at a time as they are needed: fitted, turned with another draw type, at their own size.
TEST_F(PrintOutput, PdfJobsAreTheSameOnOneRenderThreadOrSeveral) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  ASSERT_TRUE(qv::testing::WritePdf(Path("mixed.pdf"), qv::testing::MixedPdfPages(7)));
  const std::vector<std::vector<std::string>> variants = {
      {}, {"--landscape", "--set", "draw_type=6"}, {"--actual-size", "--paper", "260"}};
  for (const std::vector<std::string>& options : variants) {
    SCOPED_TRACE(options.empty() ? "fitted" : options.front());
    for (const char* threads : {"1", "4"}) {
      std::vector<std::string> args = {"ZAM QV-620", Path("mixed.pdf"), "--output", Path(threads)};
      args.insert(args.end(), options.begin(), options.end());
      shellPrefix_ = std::string("QV620_RENDER_THREADS=") + threads + " ";
      ASSERT_EQ(Print(args), 0) << error_;
    }
    const Bytes one = Read(Path("1"));
    EXPECT_GT(one.size(), kPreamble.size() + 7 * 10000);  // seven pages with something on each
    EXPECT_TRUE(one == Read(Path("4"))) << "the streams differ";
  }
  // A one-page document, rendered where it is drawn, before one rendered on workers: whichever
  // renders first does so alone, and the pages are the same.
  ASSERT_TRUE(qv::testing::WritePdf(Path("one.pdf"), qv::testing::MixedPdfPages(1)));
  for (const char* threads : {"1", "4"}) {
    shellPrefix_ = std::string("QV620_RENDER_THREADS=") + threads + " ";
    ASSERT_EQ(Print({"ZAM QV-620", Path("one.pdf"), Path("mixed.pdf"), "--output", Path(threads)}), 0) << error_;
  }
  EXPECT_TRUE(Read(Path("1")) == Read(Path("4"))) << "the streams of the two documents differ";
}

TEST_F(PrintOutput, PreviewShowsWhatTheHeadsPrint) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  // Each head's dots are drawn in the colour the job gives that head: a square of Head 1's
  // colour, one of Head 2's, white between them.
  struct Case {
    std::string printer;
    std::vector<std::string> settings;
    QColor head1;  // invalid: the model has no Head 1
    QColor head2;
  };
  const QColor gold(0xDA, 0xA5, 0x00);
  const std::vector<Case> cases = {
      {"ZAM QV-620", {}, Qt::black, Qt::red},
      {"ZAM QV-620", {"--set", "head1_colour=0xFF0000", "--set", "head2_colour=0x00A5DA"}, Qt::blue, gold},
      // The one head is driven through the Head 2 settings; its ribbon is black by default.
      {"ZAM QV-610", {}, QColor(), Qt::black},
      {"ZAM QV-610", {"--set", "head2_colour=0x00A5DA"}, QColor(), gold},
  };
  for (const Case& c : cases) {
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    image.fill(Qt::white);
    for (int y = 100; y < 140; ++y) {
      for (int x = 100; x < 140; ++x) image.setPixelColor(x, y, c.head1.isValid() ? c.head1 : QColor(Qt::white));
      for (int x = 200; x < 240; ++x) image.setPixelColor(x, y, c.head2);
    }
    ASSERT_TRUE(image.save(QString::fromStdString(Path("colours.png"))));
    std::vector<std::string> args = {c.printer, Path("colours.png"), "--output", Path("job.bin"), "--preview",
                                     Path("preview.png")};
    args.insert(args.end(), c.settings.begin(), c.settings.end());
    ASSERT_EQ(Print(args), 0) << error_;
    const QImage preview(QString::fromStdString(Path("preview.png")));
    ASSERT_EQ(preview.size(), QSize(1298, 2148));  // 55.0 × 91.0 mm at the printer's 2.36 dots per tenth
    EXPECT_EQ(preview.pixelColor(120, 120), c.head1.isValid() ? c.head1 : QColor(Qt::white)) << c.printer;
    EXPECT_EQ(preview.pixelColor(220, 120), c.head2) << c.printer;
    EXPECT_EQ(preview.pixelColor(170, 120), QColor(Qt::white));
  }
}

// A picture file that stores no resolution prints at actual size one pixel per dot: the
// 8 × 2 mark of a 100 × 50 PNG without a pHYs chunk is the same block as on a page-sized one.
TEST_F(PrintOutput, ActualSizeTakesAPictureWithoutResolutionAtOnePixelPerDot) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  std::ofstream(Path("mark.png"), std::ios::binary) << qv::testing::GreyPng(100, 50, 255, {}, {}, {QRect(0, 0, 8, 2)});
  ASSERT_EQ(Print({"ZAM QV-620", Path("mark.png"), "--actual-size", "--output", Path("job.bin")}), 0) << error_;
  EXPECT_EQ(Read(Path("job.bin")),
            kPreamble + TwoHeadSetup() + Block("SG0;0000,0000,0008,0002,", 'A', {0x00, 0xFF, 0x7F, 0x01}) + kIssue);
}

// A picture too large for Qt's usual limit keeps its stored resolution at actual size: the
// 16 × 4 mark of a 48-megapixel scan at 1200 dpi (47244 dots per metre) prints as 8 × 2 dots.
TEST_F(PrintOutput, ActualSizeScalesALargePictureByItsStoredResolution) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  std::ofstream(Path("scan.png"), std::ios::binary)
      << qv::testing::GreyPng(8000, 6000, 255, qv::testing::PngPhys(47244, 47244), {}, {QRect(0, 0, 16, 4)});
  ASSERT_EQ(Print({"ZAM QV-620", Path("scan.png"), "--actual-size", "--output", Path("job.bin")}), 0) << error_;
  EXPECT_EQ(Read(Path("job.bin")),
            kPreamble + TwoHeadSetup() + Block("SG0;0000,0000,0008,0002,", 'A', {0x00, 0xFF, 0x7F, 0x01}) + kIssue);
}

// Pictures far above what Qt decodes whole by default (a 48-megapixel photo is 192 MB of
// pixels to it) print. Fitted, the 8000 × 6000 grey picture covers the page's width and the
// rows 587.875 … 1562.125, the dots 588 … 1561; at actual size (no stored resolution, so one
// pixel per dot) it covers the whole page. Draw type 8 sends every grey dot to Head 2, red in
// the preview.
TEST_F(PrintOutput, A48MegapixelPicturePrints) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  const std::pair<const char*, std::string> pictures[] = {
      {"photo.jpg", qv::testing::FlatGreyJpeg(8000, 6000)},
      {"scan.png", qv::testing::GreyPng(8000, 6000, 128)},
  };
  const QColor red(Qt::red), white(Qt::white);
  for (const auto& [name, bytes] : pictures) {
    SCOPED_TRACE(name);
    const std::string file = Path(name);
    std::ofstream(file, std::ios::binary) << bytes;
    ASSERT_EQ(Print({"ZAM QV-620", file, "--set", "draw_type=8", "--output", Path("fit.bin"), "--preview",
                     Path("fit.png")}),
              0)
        << error_;
    const QImage fit(QString::fromStdString(Path("fit.png")));
    ASSERT_EQ(fit.size(), QSize(1298, 2148));
    for (const QPoint inside : {QPoint(0, 588), QPoint(649, 588), QPoint(1297, 1000), QPoint(649, 1561)})
      EXPECT_EQ(fit.pixelColor(inside), red) << inside.x() << "," << inside.y();
    for (const QPoint outside : {QPoint(649, 587), QPoint(649, 1562), QPoint(0, 0), QPoint(1297, 2147)})
      EXPECT_EQ(fit.pixelColor(outside), white) << outside.x() << "," << outside.y();

    ASSERT_EQ(Print({"ZAM QV-620", file, "--actual-size", "--set", "draw_type=8", "--output", Path("actual.bin"),
                     "--preview", Path("actual.png")}),
              0)
        << error_;
    const QImage actual(QString::fromStdString(Path("actual.png")));
    for (const QPoint corner : {QPoint(0, 0), QPoint(1297, 0), QPoint(0, 2147), QPoint(1297, 2147)})
      EXPECT_EQ(actual.pixelColor(corner), red) << corner.x() << "," << corner.y();
  }
}

TEST_F(PrintOutput, BadFilesLeaveTheOutputUntouched) {
  std::ofstream(Path("job.bin")) << "old";
  std::ofstream(Path("notes.txt")) << "not a picture";
  std::ofstream(Path("empty.png")) << "";
  const std::string page = Page("white.png", kWidth, kHeight, {});
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"ZAM QV-620", page, Path("missing.png")}, "qv620: cannot read " + Path("missing.png") + ": no such file\n"},
      {{"ZAM QV-620", Path("notes.txt")}, "qv620: cannot print " + Path("notes.txt") + ": not a PNG, BMP, JPEG or PDF file\n"},
      {{"ZAM QV-620", page, Path("empty.png")}, "qv620: cannot print " + Path("empty.png") + ": empty file\n"},
      {{"ZAM QV-620", store_.path().string()}, "qv620: cannot read " + store_.path().string() + ": it is a folder\n"},
      {{"ZAM QV-620", "/dev/zero"}, "qv620: cannot print /dev/zero: not a regular file\n"},
      {{"ZAM QV-620", page, "--preview", Path("no/such/folder/p.png")},
       "qv620: cannot write " + Path("no/such/folder/p.png") + ": no such folder\n"},
      {{"ZAM QV-620", page, "--preview", store_.path().string()},
       "qv620: cannot write " + store_.path().string() + ": it is a folder\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--output", Path("job.bin")});
    EXPECT_EQ(Print(args), 1);
    EXPECT_EQ(error_, c.error);
    EXPECT_EQ(Read(Path("job.bin")), "old");
  }
}

TEST_F(PrintOutput, APortThatCannotBeOpenedIsNamed) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  const std::string port = Path("no-such-folder") + "/lp0";
  ASSERT_EQ(Run("printer", {"add", "ポート無し", "--model", "QV-620", "--port", port}), 0) << error_;
  const std::string page = Page("white.png", kWidth, kHeight, {});
  EXPECT_EQ(Print({"ポート無し", page}), 1);
  EXPECT_EQ(error_, "qv620: cannot open the port \"" + port + "\" of printer \"ポート無し\": no such folder\n");
  EXPECT_EQ(Print({"ポート無し", page, "--preview", Path("preview.png")}), 1);
  EXPECT_EQ(error_, "qv620: cannot send the job to the port \"" + port + "\" of printer \"ポート無し\": no such folder\n");
  // A device path that names nothing is no device, not a missing folder.
  ASSERT_EQ(Run("printer", {"add", "抜けた機器", "--model", "QV-620", "--port", "/dev/qv620-none"}), 0) << error_;
  EXPECT_EQ(Print({"抜けた機器", page}), 1);
  EXPECT_EQ(error_, "qv620: cannot open the port \"/dev/qv620-none\" of printer \"抜けた機器\": no such device\n");
  // A socket with nobody listening fails once the job is sent to it; a folder is no output file.
  ASSERT_EQ(Run("printer", {"add", "誰もいない", "--model", "QV-620", "--port", "socket://127.0.0.1:1"}), 0) << error_;
  EXPECT_EQ(Print({"誰もいない", page}), 1);
  EXPECT_EQ(error_, "qv620: writing the job to the printer failed: connection refused\n");
  EXPECT_EQ(Print({"ZAM QV-620", page, "--output", store_.path().string()}), 1);
  EXPECT_EQ(error_, "qv620: cannot write " + store_.path().string() + ": it is a folder\n");
}

// "-" reads the page from standard input, told apart by its content; "--output -" writes the job,
// and nothing else, to standard output.
TEST_F(PrintOutput, StandardInputAndOutput) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  const std::string mark = Page("mark.png", kWidth, kHeight, {QRect(0, 0, 8, 2)});
  const Bytes job = kPreamble + TwoHeadSetup() + Block("SG0;0000,0000,0008,0002,", 'A', {0x00, 0xFF, 0x7F, 0x01}) + kIssue;
  const std::string pdf = (qv::testing::SourceDirectory() / "data" / "sample_label.pdf").string();
  ASSERT_EQ(Print({"ZAM QV-620", pdf, "--output", Path("pdf.bin")}), 0) << error_;

  struct Case {
    std::string input;  // shell redirection or pipe of standard input
    std::string page;   // the same page as a file
  };
  const std::vector<Case> cases = {
      {" <'" + mark + "'", mark},
      {" <'" + pdf + "'", pdf},
  };
  stdout_ = "'" + Path("stdout.bin") + "'";
  for (const Case& c : cases) {
    stdin_ = c.input;
    ASSERT_EQ(Print({"ZAM QV-620", "-", "--output", "-", "--preview", Path("preview.png")}), 0) << error_;
    EXPECT_EQ(error_, "");
    EXPECT_EQ(Read(Path("stdout.bin")), c.page == mark ? job : Read(Path("pdf.bin")));
    EXPECT_TRUE(std::filesystem::exists(Path("preview.png")));
    std::filesystem::remove(Path("preview.png"));
  }
  // From a pipe, with the page's own name among other pages.
  stdin_.clear();
  shellPrefix_ = "cat '" + mark + "' | ";
  ASSERT_EQ(Print({"ZAM QV-620", mark, "-", "--output", Path("two.bin")}), 0) << error_;
  EXPECT_EQ(Read(Path("two.bin")), kPreamble + TwoHeadSetup() + Block("SG0;0000,0000,0008,0002,", 'A', {0x00, 0xFF, 0x7F, 0x01}) +
                                       kIssue + Line("C") + Block("SG0;0000,0000,0008,0002,", 'A', {0x00, 0xFF, 0x7F, 0x01}) +
                                       kIssue);

  // Nothing usable on standard input: an error, and nothing on standard output.
  std::ofstream(Path("notes.txt")) << "not a picture";
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"cat /dev/null | ", "qv620: cannot print standard input: it is empty\n"},
      {"cat '" + Path("notes.txt") + "' | ", "qv620: cannot print standard input: not a PNG, BMP, JPEG or PDF file\n"},
      {"head -c 67108865 /dev/zero | ", "qv620: cannot print standard input: more than 64 MB from a pipe or device\n"},
  };
  for (const auto& [input, error] : bad) {
    shellPrefix_ = input;
    EXPECT_EQ(Print({"ZAM QV-620", "-", "--output", "-"}), 1);
    EXPECT_EQ(error_, error);
    EXPECT_EQ(Read(Path("stdout.bin")), "");
  }
  shellPrefix_ = "cat '" + mark + "' | ";
  EXPECT_EQ(Print({"ZAM QV-620", "-", "-"}), 2);
  EXPECT_TRUE(error_.starts_with("qv620: standard input (-) can be printed once only\nusage: ")) << error_;
  EXPECT_EQ(Print({"ZAM QV-620", "-", "--preview", "-"}), 2);
  EXPECT_TRUE(error_.starts_with("qv620: --preview needs a file name (- for standard output is --output's)\n"))
      << error_;
  // A terminal is not read: the command would only wait for Ctrl-D.
  if (std::system("command -v script >/dev/null 2>&1") == 0) {
    const std::string command = "script -qec \"'" + (qv::testing::BinDirectory() / "qv620").string() + "' --home '" +
                                store_.path().string() + "' print 'ZAM QV-620' -\" /dev/null </dev/null >'" +
                                Path("terminal.txt") + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(Read(Path("terminal.txt")).find("qv620: cannot print standard input: it is a terminal"), std::string::npos)
        << Read(Path("terminal.txt"));
  }
  // Standard output that cannot take the job fails.
  if (std::filesystem::exists("/dev/full")) {
    stdout_ = "/dev/full";
    EXPECT_EQ(Print({"ZAM QV-620", "-", "--output", "-"}), 1);
    EXPECT_EQ(error_, "qv620: the output cannot be written\n");
  }
}

// A page whose colours the draw type leaves without dots is printed all the same, with a warning
// naming the share lost and the draw types that would print it.
TEST_F(PrintOutput, PagesThatMostlyPrintNothingAreWarnedAbout) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  // A black square and a blue one three times its size: three quarters of the page is blue.
  QImage image(kWidth, kHeight, QImage::Format_RGB888);
  image.fill(Qt::white);
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 400; ++x) image.setPixelColor(x, y, Qt::black);
    for (int x = 400; x < 1200; ++x) image.setPixelColor(x, y, Qt::blue);
    for (int x = 0; x < 1200; ++x) image.setPixelColor(x, y + 400, Qt::blue);
  }
  ASSERT_TRUE(image.save(QString::fromStdString(Path("blue.png"))));
  const std::string mark = Page("mark.png", kWidth, kHeight, {QRect(0, 0, 100, 100)});
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const std::string page = Path("blue.png");
  const std::vector<Case> cases = {
      {{"ZAM QV-620", page},
       "qv620: warning: page 1: 83% of the non-white pixels print no dot with draw type 4; "
       "--set draw_type=2, 3, 6, 7, 8 or 9 would print them\n"},
      {{"ZAM QV-620", page, "--set", "draw_type=6"}, ""},
      {{"ZAM QV-620", page, "--set", "head2_colour=0xFF0000"}, ""},
      {{"ZAM QV-610", page},
       "qv620: warning: page 1: 83% of the non-white pixels print no dot with draw type 1; "
       "--set draw_type=3 would print them\n"},
      {{"ZAM QV-610", page, "--set", "draw_type=3"}, ""},
      // Pages that print are not named; after three pages the rest are counted.
      {{"ZAM QV-620", mark, page, page, mark, page, page, page},
       "qv620: warning: page 2: 83% of the non-white pixels print no dot with draw type 4; "
       "--set draw_type=2, 3, 6, 7, 8 or 9 would print them\n"
       "qv620: warning: page 3: 83% of the non-white pixels print no dot with draw type 4; "
       "--set draw_type=2, 3, 6, 7, 8 or 9 would print them\n"
       "qv620: warning: page 5: 83% of the non-white pixels print no dot with draw type 4; "
       "--set draw_type=2, 3, 6, 7, 8 or 9 would print them\n"
       "qv620: warning: 2 more pages also print no dot for more than a quarter of their non-white pixels\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--output", Path("job.bin")});
    EXPECT_EQ(Print(args), 0) << error_;
    EXPECT_EQ(error_, c.error);
  }
}

// A job that cannot be written whole leaves the previous output; a picture cut short is removed.
TEST_F(PrintOutput, FilesCutShortAreRemoved) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  // Random dots on both heads make a job and pictures of some 350 KB each.
  QImage image(kWidth, kHeight, QImage::Format_RGB888);
  std::uint32_t seed = 1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      seed = seed * 1103515245u + 12345u;
      const int pick = (seed >> 16) % 3;
      image.setPixelColor(x, y, pick == 0 ? QColor(Qt::black) : pick == 1 ? QColor(Qt::red)
                                                                          : QColor(Qt::white));
    }
  }
  ASSERT_TRUE(image.save(QString::fromStdString(Path("dots.png"))));
  ASSERT_EQ(Print({"ZAM QV-620", Path("dots.png"), "--output", Path("whole.bin")}), 0) << error_;

  // Files may grow to 128 KB (256 KB where the shell counts kilobytes): enough for the store, not
  // for the job or its pictures.
  shellPrefix_ = "trap '' XFSZ; ulimit -f 256; ";
  std::ofstream(Path("job.bin")) << "old";
  EXPECT_EQ(Print({"ZAM QV-620", Path("dots.png"), "--output", Path("job.bin")}), 1);
  EXPECT_EQ(error_, "qv620: writing the page to the printer failed\n");
  EXPECT_EQ(Read(Path("job.bin")), "old");

  EXPECT_EQ(Run("decode", {Path("whole.bin"), "--json", "--png", Path("dots")}), 1);
  EXPECT_EQ(error_, "qv620: cannot write " + Path("dots") + "-p1-head1.png\n");
  EXPECT_FALSE(std::filesystem::exists(Path("dots-p1-head1.png")));
}

}  // namespace
