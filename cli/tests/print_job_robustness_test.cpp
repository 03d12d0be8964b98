// qv620 print of damaged and hostile picture files: cut and scrambled PNG, BMP, JPEG and PDF
// files and pictures claiming enormous sizes print or fail with a message, never crash, and a
// failure leaves the output file alone.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/spooler/spooler.h"
#include "platform/testing/picture_bytes.h"
#include "platform/testing/temp_store.h"

namespace {

using Bytes = std::string;

std::uint32_t Crc32(const Bytes& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

Bytes BigEndian(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

Bytes LittleEndian(std::uint32_t value, int bytes = 4) {
  Bytes out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
  return out;
}

// A PNG whose header (with a correct checksum) claims width × height pixels, without data.
Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
  const Bytes header = Bytes("IHDR") + BigEndian(width) + BigEndian(height) + Bytes("\x08\x02\x00\x00\x00", 5);
  return Bytes("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + header + BigEndian(Crc32(header));
}

// A 24-bit BMP whose header claims width × height pixels, with a few bytes of data.
Bytes BmpClaiming(std::int32_t width, std::int32_t height) {
  Bytes info = LittleEndian(40) + LittleEndian(static_cast<std::uint32_t>(width)) +
               LittleEndian(static_cast<std::uint32_t>(height)) + LittleEndian(1, 2) + LittleEndian(24, 2) +
               LittleEndian(0) + LittleEndian(0) + LittleEndian(2835) + LittleEndian(2835) + LittleEndian(0) +
               LittleEndian(0);
  return Bytes("BM") + LittleEndian(54 + 16) + LittleEndian(0) + LittleEndian(54) + info + Bytes(16, '\x7f');
}

class PrintRobustness : public ::testing::Test {
 protected:
  static bool HaveEngine() {
    return std::filesystem::exists(qv::testing::BinDirectory() / ".." / "lib" / "libqv620eng.so");
  }
  // Runs qv620 print on one file; -1 when it did not exit normally.
  int Print(const std::string& file, const std::string& options = {}) {
    std::string command = "'";
    command += (qv::testing::BinDirectory() / "qv620").string() + "' --home '" + store_.path().string() +
               "' print 'ZAM QV-620' '" + file + "' --output '" + Path("job.bin") + "' " + options + " 2>'" +
               Path("stderr.txt") + "'";
    const int status = std::system(command.c_str());
    error_ = Read(Path("stderr.txt"));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static Bytes Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  std::string Path(const std::string& name) const { return (store_.path() / name).string(); }
  std::string Write(const std::string& name, const Bytes& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }

  // Prints the file; success, or status 1 (2 for a setting that is never valid) with a message and
  // the old output left in place.
  void ExpectPrintedOrRefused(const std::string& name, const Bytes& bytes, const std::string& options = {}) {
    std::ofstream(Path("job.bin")) << "old";
    const int status = Print(Write(name, bytes), options);
    ASSERT_TRUE(status == 0 || status == 1 || (status == 2 && !options.empty()))
        << name << " gave " << status << ": " << error_;
    // A sanitizer build ends a faulty run with status 1 too; its report tells it apart.
    EXPECT_EQ(error_.find("Sanitizer"), std::string::npos) << name << ": " << error_;
    EXPECT_EQ(error_.find("runtime error"), std::string::npos) << name << ": " << error_;
    if (status != 0) {
      // The picture library may say something of its own first; our message ends the text.
      const std::size_t line = error_.rfind("qv620: ");
      EXPECT_TRUE(line != std::string::npos && (line == 0 || error_[line - 1] == '\n')) << name << ": " << error_;
      EXPECT_EQ(Read(Path("job.bin")), "old") << name;
    } else {
      EXPECT_NE(Read(Path("job.bin")), "old") << name;
    }
  }

  qv::testing::TempStore store_;
  std::string error_;
};

// Good files of each format, the image ones by Qt's own writers.
std::vector<std::pair<std::string, Bytes>> GoodFiles(const std::filesystem::path& folder) {
  QImage image(120, 200, QImage::Format_RGB888);
  image.fill(Qt::white);
  for (int y = 10; y < 60; ++y)
    for (int x = 10; x < 60; ++x) image.setPixelColor(x, y, y % 2 ? Qt::black : Qt::red);
  std::vector<std::pair<std::string, Bytes>> files;
  for (const char* format : {"png", "bmp", "jpg"}) {
    const std::string path = (folder / (std::string("good.") + format)).string();
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    std::ifstream in(path, std::ios::binary);
    files.emplace_back(format, Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
  const std::string pdfPath = (folder / "good.pdf").string();
  {
    QPdfWriter writer(QString::fromStdString(pdfPath));
    writer.setPageSize(QPageSize(QSizeF(55, 91), QPageSize::Millimeter));
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, 200, 200), Qt::black);
  }
  std::ifstream in(pdfPath, std::ios::binary);
  files.emplace_back("pdf", Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  return files;
}

TEST_F(PrintRobustness, CutAndScrambledFilesOfEveryFormat) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  std::mt19937 random(96);
  for (const auto& [format, good] : GoodFiles(store_.path())) {
    ASSERT_GT(good.size(), 64u) << format;
    ExpectPrintedOrRefused("whole." + format, good);
    for (std::size_t cut : {std::size_t{1}, std::size_t{8}, std::size_t{33}, good.size() / 2, good.size() - 1})
      ExpectPrintedOrRefused("cut." + format, good.substr(0, cut));
    for (int i = 0; i < 3; ++i) {
      Bytes scrambled = good;
      for (int e = 0; e < 8; ++e) scrambled[16 + random() % (scrambled.size() - 16)] = static_cast<char>(random());
      ExpectPrintedOrRefused("scrambled." + format, scrambled);
    }
  }
}

// A JPEG or PNG whose data ends early is refused as damaged, with the decoder's reason, instead
// of printing grey where the data ran out.
TEST_F(PrintRobustness, PicturesCutShortAreRefusedAsDamaged) {
  QImage image(600, 400, QImage::Format_RGB888);
  std::uint32_t seed = 3;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      seed = seed * 1103515245u + 12345u;
      image.setPixelColor(x, y, QColor::fromRgb(seed >> 8));
    }
  for (const char* format : {"jpg", "png"}) {
    SCOPED_TRACE(format);
    const std::string whole = Path(std::string("whole.") + format);
    ASSERT_TRUE(image.save(QString::fromStdString(whole)));
    const Bytes bytes = Read(whole);
    for (std::size_t cut : {bytes.size() / 3, bytes.size() * 2 / 3}) {
      std::ofstream(Path("job.bin")) << "old";
      const std::string file = Write(std::string("cut.") + format, bytes.substr(0, cut));
      EXPECT_EQ(Print(file), 1);
      const std::string expected = "qv620: cannot print " + file + ": damaged picture (";
      const std::size_t line = error_.rfind("qv620: ");
      ASSERT_NE(line, std::string::npos) << error_;
      EXPECT_EQ(error_.substr(line, expected.size()), expected);
      EXPECT_GT(error_.size(), line + expected.size() + 3) << "a reason is given: " << error_;
      EXPECT_TRUE(error_.ends_with(")\n")) << error_;
      EXPECT_EQ(Read(Path("job.bin")), "old");
    }
  }
}

TEST_F(PrintRobustness, PicturesClaimingEnormousSizes) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  const std::pair<const char*, Bytes> cases[] = {
      {"wide.png", PngClaiming(0x7FFFFFFF, 1)},
      {"square.png", PngClaiming(100000, 100000)},
      {"zero.png", PngClaiming(0, 0)},
      {"square.bmp", BmpClaiming(100000, 100000)},
      {"negative.bmp", BmpClaiming(-5, -0x7FFFFFFF)},
      {"tall.bmp", BmpClaiming(1, 0x7FFFFFFF)},
      {"empty.pdf", Bytes("%PDF-1.4\n%%EOF\n")},
      {"header.jpg", Bytes("\xFF\xD8\xFF\xC0\x00\x11\x08\xFF\xFF\xFF\xFF\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xD9", 23)},
  };
  for (const auto& [name, bytes] : cases) ExpectPrintedOrRefused(name, bytes);
}

// Pictures above 134 megapixels (a 15 000 × 15 000 "image bomb") are refused from their header
// as too large, before anything of them is decoded; so are smaller ones whose pixels of 16 bits
// a channel would take more than the decoders may.
TEST_F(PrintRobustness, PicturesAboveTheLimitAreRefusedAsTooLarge) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  using qv::testing::BigEndianBytes;
  using qv::testing::PngChunk;
  // The header and the start of the data: the refusals need no more.
  const auto png = [](std::uint32_t side, const char* depthAndType) {
    return Bytes("\x89PNG\r\n\x1a\n", 8) +
           PngChunk("IHDR", BigEndianBytes(side) + BigEndianBytes(side) + Bytes(depthAndType, 2) + Bytes(3, '\0')) +
           PngChunk("IDAT", "x") + PngChunk("IEND", "");
  };
  const struct {
    const char* name;
    Bytes bytes;
    std::string reason;
  } cases[] = {
      {"bomb.png", png(15000, "\x08\x02"), "the picture is too large (15000 x 15000 pixels; at most 134 megapixels)"},
      {"bomb.jpg", qv::testing::FlatGreyJpeg(15000, 15000),  // decodable, 2.6 MB
       "the picture is too large (15000 x 15000 pixels; at most 134 megapixels)"},
      {"deep.png", png(9000, "\x10\x06"),  // 81 megapixels of 64 bits
       "the picture is too large to decode (9000 x 9000 pixels need more than 512 MB)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(Path("job.bin")) << "old";
    const std::string file = Write(c.name, c.bytes);
    EXPECT_EQ(Print(file), 1);
    EXPECT_EQ(error_, "qv620: cannot print " + file + ": " + c.reason + "\n");
    EXPECT_EQ(Read(Path("job.bin")), "old");
  }
}

// Pictures are decoded as their pages come: a damaged one after good pages still ends the job
// with its reason, and nothing of the job reaches the output.
TEST_F(PrintRobustness, ADamagedPictureLaterInTheJobAbandonsIt) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  const auto files = GoodFiles(store_.path());
  const std::string good = Write("good.png", files[0].second);
  const Bytes& jpeg = files[2].second;
  ASSERT_EQ(files[2].first, "jpg");
  const std::string cut = Write("cut.jpg", jpeg.substr(0, jpeg.size() / 2));
  struct Case {
    std::string files;  // quoted by Print, so a few are joined with "' '"
    std::string input;  // standard input's redirection
    std::string named;  // how the message names the damaged picture
  };
  const Case cases[] = {
      {good + "' '" + good + "' '" + cut, "", cut},
      {good + "' '-", "<'" + cut + "'", "standard input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    std::ofstream(Path("job.bin")) << "old";
    EXPECT_EQ(Print(c.files, c.input), 1);
    const std::string expected = "qv620: cannot print " + c.named + ": damaged picture (";
    const std::size_t line = error_.rfind("qv620: ");
    ASSERT_NE(line, std::string::npos) << error_;
    EXPECT_EQ(error_.substr(line, expected.size()), expected);
    EXPECT_EQ(Read(Path("job.bin")), "old");
  }
}

// A good picture printed with job settings at the ends of their ranges and beyond, and on
// hand-set papers whose sizes and margins no dialog would allow.
TEST_F(PrintRobustness, ExtremeJobSettingsAndPapers) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  const Bytes png = GoodFiles(store_.path())[0].second;
  const char* const options[] = {
      "--set draw_type=99",
      "--set draw_type=-1",
      "--set tolerance=-1",
      "--set tolerance=2147483647",
      "--set brightness=2147483647",
      "--set contrast=-2147483648",
      "--set transfer=7",
      "--set area_print=1 --set area=-5,-5,9999,9999",
      "--set area_print=1 --set area=50,50,10,10",
      "--copies 0",
      "--copies 99999",
      "--set ribbon_save=99",
      "--set halftone=-3 --set quality=9",
      "--set head1_colour=0xFFFFFF --set head2_colour=0xFFFFFF",
      "--paper 65535",
      "--paper -1",
      "--set custom_colours=1,2,3",
  };
  for (const char* option : options) ExpectPrintedOrRefused("good.png", png, option);

  // Papers: width, length, then the four margins, each little-endian at its record offset.
  const std::int32_t papers[][6] = {
      {0x7FFFFFFF, 0x7FFFFFFF, 0, 0, 0, 0},
      {55000, 91000, -0x7FFFFFFF - 1, 0x7FFFFFFF, -1, 0x7FFFFFFF},
      {1, 1, 0, 0, 0, 0},
      {-55000, 91000, 0, 0, 0, 0},
      {120000, 300000, 0, 0, 0, 0},
  };
  for (const auto& paper : papers) {
    Bytes record = LittleEndian(160) + Bytes("P\0\0\0", 4) + Bytes(60, '\0');
    for (std::int32_t value : paper) record += LittleEndian(static_cast<std::uint32_t>(value));
    record += Bytes(160 - record.size(), '\0');
    Bytes hex;
    for (unsigned char byte : LittleEndian(1) + record) {
      static const char digits[] = "0123456789abcdef";
      hex += digits[byte >> 4], hex += digits[byte & 15];
    }
    std::string set = "'";
    set += (qv::testing::BinDirectory() / "qv620").string() + "' --home '" + store_.path().string() +
           "' data set 'ZAM QV-620' LabelData --binary " + hex;
    ASSERT_EQ(std::system(set.c_str()), 0);
    ExpectPrintedOrRefused("good.png", png);
    ExpectPrintedOrRefused("good.png", png, "--landscape --set area_print=1 --set area=0,0,120,300");
  }
}

// Default settings left scrambled by an application or another driver: every print of a good
// picture on them succeeds or fails with a message.
TEST_F(PrintRobustness, ScrambledStoredDefaultSettings) {
  if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
  const Bytes png = GoodFiles(store_.path())[0].second;
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(u"ZAM QV-620", &printer, &access));
  // A record of the driver's own shape: 220 public bytes of version 0x401, every field named,
  // and 356 private bytes under the driver's signature, the rest to be scrambled.
  std::vector<BYTE> original(576, 0);
  const auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) original[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
  };
  put(64, 0x401, 2), put(66, 0x203, 2), put(68, 220, 2), put(70, 356, 2), put(72, 0xFFFFFFFF, 4);
  put(220, 0x30343138, 4);
  const std::int32_t extremes[] = {0, -1, 1, 9, 10, 0x7FFF, -0x8000, 0x7FFFFFFF, -0x7FFFFFFF - 1};
  std::mt19937 random(576);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    std::vector<BYTE> record = original;
    for (int field = 0; field < 10; ++field) {
      const std::size_t at = 72 + (random() % ((record.size() - 72) / 4)) * 4;
      std::memcpy(record.data() + at, &extremes[random() % std::size(extremes)], 4);
    }
    PRINTER_INFO_2W info{};
    info.pDevMode = reinterpret_cast<DEVMODEW*>(record.data());
    ASSERT_TRUE(SetPrinterW(printer, 2, reinterpret_cast<BYTE*>(&info), 0));
    ExpectPrintedOrRefused("good.png", png);
    ExpectPrintedOrRefused("good.png", png, "--landscape");
  }
  ClosePrinter(printer);
}

}  // namespace
