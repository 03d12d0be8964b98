// qv620 papers PRINTER add|set|copy|remove|move|export|import: the tool's rules and messages.
#include <gtest/gtest.h>

#include <fstream>

#include "cli/tests/cli_runner.h"
#include "platform/testing/scoped_env.h"
#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

using testing::RunCli;

// Runs the papers subcommands that change, export or import a printer's paper table and checks
// status, message and stored result. Every check goes through the command line: a test edits with
// RunCli and then reads the table back with the fixture's Line or Json, or with the data command
// for the raw bytes. The fresh table holds papers 0 to 12, so index 13 is where an added or copied
// paper appears and where a refused one must not. Steps within a test build on each other, as
// later indexes depend on earlier edits.
constexpr char kTwoHead[] = "ZAM QV-620";

class PapersEditTest : public ::testing::Test {
 protected:
  // Returns the listing line of the paper at this index, or an empty string if there is none,
  // which the tests use to show that a paper is absent. The tab belongs to the prefix so that
  // index 1 does not match the line of index 13.
  std::string Line(const std::string& printer, int index) {
    auto listed = RunCli({"papers", printer});
    std::string prefix = std::to_string(index) + "\t";
    for (std::size_t at = 0; at < listed.out.size();) {
      std::size_t end = listed.out.find('\n', at);
      std::string line = listed.out.substr(at, end - at);
      if (line.rfind(prefix, 0) == 0) return line;
      at = end + 1;
    }
    return {};
  }
  // Returns the JSON of one paper on the two-head printer, from its index key up to the next
  // closing brace, or an empty string. The comma in the search text keeps index 1 from matching
  // 13. A brace inside a paper name would end the piece early.
  std::string Json(int index) {
    auto listed = RunCli({"papers", kTwoHead, "--json"});
    std::size_t at = listed.out.find("\"index\": " + std::to_string(index) + ",");
    return at == std::string::npos ? std::string() : listed.out.substr(at, listed.out.find('}', at) - at);
  }
  // Writes the bytes unchanged and closes the file before returning, as the stream is a temporary.
  // The same name overwrites the earlier file.
  std::string File(const char* name, const std::string& bytes) {
    std::string path = (dir.path() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Not named by any test; it has to exist before the first RunCli, because the edits are meant
  // for this temporary store.
  qv::testing::TempStore store;
  qv::testing::TempDir dir;
};

TEST_F(PapersEditTest, RefusalsPrintTheToolsMessageAfterWhatWasGiven) {
  // The two long names probe two limits. 31 Latin letters pass the limit of 60 and fail the one of
  // 30 characters; 31 kana already fail the limit of 60, which fits a count of two per kana, 62 in
  // all. An empty name also gets a different message from add than from set.
  struct Case {
    std::vector<std::string> args;
    const char* subject;  // the value given, or empty for a rule over several values
    const char* message;
  } cases[] = {
      {{"add", "--name", "名刺４号(55 x 91)", "--type", "0"}, "--name \"名刺４号(55 x 91)\"", "用紙名が重複しています。"},
      {{"add", "--name", "", "--type", "0"}, "--name \"\"", "用紙名を入力して下さい。"},
      {{"add", "--name", " a", "--type", "0"}, "--name \" a\"", "用紙名が無効です。"},
      {{"add", "--name", "abcdefghijklmnopqrstuvwxyz01234", "--type", "0"}, "--name \"abcdefghijklmnopqrstuvwxyz01234\"", "用紙名が３０文字を超えています。"},
      {{"add", "--name", "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほま", "--type", "0"},
       "--name \"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほま\"",
       "60 文字以内で入力してください。"},
      {{"add", "--name", "N", "--type", "5"}, "--type 5", "0 から 4 までの整数を入力してください。"},
      {{"add", "--name", "N", "--type", "0", "--width", "44"}, "--width 44", "45 から 120 までの整数を入力してください。"},
      {{"add", "--name", "N", "--type", "0", "--width", "wide"}, "--width wide", "正の整数を入力してください。"},
      {{"add", "--name", "N", "--type", "3", "--left", "7"}, "", "余白の設定、または用紙サイズと余白の関係が有効範囲外です。"},
      {{"set", "0", "width=200"}, "width=200", "45 から 120 までの整数を入力してください。"},
      {{"set", "0", "vertical_adjustment=x"}, "vertical_adjustment=x", "整数を入力してください。"},
      {{"set", "0", "name=名刺３号(49 x 85)"}, "", "用紙名が重複しています。"},
      {{"set", "0", "name="}, "", "用紙名が無効です。"},
      {{"set", "0", "top_margin=50", "bottom_margin=40"}, "", "余白の設定、または用紙サイズと余白の関係が有効範囲外です。"},
      {{"set", "0", "head1_density=21"}, "head1_density=21", "-20 から 20 までの整数を入力してください。"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"papers", kTwoHead};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto result = RunCli(args);
    // A rule over several values, such as margins against paper size, has no single value to
    // blame, so its message stands without a subject.
    const std::string subject = *c.subject ? std::string(c.subject) + ": " : "";
    EXPECT_EQ(result.status, 1) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(result.err, "qv620: " + subject + c.message + "\n") << c.args[0] << " " << c.args[1];
    // A paper added in spite of the refusal would get index 13, the first one after the built-in
    // papers.
    EXPECT_EQ(Line(kTwoHead, 13), "") << "nothing was stored";
  }
}

TEST_F(PapersEditTest, NamesWithControlCharactersAreRefusedAndNothingIsStored) {
  // A newline or a tab would break the papers listing's lines and fields.
  const std::string before = RunCli({"papers", kTwoHead, "--json"}).out;
  for (const char* name : {"a\nb", "a\tb", "\x1b[31m", "x\x7F"}) {
    // Both ways of giving a name are tried, as add takes it from an option and set from an
    // assignment.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"papers", kTwoHead, "add", "--name", name, "--type", "0"},
          std::vector<std::string>{"papers", kTwoHead, "set", "0", std::string("name=") + name}}) {
      const auto result = RunCli(args);
      // Control characters end with status 2 and a message in English, unlike the paper rules
      // above, which end with status 1.
      EXPECT_EQ(result.status, 2) << args[2];
      EXPECT_EQ(result.err, "qv620: the paper name holds a control character (a tab, a newline or the like)\n")
          << args[2];
    }
  }
  // Comparing the whole JSON covers every listed field of every paper, so a changed paper 0 would
  // show as well as an added one.
  EXPECT_EQ(RunCli({"papers", kTwoHead, "--json"}).out, before);
}

