// Export and import through files and the printer's stored table.
#include <gtest/gtest.h>

#include <fstream>

#include "papers/paper_file.h"
#include "papers/tests/tool_store_fixture.h"

namespace qv::papers {
namespace {

using testing::Paper;
using testing::ToolStoreTest;

// Gives each test its own temporary directory beside the tool and printer store of the base
// fixture. Tests either export a file into it or build one byte by byte with Write, then import it
// and look at the stored table and the messages shown.
class FileStoreTest : public ToolStoreTest {
 protected:
  std::filesystem::path FilePath(const char* name) { return dir.path() / name; }
  void Write(const std::filesystem::path& path, const std::vector<BYTE>& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // an import opens it. Binary mode keeps the header's line end as written.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  qv::testing::TempDir dir;
};

// Stands in for the label image whose objects an import deletes. Emptying it also makes hasObjects
// false, so a later import with the same image would find nothing to ask about.
class Image : public LabelImage {
 public:
  bool objects = true;
  bool emptied = false;
  bool hasObjects() const override { return objects; }
  void empty() override { emptied = true, objects = false; }
};

TEST_F(FileStoreTest, NtExportThenImportGivesBackTheSameTable) {
  std::vector<PaperRecord> papers = {Paper("A", 55), Paper("B", 60), Paper("C", 120)};
  papers[1].head1VerticalAdjustment = -999;
  papers[2].optionBits = 0x1F;
  UseTable(papers);
  ASSERT_TRUE(tool.storeTable(false, -1));
  std::vector<BYTE> stored = LabelData();
  ASSERT_TRUE(ExportPapers(tool, FilePath("papers.ldt")));

  // Another table goes into the store first, so the bytes compared below can only come from the
  // import, which stores the table itself.
  UseTable({Paper("Z", 90)});
  ASSERT_TRUE(tool.storeTable(false, -1));
  ASSERT_TRUE(ImportPapers(tool, FilePath("papers.ldt"), nullptr));
  EXPECT_EQ(LabelData(), stored);
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(FileStoreTest, Win9xFileImportsWithUtf16Names) {
  std::vector<PaperRecord> papers = {Paper("A", 55, PlatformFamily::Win9x)};
  // Five bytes: two Shift-JIS characters of two bytes each and the terminating zero.
  std::memcpy(papers[0].name, "\x82\xA0\x82\xA2", 5);  // "あい"
  UseTable(papers, PlatformFamily::Win9x);
  ASSERT_TRUE(ExportPapers(tool, FilePath("98.ldt")));

  UseTable({Paper("Z", 90)});
  ASSERT_TRUE(ImportPapers(tool, FilePath("98.ldt"), nullptr));
  std::vector<BYTE> stored = LabelData();
  ASSERT_EQ(stored.size(), 164u);
  // The name starts at byte 8, after the 4-byte count and the 4-byte record size. U+3042 and
  // U+3044 appear low byte first, followed by a zero unit.
  EXPECT_EQ(std::vector<BYTE>(stored.begin() + 8, stored.begin() + 14),
            (std::vector<BYTE>{0x42, 0x30, 0x44, 0x30, 0, 0}));
}

TEST_F(FileStoreTest, RefusedFilesChangeNothing) {
  UseTable({Paper("Keep", 55)});
  ASSERT_TRUE(tool.storeTable(false, -1));
  std::vector<BYTE> stored = LabelData();
  std::string old = "ZAM QV-610 / QV-620 LABEL DATA FILE\r\n";
  std::vector<BYTE> oldFile(old.begin(), old.end());
  oldFile.resize(41 + 160);
  Write(FilePath("old.ldt"), oldFile);
  std::string nt = "ZAM QV-610 / QV-620 LABEL 0002 FILE\r\n";
  std::vector<BYTE> shortFile(nt.begin(), nt.end());
  // The count promises two records, 41 + 320 bytes, but the file ends after 41 + 160.
  shortFile.insert(shortFile.end(), {2, 0, 0, 0});
  shortFile.resize(41 + 160);
  Write(FilePath("short.ldt"), shortFile);
  std::vector<BYTE> hugeFile = shortFile;
  // Bytes 37 to 40 are the count, right after the 37-byte header. Taken as signed it would be -1,
  // which must not pass for a small count.
  hugeFile[37] = hugeFile[38] = hugeFile[39] = hugeFile[40] = 0xFF;
  Write(FilePath("huge.ldt"), hugeFile);
  std::vector<BYTE> emptyFile(nt.begin(), nt.end());
  emptyFile.resize(41);
  Write(FilePath("empty.ldt"), emptyFile);
  // A 98/Me file whose one name is 40 half-width katakana: more than a UTF-16 name field holds.
  std::string header9x = "ZAM QV-610 / QV-620 LABEL 0001 FILE\r\n";
  std::vector<BYTE> longName(header9x.begin(), header9x.end());
  longName.insert(longName.end(), {1, 0, 0, 0, 160, 0, 0, 0});
  // Each byte becomes one UTF-16 unit, so the name needs 80 bytes of a 64-byte field, though it
  // fits there as Shift-JIS.
  longName.insert(longName.end(), 40, 0xB1);
  longName.resize(41 + 160);
  Write(FilePath("long-name.ldt"), longName);
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {"missing.ldt", "ファイルの読み込みに失敗しました。"},
      {"old.ldt", "読み込んだファイルは用紙情報ファイルではありません。"},
      {"short.ldt", "ファイルの読み込みに失敗しました。"},
      {"huge.ldt", "ファイルの読み込みに失敗しました。"},
      {"empty.ldt", "読み込んだファイルは用紙情報ファイルではありません。"},
      {"long-name.ldt", "読み込んだファイルは用紙情報ファイルではありません。"},
  };
  for (const Case& c : cases) {
    box.shown.clear();
    EXPECT_FALSE(ImportPapers(tool, FilePath(c.file), nullptr)) << c.file;
    ASSERT_EQ(box.shown.size(), 1u) << c.file;
    EXPECT_EQ(box.shown[0].caption, "用紙のインポート");
    EXPECT_EQ(box.shown[0].text, c.message) << c.file;
    // Both copies must survive a refusal: the printer's stored bytes and the table the tool holds
    // in memory.
    EXPECT_EQ(LabelData(), stored) << c.file;
    EXPECT_EQ(tool.paperCount(), 1);
  }
}

TEST_F(FileStoreTest, AnsweringNoToTheObjectQuestionReadsNothing) {
  UseTable({Paper("Keep", 55)});
  Image image;
  box.answers.push_back(Answer::No);
  // The missing file makes the order visible: had it been opened before the question, a read
  // failure would be shown.
  EXPECT_FALSE(ImportPapers(tool, FilePath("missing.ldt"), &image));
  ASSERT_EQ(box.shown.size(), 1u);  // the question only, no read failure
  EXPECT_EQ(box.shown[0].caption, "オブジェクトの削除");
  EXPECT_EQ(box.shown[0].text, "登録されたオブジェクトはすべて削除されます。\r\nよろしいですか？");
  EXPECT_FALSE(image.emptied);
}

// Asked first, the file's papers replace the current ones only after Yes to a question that
// names both counts; after No the table, the store and the image's objects stay.
TEST_F(FileStoreTest, AnImportAskedFirstNamesTheCountsAndNoKeepsEverything) {
  UseTable({Paper("A", 55), Paper("B", 60), Paper("C", 65)});
  ASSERT_TRUE(ExportPapers(tool, FilePath("three.ldt")));
  UseTable({Paper("Keep", 55)});
  ASSERT_TRUE(tool.storeTable(false, -1));
  const std::vector<BYTE> stored = LabelData();
  Image image;
  // Answers are used in the order of the questions. The file is read between the two, since the
  // second names its paper count.
  box.answers = {Answer::Yes, Answer::No};  // objects: yes; replace: no
  EXPECT_FALSE(ImportPapers(tool, FilePath("three.ldt"), &image, /*askFirst=*/true));
  ASSERT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(box.shown[1].caption, "用紙のインポート");
  EXPECT_EQ(box.shown[1].text, "ファイルの用紙 3 件で、現在の用紙 1 件を置き換えます。\r\nよろしいですか？");
  EXPECT_EQ(box.shown[1].buttons, Buttons::YesNo);
  EXPECT_EQ(box.shown[1].icon, Icon::Warning);
  // Yes to the first question alone must not empty the image; that waits until the replacement is
  // accepted too.
  EXPECT_FALSE(image.emptied);
  EXPECT_EQ(LabelData(), stored);
  EXPECT_EQ(tool.paperCount(), 1);

  // The image still has its objects, so both questions come again and two answers are needed.
  box.answers = {Answer::Yes, Answer::Yes};
  EXPECT_TRUE(ImportPapers(tool, FilePath("three.ldt"), &image, /*askFirst=*/true));
  EXPECT_TRUE(image.emptied);
  EXPECT_EQ(tool.paperCount(), 3);
  EXPECT_EQ(LabelData().size(), 4u + 3 * 160u);
}

TEST_F(FileStoreTest, ExportToAnUnwritablePathShowsTheWriteMessage) {
  UseTable({Paper("Keep", 55)});
  EXPECT_FALSE(ExportPapers(tool, dir.path() / "no-such-dir" / "x.ldt"));
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "用紙のエクスポート");
  EXPECT_EQ(box.shown[0].text, "ファイルの書き込みに失敗しました。");
}

TEST_F(FileStoreTest, AFailedWriteIsNotShownButNotTakenAsWrittenEither) {
  // This device opens normally but fails writes for lack of space, unlike the missing directory
  // above, where opening already fails. The 201 bytes of a one-paper file may sit in the stream's
  // buffer, so the error can surface as late as the flush.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  UseTable({Paper("Keep", 55)});
  EXPECT_FALSE(ExportPapers(tool, "/dev/full"));
  EXPECT_TRUE(box.shown.empty());
}

}  // namespace
}  // namespace qv::papers
