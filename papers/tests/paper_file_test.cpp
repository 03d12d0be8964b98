// Paper-information files: the bytes written, and every check of reading one.
#include "papers/paper_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace qv::papers {
namespace {

const std::string kHeaderNt = "ZAM QV-610 / QV-620 LABEL 0002 FILE\r\n";
const std::string kHeader9x = "ZAM QV-610 / QV-620 LABEL 0001 FILE\r\n";
const std::string kHeaderOld = "ZAM QV-610 / QV-620 LABEL DATA FILE\r\n";

using Bytes = std::vector<BYTE>;

void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

// One 160-byte record written out field by field: size, name bytes, width 55 mm, length 91 mm,
// left margin 3, type 2, option bits 1, white text 1.
Bytes RecordBytes(const Bytes& nameField) {
  Bytes r(160, 0);
  Put32(r, 0, 160);
  std::copy(nameField.begin(), nameField.end(), r.begin() + 4);
  Put32(r, 68, 55000);
  Put32(r, 72, 91000);
  Put32(r, 84, 3);
  Put32(r, 92, 2);
  Put32(r, 128, 1);
  Put32(r, 132, 1);
  return r;
}

Bytes FileBytes(const std::string& header, std::uint32_t count, const std::vector<Bytes>& records) {
  Bytes b(header.begin(), header.end());
  b.resize(b.size() + 4);
  Put32(b, header.size(), count);
  for (const Bytes& r : records) b.insert(b.end(), r.begin(), r.end());
  return b;
}

const Bytes kWideName = {'C', 0, 'a', 0, 'r', 0, 'd', 0};  // u"Card"
const Bytes kWideKanaName = {0x42, 0x30, 'A', 0};          // u"あA"
const Bytes kAnsiKanaName = {0x82, 0xA0, 'A'};             // "あA" in Shift-JIS

PaperRecord RecordOf(const Bytes& bytes) {
  PaperRecord record;
  std::memcpy(&record, bytes.data(), sizeof record);
  return record;
}

TEST(PaperFileBytes, HeaderCountAndRecordsOfTheRunningFamily) {
  Bytes record = RecordBytes(kWideName);
  std::vector<PaperRecord> table = {RecordOf(record), RecordOf(record)};
  EXPECT_EQ(PaperFileBytes(table, PlatformFamily::Nt), FileBytes(kHeaderNt, 2, {record, record}));
  EXPECT_EQ(PaperFileBytes(table, PlatformFamily::Win9x), FileBytes(kHeader9x, 2, {record, record}));
}

TEST(PaperFileParse, RefusesWithTheMessageOfEachFault) {
  Bytes good = RecordBytes(kWideName);
  Bytes wrongSize = good;
  Put32(wrongSize, 0, 112);
  Bytes unterminated = good;
  for (int i = 0; i < 32; ++i) unterminated[4 + 2 * i] = 'x', unterminated[5 + 2 * i] = 0;
  struct Case {
    const char* what;
    Bytes file;
    std::optional<PaperFileError> error;
  } cases[] = {
      {"good", FileBytes(kHeaderNt, 1, {good}), std::nullopt},
      {"extra bytes after the records", [&] { Bytes b = FileBytes(kHeaderNt, 1, {good}); b.push_back(7); return b; }(),
       std::nullopt},
      {"empty file", {}, PaperFileError::ReadFailed},
      {"short header", Bytes(kHeaderNt.begin(), kHeaderNt.begin() + 36), PaperFileError::ReadFailed},
      {"old header", FileBytes(kHeaderOld, 1, {good}), PaperFileError::NotPaperFile},
      {"other text", FileBytes(std::string(37, 'Z'), 1, {good}), PaperFileError::NotPaperFile},
      {"no count", Bytes(kHeaderNt.begin(), kHeaderNt.end()), PaperFileError::ReadFailed},
      {"short count", [&] { Bytes b(kHeaderNt.begin(), kHeaderNt.end()); b.push_back(1); return b; }(),
       PaperFileError::ReadFailed},
      {"count beyond records", FileBytes(kHeaderNt, 2, {good}), PaperFileError::ReadFailed},
      {"cut inside a record", [&] { Bytes b = FileBytes(kHeaderNt, 1, {good}); b.pop_back(); return b; }(),
       PaperFileError::ReadFailed},
      {"huge count", FileBytes(kHeaderNt, 0xFFFFFFFF, {good}), PaperFileError::ReadFailed},
      {"count 0", FileBytes(kHeaderNt, 0, {}), PaperFileError::NotPaperFile},
      {"record size not 160", FileBytes(kHeaderNt, 1, {wrongSize}), PaperFileError::NotPaperFile},
      {"unterminated name", FileBytes(kHeaderNt, 1, {unterminated}), PaperFileError::NotPaperFile},
      {"empty name after a good record", FileBytes(kHeaderNt, 2, {good, RecordBytes({})}), PaperFileError::NotPaperFile},
  };
  for (const Case& c : cases) {
    ParsedPaperFile parsed = ParsePaperFile(c.file, PlatformFamily::Nt);
    EXPECT_EQ(parsed.error, c.error) << c.what;
    if (!c.error) {
      EXPECT_EQ(parsed.table.size(), 1u) << c.what;
    }
  }
}

TEST(PaperFileParse, NamesCrossBetweenFamilies) {
  // A 98/Me file read on the NT family: Shift-JIS names become UTF-16.
  ParsedPaperFile wide = ParsePaperFile(FileBytes(kHeader9x, 1, {RecordBytes(kAnsiKanaName)}), PlatformFamily::Nt);
  ASSERT_FALSE(wide.error);
  EXPECT_EQ(wide.table.size(), 1u);
  EXPECT_EQ(std::memcmp(&wide.table[0], RecordBytes(kWideKanaName).data(), 160), 0);

  // An NT-family file read on 98/Me: UTF-16 names become Shift-JIS.
  ParsedPaperFile ansi = ParsePaperFile(FileBytes(kHeaderNt, 1, {RecordBytes(kWideKanaName)}), PlatformFamily::Win9x);
  ASSERT_FALSE(ansi.error);
  EXPECT_EQ(std::memcmp(&ansi.table[0], RecordBytes(kAnsiKanaName).data(), 160), 0);

  // A file of the running family is taken as it is.
  ParsedPaperFile same = ParsePaperFile(FileBytes(kHeaderNt, 1, {RecordBytes(kWideKanaName)}), PlatformFamily::Nt);
  ASSERT_FALSE(same.error);
  EXPECT_EQ(std::memcmp(&same.table[0], RecordBytes(kWideKanaName).data(), 160), 0);
}

TEST(PaperFileParse, NamesThatCannotCrossRefuseTheFile) {
  Bytes tooLong(40, 0xB1);                 // 40 half-width katakana: 40 units, more than a name field holds
  Bytes invalid = {0x82, 0x20};            // a lead byte without a valid trail byte
  Bytes emoji = {0x3D, 0xD8, 0x00, 0xDE};  // U+1F600 has no Shift-JIS form
  EXPECT_EQ(ParsePaperFile(FileBytes(kHeader9x, 1, {RecordBytes(tooLong)}), PlatformFamily::Nt).error,
            PaperFileError::NotPaperFile);
  EXPECT_EQ(ParsePaperFile(FileBytes(kHeader9x, 1, {RecordBytes(invalid)}), PlatformFamily::Nt).error,
            PaperFileError::NotPaperFile);
  EXPECT_EQ(ParsePaperFile(FileBytes(kHeaderNt, 1, {RecordBytes(emoji)}), PlatformFamily::Win9x).error,
            PaperFileError::NotPaperFile);
  EXPECT_EQ(ParsePaperFile(FileBytes(kHeader9x, 1, {RecordBytes({})}), PlatformFamily::Nt).error,
            PaperFileError::NotPaperFile);
}

// An empty name is refused in a file of the running family too: nothing needs converting,
// yet the paper it would leave could never be edited.
TEST(PaperFileParse, EmptyNamesRefuseTheFileOfEitherFamily) {
  EXPECT_EQ(ParsePaperFile(FileBytes(kHeaderNt, 1, {RecordBytes({})}), PlatformFamily::Nt).error,
            PaperFileError::NotPaperFile);
  EXPECT_EQ(ParsePaperFile(FileBytes(kHeader9x, 1, {RecordBytes({})}), PlatformFamily::Win9x).error,
            PaperFileError::NotPaperFile);
  EXPECT_EQ(ParsePaperFile(FileBytes(kHeaderNt, 1, {RecordBytes({})}), PlatformFamily::Win9x).error,
            PaperFileError::NotPaperFile);
}

}  // namespace
}  // namespace qv::papers