TEST_F(PapersEditTest, SeveralBadValuesGiveTheMessageOfTheFirstControlExchanged) {
  // The dialog reads its controls in its own order, whatever order the values were typed in.
  const std::string name61(61, 'n');
  // Each case holds two bad values, and the subject tells which one is reported. The order depends
  // on printer and command: set on the two-head model takes paper_type before name and name before
  // width, set on the one-head model takes name, width and then paper_type, and add on the
  // two-head model takes the name before the type.
  struct Case {
    const char* printer;
    std::vector<std::string> args;
    std::string subject;
    const char* message;
  } cases[] = {
      {kTwoHead, {"set", "0", "vertical_adjustment=x", "width=200"}, "width=200", "45 から 120 までの整数を入力してください。"},
      {kTwoHead, {"set", "0", "head2_supply_voltage=x", "head2_takeup_voltage=-99"}, "head2_takeup_voltage=-99", "-50 から 50 までの整数を入力してください。"},
      {kTwoHead, {"set", "0", "thin_line=2", "white_text=x"}, "white_text=x", "整数を入力してください。"},
      {kTwoHead, {"set", "0", "width=200", "name=" + name61}, "name=" + name61, "60 文字以内で入力してください。"},
      {kTwoHead, {"set", "0", "name=" + name61, "paper_type=9"}, "paper_type=9", "0 から 4 までの整数を入力してください。"},
      {"ZAM QV-610", {"set", "0", "paper_type=9", "width=200"}, "width=200", "45 から 120 までの整数を入力してください。"},
      {"ZAM QV-610", {"set", "0", "width=200", "name=" + name61}, "name=" + name61, "60 文字以内で入力してください。"},
      {kTwoHead, {"add", "--type", "9", "--name", name61}, "--name \"" + name61 + "\"", "60 文字以内で入力してください。"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"papers", c.printer};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto result = RunCli(args);
    EXPECT_EQ(result.status, 1) << c.args[2];
    EXPECT_EQ(result.err, "qv620: " + c.subject + ": " + c.message + "\n") << c.printer << " " << c.args[2];
  }
  EXPECT_EQ(Line(kTwoHead, 0), "0\t257\t名刺４号(55 x 91)\t55 x 91 mm") << "nothing was stored";
}

