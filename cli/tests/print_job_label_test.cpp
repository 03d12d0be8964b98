// qv620 print FILE.lim end to end: the label's objects land on the dots their positions give,
// on the file's paper and in its orientation; files the editor refuses are refused.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/testing/temp_store.h"

namespace {

using Bytes = std::string;

class LabelPrint : public ::testing::Test {
 protected:
  static bool HaveEngine() {
    return std::filesystem::exists(qv::testing::BinDirectory() / ".." / "lib" / "libqv620eng.so");
  }
  void SetUp() override {
    if (!HaveEngine()) GTEST_SKIP() << "no rendering engine in this build";
    // 54 × 86 mm with margins: top 1, bottom 1, left 2, right 3 mm.
    ASSERT_EQ(Run("papers", {"ZAM QV-620", "add", "--name", "Margins", "--type", "0", "--width", "54", "--length",
                             "86", "--top", "1", "--bottom", "1", "--left", "2", "--right", "3"}),
              0)
        << error_;
  }
  int Run(const std::string& commandWord, const std::vector<std::string>& args) {
    std::string command = "'" + (qv::testing::BinDirectory() / "qv620").string() + "' --home '" +
                          store_.path().string() + "' " + commandWord;
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " >/dev/null 2>'" + Path("stderr.txt") + "'";
    const int status = std::system(command.c_str());
    std::ifstream file(Path("stderr.txt"), std::ios::binary);
    error_.assign((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Path(const std::string& name) const { return (store_.path() / name).string(); }
  std::string Write(const std::string& name, const Bytes& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
  // The dots of the preview that are not white: their bounding box and number.
  static QRect Printed(const QImage& picture, int* count) {
    QRect box;
    *count = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        if (picture.pixelColor(x, y) == QColor(Qt::white)) continue;
        ++*count;
        box |= QRect(x, y, 1, 1);
      }
    }
    return box;
  }

  qv::testing::TempStore store_;
  std::string error_;
};

// A label on "Margins" (54000 × 86000 µm) with one filled black rectangle at (100, 200)–(300, 250)
// tenths of a millimetre, a one-dot pen (0.04 mm); orientation 1 or 2.
Bytes RectangleLabel(char orientation) {
  Bytes file = "ZAM QV-610 / QV-620\r\nVersion 1.1\r\nMargins" + Bytes(25, '\0') + "\r\n";
  file += Bytes("\xf0\xd2\x00\x00\xf0\x4f\x01\x00", 8) + orientation + Bytes(1, '\0');
  file += Bytes(4, '\0');  // corner marks off
  file += Bytes("\xcd\xcc\xcc\x3d\xcd\xcc\xcc\x3d\x00\x00\x20\x41\x00\x00\x20\x41\x00\x00\x20\x41\x00\x00\x20\x41", 24);
  file += "\r\n" + Bytes("\x01\x00\x00\x00", 4) + "\r\n";
  Bytes record(304, '\0');
  record.replace(0, 4, Bytes("\x03\x00\x00\x00", 4));
  record.replace(20, 16, Bytes("\x64\x00\x00\x00\xc8\x00\x00\x00\x2c\x01\x00\x00\xfa\x00\x00\x00", 16));
  record.replace(36, 4, Bytes("\x0a\xd7\x23\x3d", 4));  // 0.04f
  record.replace(44, 4, Bytes("\x01\x00\x00\x00", 4));  // pen: solid, width 1, black
  record.replace(56, 4, Bytes("\x01\x00\x00\x00", 4));  // filled, black brush
  return file + record;
}

TEST_F(LabelPrint, FilledRectangleLandsOnTheDotsOfItsPosition) {
  const std::string label = Write("rect.lim", RectangleLabel('\x01'));
  ASSERT_EQ(Run("print", {"ZAM QV-620", label, "--output", Path("job.bin"), "--preview", Path("p.png")}), 0) << error_;
  // Dots from the paper's corner: round(tenths × 2.363): 100 → 236, 300 → 709, 200 → 473,
  // 250 → 591. Drawn at those less the printable area's corner (2 mm → 47, 1 mm → 24), which the
  // printer puts back: the preview shows the whole paper.
  const QImage preview(QString::fromStdString(Path("p.png")));
  int count = 0;
  EXPECT_EQ(Printed(preview, &count), QRect(QPoint(236, 473), QPoint(708, 590)));
  EXPECT_EQ(count, (709 - 236) * (591 - 473));
  EXPECT_EQ(preview.pixelColor(236, 473), QColor(Qt::black));
}

TEST_F(LabelPrint, LandscapeLabelPrintsTurned) {
  const std::string label = Write("rect.lim", RectangleLabel('\x02'));
  ASSERT_EQ(Run("print", {"ZAM QV-620", label, "--output", Path("job.bin"), "--preview", Path("p.png")}), 0) << error_;
  // In landscape the label's x runs along the feed: 236 … 708 from the paper's top edge (the
  // printable corner's 24 dots put back), and its 118 rows across it.
  const QImage preview(QString::fromStdString(Path("p.png")));
  int count = 0;
  const QRect printed = Printed(preview, &count);
  EXPECT_EQ(printed.top(), 236);
  EXPECT_EQ(printed.bottom(), 708);
  EXPECT_EQ(printed.width(), 591 - 473);
  EXPECT_EQ(count, (709 - 236) * (591 - 473));
}

TEST_F(LabelPrint, CopiesGoToTheIssueCommand) {
  const std::string label = Write("rect.lim", RectangleLabel('\x01'));
  ASSERT_EQ(Run("print", {"ZAM QV-620", label, "--copies", "3", "--output", Path("job.bin")}), 0) << error_;
  std::ifstream job(Path("job.bin"), std::ios::binary);
  const Bytes bytes((std::istreambuf_iterator<char>(job)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find("\x1bXS;I,0003,"), Bytes::npos);
}

TEST_F(LabelPrint, RefusedFilesGiveTheEditorsMessages) {
  Bytes unknown = RectangleLabel('\x01');
  unknown[34] = 'N';  // "Nargins"
  Bytes resized = RectangleLabel('\x01');
  resized[68] = '\xf1';  // 54001 µm
  Bytes signature = RectangleLabel('\x01');
  signature[0] = 'X';
  Bytes cut = RectangleLabel('\x01');
  cut.pop_back();
  const struct {
    const char* name;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"unknown.lim", unknown, "用紙がありません。"},
      {"resized.lim", resized, "用紙のサイズが変更されています。"},
      {"signature.lim", signature, "指定されたファイルは使用できません！"},
      {"cut.lim", cut,
       "the label image cannot be read (its objects are damaged or a bitmap file it names is missing or unreadable)"},
  };
  for (const auto& c : cases) {
    const std::string path = Write(c.name, c.bytes);
    EXPECT_EQ(Run("print", {"ZAM QV-620", path, "--output", Path("job.bin")}), 1) << c.name;
    EXPECT_EQ(error_, "qv620: " + path + ": " + c.message + "\n");
    EXPECT_FALSE(std::filesystem::exists(Path("job.bin"))) << c.name;
  }
  // Files that cannot be opened are named with the reason.
  std::filesystem::create_directory(Path("folder.lim"));
  for (const auto& [path, reason] : {std::pair{Path("folder.lim"), ": it is a folder"}, std::pair{Path("none.lim"), ": no such file"}}) {
    EXPECT_EQ(Run("print", {"ZAM QV-620", path, "--output", Path("job.bin")}), 1) << path;
    EXPECT_EQ(error_, "qv620: cannot read " + path + reason + "\n");
  }
  // The file decides the paper and the orientation.
  const std::string label = Write("rect.lim", RectangleLabel('\x01'));
  EXPECT_EQ(Run("print", {"ZAM QV-620", label, "--landscape"}), 2);
  EXPECT_EQ(Run("print", {"ZAM QV-620", label, "--paper", "257"}), 2);
  EXPECT_EQ(Run("print", {"ZAM QV-620", label, label}), 2);
}

}  // namespace
