// qv620 image: the listing of a label image file written by hand.
#include <gtest/gtest.h>

#include <fstream>

#include "cli/tests/cli_runner.h"
#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

using testing::RunCli;
using Bytes = std::string;

// Builds a label image file byte by byte and checks what the image command prints for it. Record
// makes a zero-filled object record, Label patches three of them and joins them behind the file
// header, and the fixture writes the bytes to a temporary file whose path goes to RunCli. The
// expected listing and JSON fragments repeat the values patched in, so a changed offset in Label
// must be matched by changes in both tests. The last test feeds damaged, foreign and absent input
// and checks the exit status.
Bytes Record(const Bytes& kind) {
  Bytes record(304, '\0');
  record.replace(0, 4, kind);
  return record;
}

// Version 1.0 on "名刺" (55 × 91 mm, portrait), crosses: a text "ラ\r\nB", a dotted round
// rectangle, an image.
Bytes Label() {
  // The paper name is four bytes of Shift-JIS padded with 28 zeros to a 32-byte field. Pieces
  // holding zero bytes are built with an explicit length, since a plain literal would end at its
  // first zero.
  Bytes file = "ZAM QV-610 / QV-620\r\nVersion 1.0\r\n\x96\xbc\x8e\x68" + Bytes(28, '\0') + "\r\n";
  // Little-endian sizes in micrometres come first: d8 d6 00 00 is 0xD6D8 = 55000 and 78 63 01 00
  // is 0x16378 = 91000.
  file += Bytes("\xd8\xd6\x00\x00\x78\x63\x01\x00\x01\x00\x01\x00\x00\x00", 14);
  // Six 32-bit floats, 0.1, 2.5 and four times 10, listed in this order as the corner marks.
  file += Bytes("\xcd\xcc\xcc\x3d\x00\x00\x20\x40\x00\x00\x20\x41\x00\x00\x20\x41\x00\x00\x20\x41\x00\x00\x20\x41", 24);
  file += "\r\n" + Bytes("\x03\x00\x00\x00", 4) + "\r\n";
  Bytes text = Record(Bytes("\x06\x00\x00\x00", 4));
  // The view rectangle is stored before the position, while the listing prints the position first.
  text.replace(4, 16, Bytes("\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00\x04\x00\x00\x00", 16));
  text.replace(20, 16, Bytes("\x0a\x00\x00\x00\x14\x00\x00\x00\x1e\x00\x00\x00\x28\x00\x00\x00", 16));
  text.replace(40, 4, Bytes("\x0c\x00\x00\x00", 4));  // 12 points
  text.replace(56, 4, Bytes("\xbc\x02\x00\x00", 4));  // weight 700
  text.replace(60, 1, Bytes("\x01", 1));              // italic
  text.replace(68, 9, "IPAGothic");
  text.replace(100, 4, Bytes("\xff\x00\x00\x00", 4));  // red
  // Byte length of the text that follows this record: two bytes for the kana, two for CR LF and
  // one for B.
  text.replace(108, 4, Bytes("\x05\x00\x00\x00", 4));
  Bytes shape = Record(Bytes("\x04\x00\x00\x00", 4));
  shape.replace(36, 4, Bytes("\x00\x00\x00\x3f", 4));  // 0.5 mm
  shape.replace(40, 4, Bytes("\x02\x00\x00\x00", 4));  // dot
  shape.replace(52, 4, Bytes("\x56\x34\x12\x00", 4));
  shape.replace(72, 8, Bytes("\x05\x00\x00\x00\x07\x00\x00\x00", 8));  // corners 5 × 7 mm
  Bytes image = Record(Bytes("\x01\x00\x00\x00", 4));
  image.replace(36, 10, "/a/b c.bmp");
  return file + text + "\x83\x89\r\nB" + shape + image;
}

class ImageCommand : public ::testing::Test {
 protected:
  std::string write(const Bytes& bytes) {
    const std::string path = (dir_.path() / "label.lim").string();
    // The stream is a temporary, so the file is flushed and closed before the path is returned.
    // Each call overwrites the same label.lim.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  qv::testing::TempDir dir_;
};

TEST_F(ImageCommand, ListsHeaderAndObjects) {
  const auto result = RunCli({"image", write(Label())});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "version\t1.0\n"
            "paper\t\"名刺\"\t55000 x 91000 um\n"
            "orientation\tportrait (1)\n"
            "corner_marks\tcrosses 0.1 2.5 10 10 10 10 mm\n"
            "objects\t3\n"
            "0\ttext\tposition 10,20,30,40\tview 1,2,3,4\tfont \"IPAGothic\" 12pt weight 700 italic\tcolour 0x0000FF"
            "\ttext \"ラ\\r\\nB\"\n"
            "1\tround_rectangle\tposition 0,0,0,0\tview 0,0,0,0\tpen dot 0.5mm 0x123456\ttransparent\tcorner 5x7mm\n"
            "2\timage\tposition 0,0,0,0\tview 0,0,0,0\tbitmap \"/a/b c.bmp\"\n");
}

TEST_F(ImageCommand, JsonHasEveryObjectsAttributes) {
  const auto result = RunCli({"image", write(Label()), "--json"});
  ASSERT_EQ(result.status, 0) << result.err;
  for (const char* part : {"\"version\": \"1.0\"", "\"name\": \"名刺\"", "\"width\": 55000", "\"method\": \"crosses\"",
                           "\"vertical_width\": 2.5", "\"kind\": \"text\"", "\"text\": \"ラ\\r\\nB\"", "\"weight\": 700",
                           "\"italic\": true", "\"kind\": \"round_rectangle\"", "\"style\": \"dot\"", "\"width\": 0.5",
                           "\"filled\": false", "\"bitmap\": \"/a/b c.bmp\""}) {
    EXPECT_NE(result.out.find(part), std::string::npos) << part;
  }
}

TEST_F(ImageCommand, RefusesWhatIsNoLabelOrDamaged) {
  Bytes cut = Label();
  // Takes ten bytes off the last record, leaving 294 of 304, while the header still announces
  // three objects.
  cut.resize(cut.size() - 10);
  const std::string path = write(cut);
  auto result = RunCli({"image", path});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "qv620: " + path + ": the label image file is damaged (its objects do not fit the file)\n");
  EXPECT_EQ(result.out, "");
  result = RunCli({"image", write("ZAM QV-610 / QV-620\r\nVersion 2.0\r\n" + Bytes(200, '\0'))});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("指定されたファイルは使用できません！"), std::string::npos);
  EXPECT_EQ(RunCli({"image", (dir_.path() / "none.lim").string()}).status, 1);
  EXPECT_EQ(RunCli({"image"}).status, 2);
  // Status 2 marks a wrong command line, as with the absent file argument above; status 1 marks a
  // file that was refused.
  EXPECT_EQ(RunCli({"image", path, "--bogus"}).status, 2);
}

}  // namespace
}  // namespace qv::cli
