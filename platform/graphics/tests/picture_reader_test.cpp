// A picture reader is told its format only where the file's name and first bytes agree, and
// reads such a file as probing would.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include <fstream>

#include "platform/graphics/picture_reader.h"
#include "platform/testing/picture_bytes.h"
#include "platform/testing/temp_store.h"

namespace qv::graphics {
namespace {

// The stream is a temporary, so the file is flushed and closed at the end of that statement,
// before a reader opens the returned path.
QString Written(const qv::testing::TempDir& dir, const char* name, const std::string& bytes) {
  const std::filesystem::path path = dir.path() / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return QString::fromStdString(path.string());
}

TEST(PictureReader, NamesTheFormatOnlyWhereNameAndBytesAgree) {
  qv::testing::TempDir dir;
  const std::string png = qv::testing::GreyPng(4, 3, 0x80);
  // Only the format choice is checked on these bytes; no case decodes them.
  const std::string bmp = std::string("BM") + std::string(60, '\0');
  const std::string jpeg = "\xFF\xD8\xFF\xE0";
  struct Case {
    const char* name;
    std::string bytes;
    const char* told;  // empty: left to probing
  };
  // The expected format follows the name's extension in lower case, so the same JPEG bytes give
  // "jpg" for d.jpg and "jpeg" for e.JPEG. From f.jpg on, name and bytes disagree, the extension
  // is absent or another, or the file is too short: j.png holds just four bytes of the PNG
  // signature.
  const Case cases[] = {
      {"a.png", png, "png"},     {"B.PNG", png, "png"},   {"c.bmp", bmp, "bmp"},   {"d.jpg", jpeg, "jpg"},
      {"e.JPEG", jpeg, "jpeg"},  {"f.jpg", png, ""},      {"g.png", jpeg, ""},     {"h", png, ""},
      {"i.gif", png, ""},        {"j.png", "\x89PNG", ""}, {"k.bmp", "B", ""},      {"l.png", "", ""},
  };
  for (const Case& c : cases) {
    QImageReader reader(Written(dir, c.name, c.bytes));
    TellAgreedFormat(reader);
    EXPECT_EQ(reader.autoDetectImageFormat(), *c.told == 0) << c.name;
    // With nothing told, format() would itself probe the file and give "png" for f.jpg, so it is
    // compared only for told cases.
    if (*c.told != 0) {
      EXPECT_EQ(reader.format(), QByteArray(c.told)) << c.name;
    }
  }
  QImageReader missing(QString::fromStdString((dir.path() / "missing.png").string()));
  TellAgreedFormat(missing);
  EXPECT_TRUE(missing.autoDetectImageFormat());
}

TEST(PictureReader, ReadsAnAgreedFileAsProbingDoes) {
  qv::testing::TempDir dir;
  const QString path = Written(dir, "grey.png", qv::testing::GreyPng(5, 2, 0x40));
  QImageReader probed(path);
  QImageReader told(path);
  TellAgreedFormat(told);
  const QImage expected = probed.read();
  // Two null images compare equal, so without this check a failure of both reads would pass.
  ASSERT_FALSE(expected.isNull());
  EXPECT_EQ(told.read(), expected);
}

}  // namespace
}  // namespace qv::graphics