TEST_F(PapersEditTest, AddUsesTheTypesSizesAndWhatWasGiven) {
  auto added = RunCli({"papers", kTwoHead, "add", "--name", "封筒", "--type", "3"});
  ASSERT_EQ(added.status, 0) << added.err;
  // Add prints nothing but the index of the new paper, here 13 after the thirteen built-in ones.
  EXPECT_EQ(added.out, "13\n");
  // Type 3 supplies the size 120 x 235 when no width or length is given. The number follows the
  // index: 257 + 13 = 270.
  EXPECT_EQ(Line(kTwoHead, 13), "13\t270\t封筒\t120 x 235 mm");
  auto narrow = RunCli({"papers", kTwoHead, "add", "--name", "細", "--type", "4", "--width", "59", "--top", "5"});
  ASSERT_EQ(narrow.status, 0) << narrow.err;
  // Index 14, since the paper added above already took 13. The width of 59 mm is stored as 59000
  // micrometres, while the top margin stays in whole millimetres.
  std::string json = Json(14);
  EXPECT_NE(json.find("\"width\": 59000,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"top_margin\": 5,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"head1_ribbon_type\": 1,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"head2_ribbon_type\": 1,"), std::string::npos) << json;
}

TEST_F(PapersEditTest, SetStoresTheDialogsFields) {
  auto set = RunCli({"papers", kTwoHead, "set", "3", "head2_density=5", "thin_line=1", "length=150", "name=葉書"});
  ASSERT_EQ(set.status, 0) << set.err;
  std::string json = Json(3);
  EXPECT_NE(json.find("\"name\": \"葉書\","), std::string::npos) << json;
  EXPECT_NE(json.find("\"length\": 150000,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"head2_density\": 5,"), std::string::npos) << json;
  // thin_line has no key of its own in the JSON, so it is checked through option_bits, where 17 is
  // 0x11.
  EXPECT_NE(json.find("\"option_bits\": 17,"), std::string::npos) << json;

  // The one-head model refuses the setting by its name; the value 3 lies within the range that the
  // two-head model accepts.
  auto oneHead = RunCli({"papers", "ZAM QV-610", "set", "0", "head1_density=3"});
  EXPECT_EQ(oneHead.status, 1);
  EXPECT_EQ(oneHead.err, "qv620: \"head1_density\" is not a setting of the one-head model\n");
  EXPECT_EQ(RunCli({"papers", kTwoHead, "set", "13", "width=60"}).status, 1);  // no paper 13
}

