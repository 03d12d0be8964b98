// The label image file's bytes both ways, against files written out by hand.
#include <gtest/gtest.h>

#include <random>

#include "platform/testing/random_seeds.h"
#include "label/lim_file.h"
#include "label/tests/hand_bytes.h"

namespace qv::image {
namespace {

using namespace qv::image::testing;

// Text "ＡＢ", a text without text, a filled rectangle, in that order.
Bytes ThreeObjectFile(const std::string& version) {
  // The count of 3 must match the records that follow. The file is 114 + (304 + 4) + 304 + 304 =
  // 1030 bytes, the second record having no text after it.
  Bytes file = LimHeader(version, 3);
  Add(file, TextRecord(4));
  Add(file, {0x82, 0x60, 0x82, 0x61});
  Add(file, TextRecord(0));
  Add(file, RectangleRecord());
  return file;
}

// The same label as ThreeObjectFile, built through the setters instead of from bytes. The two must
// be changed together, since the writing tests compare them byte for byte.
LimFile ThreeObjectLabel() {
  LimFile label;
  label.setPaperName(kCardName);
  label.paperWidth = 54000;
  label.paperLength = 86000;
  label.orientation = 2;
  label.cornerMarkValue = 2;
  label.cornerDimensions = {0.1f, 0.2f, 5, 6, 7, 8};
  DrawingObject text;
  text.record.setKind(ObjectKind::Text);
  text.record.setViewRect({10, 20, 60, 40});
  text.record.setPosition({100, 200, 600, 400});
  text.record.setFont(DefaultFont());
  text.record.setTextColour(0xff);
  text.setText("\x82\x60\x82\x61");
  // A copy, so the second object differs from the first only in its text and text length.
  DrawingObject empty = text;
  empty.setText("");
  DrawingObject rectangle;
  rectangle.record.setKind(ObjectKind::Rectangle);
  rectangle.record.setPosition({0, 0, 540, 860});
  rectangle.record.setPenWidth(1.0f);
  rectangle.record.setPen({kPenSolid, 1, 0, 0});
  rectangle.record.setFlag(1);
  // Colours keep red in the lowest byte: 0xff0000 is blue and is stored as 00 00 ff 00, while the
  // text's 0xff is red.
  rectangle.record.setBrush({0, 0xff0000, 0});
  label.objects = {text, empty, rectangle};
  return label;
}

TEST(LimFile, WritesVersion11ByteForByte) {
  EXPECT_EQ(EncodeLimFile(ThreeObjectLabel()), ThreeObjectFile("Version 1.1"));
}

TEST(LimFile, WritesZeroRuntimeSlotsAndTheTextLengthOfItsText) {
  LimFile label = ThreeObjectLabel();
  // Whatever the slots and the length field held in memory, the file has zero and the text's length.
  Bytes record(label.objects[0].record.bytes().begin(), label.objects[0].record.bytes().end());
  Put(record, 112, {1, 2, 3, 4});
  Put(record, 296, {5, 6, 7, 8});
  Put(record, 108, {99, 0, 0, 0});
  // Rebuilt from raw bytes, so the record really claims 99 bytes of text while the object holds 4.
  // Encoding must write 4.
  label.objects[0].record = ObjectRecord::FromBytes(record.data());
  EXPECT_EQ(EncodeLimFile(label), ThreeObjectFile("Version 1.1"));
}

TEST(LimFile, ReadsBothVersionsInAnyLetterCase) {
  for (const char* version : {"Version 1.1", "Version 1.0", "VERSION 1.0", "version 1.1"}) {
    Bytes bytes = ThreeObjectFile(version);
    if (std::string(version) == "version 1.1") {
      // Exactly as long as the signature, 19 characters, so the line break after it is left in
      // place.
      const std::string lower = "zam qv-610 / qv-620";
      std::copy(lower.begin(), lower.end(), bytes.begin());
    }
    const LimReadResult read = DecodeLimFile(bytes);
    ASSERT_EQ(read.status, LimStatus::Ok) << version;
    // Character 10 is the digit after the dot: \"1.1\" is kept as 11, \"1.0\" as 10.
    EXPECT_EQ(read.file.version, version[10] == '1' ? 11 : 10) << version;
    EXPECT_EQ(read.file.paperNameText(), kCardName);
    EXPECT_EQ(read.file.paperWidth, 54000);
    EXPECT_EQ(read.file.paperLength, 86000);
    EXPECT_EQ(read.file.orientation, 2);
    EXPECT_EQ(read.file.cornerMarkValue, 2);
    EXPECT_EQ(read.file.cornerDimensions, (std::array<float, 6>{0.1f, 0.2f, 5, 6, 7, 8}));
    ASSERT_EQ(read.file.objects.size(), 3u);
    EXPECT_EQ(read.file.objects[0].text, "\x82\x60\x82\x61");
    EXPECT_EQ(read.file.objects[1].text, "");
    EXPECT_EQ(read.file.objects[2].record.brush().colour, 0xff0000u);
    EXPECT_EQ(read.file.objects[2].record.position(), (Rect{0, 0, 540, 860}));
  }
}

TEST(LimFile, ImageObjectsKeepOnlyTheirPath) {
  Bytes bytes = LimHeader("Version 1.1", 1);
  Add(bytes, ImageRecord("/labels/logo.bmp"));
  const LimReadResult read = DecodeLimFile(bytes);
  ASSERT_EQ(read.status, LimStatus::Ok);
  EXPECT_EQ(read.file.objects[0].record.bitmapPath(), "/labels/logo.bmp");
  // Decoding takes only the path from the record and does not load the bitmap, so the named file
  // need not exist.
  EXPECT_TRUE(read.file.objects[0].bitmap.empty());
  EXPECT_EQ(EncodeLimFile(read.file), bytes);
}

TEST(LimFile, WrongSignatureVersionOrShortHeaderIsUnusable) {
  const Bytes good = ThreeObjectFile("Version 1.1");
  Bytes signature = good;
  signature[4] = 'X';
  Bytes version = good;
  // The version line starts at byte 21, and its last digit is 10 further on.
  version[31] = '2';  // "Version 1.2"
  // The header is 114 bytes, from the signature to the line break after the object count; this is
  // one short.
  const Bytes shortHeader(good.begin(), good.begin() + 113);
  for (const Bytes& bytes : {signature, version, shortHeader, Bytes{}}) {
    EXPECT_EQ(DecodeLimHeader(bytes).status, LimStatus::Unusable);
    EXPECT_EQ(DecodeLimFile(bytes).status, LimStatus::Unusable);
  }
  // The CR LF bytes and what follows the signature's 19 characters are not checked.
  Bytes loose = good;
  // Byte 19 is the carriage return after the signature, byte 66 the one after the paper name.
  loose[19] = 'x';
  loose[66] = 0;
  EXPECT_EQ(DecodeLimFile(loose).status, LimStatus::Ok);
}

// The headers have a good signature and version, so each refusal must be Damaged rather than
// Unusable. Each case breaks a single thing.
TEST(LimFile, ObjectsThatDoNotFitTheFileAreDamaged) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  std::vector<Case> cases;
  {
    Bytes b = LimHeader("Version 1.1", 2);  // two objects announced, one there
    Add(b, RectangleRecord());
    cases.push_back({"count beyond the records", b});
  }
  {
    Bytes b = LimHeader("Version 1.1", 1);
    // The count sits at byte 108. At 304 bytes a record this one would need about 650 GB, so it
    // has to be weighed against the bytes present.
    Put(b, 108, {0xff, 0xff, 0xff, 0x7f});  // 2^31 − 1 objects
    Add(b, RectangleRecord());
    cases.push_back({"enormous count", b});
  }
  {
    Bytes b = LimHeader("Version 1.1", 1);
    Put(b, 108, {0xff, 0xff, 0xff, 0xff});
    cases.push_back({"negative count", b});
  }
  {
    Bytes b = LimHeader("Version 1.1", 1);
    // Announces 5 bytes of text while 4 follow.
    Add(b, TextRecord(5));
    Add(b, {0x82, 0x60, 0x82, 0x61});  // one byte short
    cases.push_back({"text past the end", b});
  }
  {
    Bytes b = LimHeader("Version 1.1", 1);
    Bytes record = TextRecord(0);
    // Bytes 00 00 00 80 are −2^31, below the field's lowest value of 0.
    Put(record, 108, {0, 0, 0, 0x80});  // negative length
    Add(b, record);
    cases.push_back({"negative text length", b});
  }
  {
    Bytes b = LimHeader("Version 1.1", 1);
    Bytes record = RectangleRecord();
    record.resize(303);
    Add(b, record);
    cases.push_back({"record cut", b});
  }
  {
    Bytes b = LimHeader("Version 1.1", 1);
    Bytes record = RectangleRecord();
    // The kind is the record's first field; 7 is not a known kind, so the record is refused before
    // its other fields are compared.
    Put(record, 0, {7, 0, 0, 0});
    Add(b, record);
    cases.push_back({"unknown kind", b});
  }
  {
    Bytes b = LimHeader("Version 1.1", 1);
    Bytes record = RectangleRecord();
    // The bits of positive infinity, which is above the widest pen of 20 mm.
    Put(record, 36, {0x00, 0x00, 0x80, 0x7f});  // infinite pen width
    Add(b, record);
    cases.push_back({"infinite pen width", b});
  }
  {
    Bytes b = LimHeader("Version 1.1", 1);
    Bytes record = RectangleRecord();
    // The position starts at byte 20 and its third value is the right edge: 2^31 − 1 against a
    // limit of 100000.
    Put(record, 28, {0xff, 0xff, 0xff, 0x7f});  // right edge far beyond any paper
    Add(b, record);
    cases.push_back({"position beyond any paper", b});
  }
  {
    Bytes b = LimHeader("Version 1.1", 1);
    // Filling with 'a' leaves no zero byte in the path. The kind and both rectangles are then set
    // to valid values, so that only the path can be the cause.
    Bytes record(304, 'a');
    Put(record, 0, {1, 0, 0, 0});
    Put(record, 4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Add(b, record);  // path never terminated
    cases.push_back({"unterminated path", b});
  }
  {
    Bytes b = LimHeader("Version 1.1", 1);
    // A path length of 0 is below the lowest allowed, 1.
    Add(b, ImageRecord(""));
    cases.push_back({"empty path", b});
  }
  {
    Bytes b = LimHeader("Version 1.1", 0);
    // Values 0, 1 and 2 are known. With no objects in the file, only the header can be at fault.
    Put(b, 78, {3, 0, 0, 0});
    cases.push_back({"corner-mark value 3", b});
  }
  {
    Bytes b = LimHeader("Version 1.1", 0);
    // The first of the six dimensions, at byte 82.
    Put(b, 82, {0x00, 0x00, 0xc0, 0x7f});  // NaN width
    cases.push_back({"corner-mark dimension NaN", b});
  }
  for (const Case& c : cases) EXPECT_EQ(DecodeLimFile(c.bytes).status, LimStatus::Damaged) << c.what;
}

// Any bytes: the file is read whole or refused, and what is read writes back to a file that
// reads the same.
TEST(LimFile, MutatedFilesAreReadWhollyOrRefused) {
  Bytes good = ThreeObjectFile("Version 1.1");
  // Raises the count from 3 to 4 for the image record added next, so the starting file is itself
  // valid and also has a path to damage.
  Put(good, 108, {4});
  Add(good, ImageRecord("/labels/logo.bmp"));
  for (const std::uint32_t seed : qv::testing::RobustnessSeeds(620)) {
    SCOPED_TRACE(qv::testing::SeedTrace(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < 4000; ++round) {
      Bytes bytes = good;
      const int changes = 1 + static_cast<int>(random() % 4);
      // One to four bytes are overwritten; a new value may equal the old one, so some rounds leave
      // the file readable.
      for (int i = 0; i < changes; ++i) bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
      // Every fifth round also cuts or lengthens the file, to anything from 0 bytes to 39 more
      // than it had, filling any growth with one random byte.
      if (round % 5 == 0) bytes.resize(random() % (bytes.size() + 40), static_cast<std::uint8_t>(random()));
      const LimReadResult read = DecodeLimFile(bytes);
      if (read.status != LimStatus::Ok) {
        EXPECT_TRUE(read.status == LimStatus::Unusable || read.status == LimStatus::Damaged);
        continue;
      }
      for (const DrawingObject& object : read.file.objects) {
        if (object.kind() == ObjectKind::Text) {
          // An accepted text object must hold exactly as many bytes as its record says.
          EXPECT_EQ(object.text.size(), static_cast<std::size_t>(object.record.textLength()));
        }
      }
      // Accepted files are written and read once more: whatever the decoder lets through, the
      // encoder must turn into a file that the decoder accepts again, with as many objects.
      const LimReadResult again = DecodeLimFile(EncodeLimFile(read.file));
      ASSERT_EQ(again.status, LimStatus::Ok) << round;
      EXPECT_EQ(again.file.objects.size(), read.file.objects.size());
    }
  }
}

}  // namespace
}  // namespace qv::image