TEST_F(PapersEditTest, CopyMoveAndRemove) {
  auto copied = RunCli({"papers", kTwoHead, "copy", "0"});
  ASSERT_EQ(copied.status, 0) << copied.err;
  EXPECT_EQ(Line(kTwoHead, 13), "13\t270\tｺﾋﾟ-名刺４号(55 x 91)\t55 x 91 mm");
  // The copy's name is the source name behind a fixed prefix, so a second copy of the same paper
  // collides with the first.
  auto again = RunCli({"papers", kTwoHead, "copy", "0"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "qv620: コピー用紙名が重複しています。\n");

  ASSERT_EQ(RunCli({"papers", kTwoHead, "move", "13", "top"}).status, 0);
  // Numbers belong to places, not to papers: moved from index 13 to 0, the copy changes from 270
  // to 257.
  EXPECT_EQ(Line(kTwoHead, 0), "0\t257\tｺﾋﾟ-名刺４号(55 x 91)\t55 x 91 mm");
  // A paper already at the top cannot move further up, and this counts as a failure, not as a move
  // that does nothing.
  EXPECT_EQ(RunCli({"papers", kTwoHead, "move", "0", "top"}).status, 1);
  ASSERT_EQ(RunCli({"papers", kTwoHead, "move", "0", "bottom"}).status, 0);
  EXPECT_EQ(Line(kTwoHead, 13), "13\t270\tｺﾋﾟ-名刺４号(55 x 91)\t55 x 91 mm");
  ASSERT_EQ(RunCli({"papers", kTwoHead, "remove", "13"}).status, 0);
  EXPECT_EQ(Line(kTwoHead, 13), "");
}

TEST_F(PapersEditTest, ImportAndExport) {
  const std::string header = "ZAM QV-610 / QV-620 LABEL 0002 FILE\r\n";
  std::string record(160, '\0');
  record[0] = '\xA0';
  // UTF-16 little-endian from offset 4, so the letters sit on every second byte. The name field
  // runs to offset 68, where the width begins.
  record[4] = 'O', record[6] = 'n', record[8] = 'e';
  record[68] = '\xD8', record[69] = '\xD6';                       // 55000 µm
  record[72] = '\x78', record[73] = '\x63', record[74] = '\x01';  // 91000 µm
  std::string one = header + std::string("\x01\0\0\0", 4) + record;
  ASSERT_EQ(RunCli({"papers", kTwoHead, "import", File("one.ldt", one)}).status, 0);
  EXPECT_EQ(Line(kTwoHead, 0), "0\t257\tOne\t55 x 91 mm");
  // An empty second line shows that the import replaced the whole table and did not append to the
  // built-in papers.
  EXPECT_EQ(Line(kTwoHead, 1), "");
  auto last = RunCli({"papers", kTwoHead, "remove", "0"});
  EXPECT_EQ(last.status, 1);
  EXPECT_EQ(last.err, "qv620: the last paper of a printer is never removed\n");

  std::string exported = (dir.path() / "out.ldt").string();
  ASSERT_EQ(RunCli({"papers", kTwoHead, "export", exported}).status, 0);
  std::ifstream in(exported, std::ios::binary);
  // The export must give back the imported file byte for byte, header and count included.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), one);

  // In turn: another header line, a count of two with one record present, a count of 0xFFFFFFFF
  // that no file of this size can satisfy, and a count of zero. The last one is answered like a
  // foreign file, not like a failed read.
  struct Case {
    std::string bytes;
    const char* message;
  } refused[] = {
      {"ZAM QV-610 / QV-620 LABEL DATA FILE\r\n" + std::string("\x01\0\0\0", 4) + record,
       "読み込んだファイルは用紙情報ファイルではありません。"},
      {header + std::string("\x02\0\0\0", 4) + record, "ファイルの読み込みに失敗しました。"},
      {header + std::string("\xFF\xFF\xFF\xFF", 4) + record, "ファイルの読み込みに失敗しました。"},
      {header + std::string("\0\0\0\0", 4), "読み込んだファイルは用紙情報ファイルではありません。"},
  };
  for (const Case& c : refused) {
    const std::string file = File("bad.ldt", c.bytes);
    auto result = RunCli({"papers", kTwoHead, "import", file});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "qv620: " + file + ": " + c.message + "\n");
    // The paper imported earlier is still there after each refusal, so a bad file does not clear
    // the table.
    EXPECT_EQ(Line(kTwoHead, 0), "0\t257\tOne\t55 x 91 mm");
  }
}

TEST_F(PapersEditTest, ExportThatCannotBeWrittenFails) {
  // On Linux, /dev/full opens normally and fails each write with "no space left", so the error
  // appears only once data is written out. Systems without the device skip the test.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  auto result = RunCli({"papers", kTwoHead, "export", "/dev/full"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "qv620: the paper-information file \"/dev/full\" could not be written\n");
}

TEST_F(PapersEditTest, Win9xStoresTheCountAnd112ByteRecords) {
  // The lambda limits the changed environment to this one call; the data commands below run after
  // it has been restored.
  auto added = [] {
    qv::testing::ScopedEnv win98("QV620_PLATFORM", "win98");
    return RunCli({"papers", kTwoHead, "add", "--name", "あい", "--type", "0"});
  }();
  ASSERT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(added.out, "13\n");
  // 0e000000 is 14 in little-endian order, the thirteen built-in papers and the new one.
  EXPECT_EQ(RunCli({"data", "get", kTwoHead, "EntryLabelCount"}).out, "REG_DWORD 4\n0e000000\n");
  std::string data = RunCli({"data", "get", kTwoHead, "LabelData"}).out;
  // Record 13 of 112 bytes: reserved 0, "あい" in Shift-JIS, width 550 and length 910 tenths.
  std::string last =
      "0000"
      "82a082a2" +
      std::string(120, '0') +
      "2602"
      "8e03";
  // 14 records of 112 bytes are 1568 bytes, which leaves no room for a leading count; here the
  // count is kept in EntryLabelCount instead.
  EXPECT_EQ(data.substr(0, std::string("REG_BINARY 1568\n").size()), "REG_BINARY 1568\n");
  EXPECT_NE(data.find(last), std::string::npos);
}

}  // namespace
}  // namespace qv::cli
