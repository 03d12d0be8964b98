// qv620 print FILE.lim --data / --count end to end: a page per row whose texts carry the row's
// values, difference blocks in variable-data mode, and bad tables refused before anything is sent.
#include <gtest/gtest.h>

#include <QRect>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "stream/stream_decoder.h"
#include "platform/testing/temp_store.h"

namespace {

using Bytes = std::string;
namespace stream = qv::stream;

// The result is a fixed block of 304 bytes with the text appended. `position` must be 16 bytes,
// four little-endian 32-bit numbers for left, top, right and bottom: another length would shift
// the fields after it.
Bytes TextRecord(const Bytes& position, const Bytes& text) {
  Bytes record(304, '\0');
  // The byte count is passed explicitly because the literal holds zero bytes. Without it the
  // string would end at the first one and the record would shrink.
  record.replace(0, 4, Bytes("\x06\x00\x00\x00", 4));
  record.replace(20, 16, position);
  record.replace(40, 4, Bytes("\x0c\x00\x00\x00", 4));  // 12 points
  record.replace(56, 4, Bytes("\x90\x01\x00\x00", 4));  // weight 400
  record[63] = '\x80';                                  // Shift-JIS
  record.replace(68, 9, "IPAGothic");
  // The text's length goes into one byte followed by three zeros, so `text` must stay below 256
  // bytes.
  record.replace(108, 4, Bytes(1, static_cast<char>(text.size())) + Bytes(3, '\0'));
  return record + text;
}

// On "名刺４号(55 x 91)" (no margins): "{n}" at (100, 100)–(500, 300), "No.{#:00}" at
// (100, 400)–(500, 600) and a filled black rectangle at (100, 700)–(500, 800) tenths of a mm.
Bytes CardLabel(const Bytes& firstText = "{n}") {
  // The size name takes 17 bytes, eight for the four Shift-JIS characters and nine for "(55 x
  // 91)", and 15 zeros fill it up to 32.
  Bytes file = "ZAM QV-610 / QV-620\r\nVersion 1.1\r\n\x96\xbc\x8e\x68\x82\x53\x8d\x86(55 x 91)" + Bytes(15, '\0') + "\r\n";
  file += Bytes("\xd8\xd6\x00\x00\x78\x63\x01\x00\x01\x00", 10) + Bytes(4, '\0');
  file += Bytes("\xcd\xcc\xcc\x3d\xcd\xcc\xcc\x3d\x00\x00\x20\x41\x00\x00\x20\x41\x00\x00\x20\x41\x00\x00\x20\x41", 24);
  // The three equals the number of records appended below: two texts and a shape.
  file += "\r\n" + Bytes("\x03\x00\x00\x00", 4) + "\r\n";
  file += TextRecord(Bytes("\x64\x00\x00\x00\x64\x00\x00\x00\xf4\x01\x00\x00\x2c\x01\x00\x00", 16), firstText);
  file += TextRecord(Bytes("\x64\x00\x00\x00\x90\x01\x00\x00\xf4\x01\x00\x00\x58\x02\x00\x00", 16), "No.{#:00}");
  // A shape has the same 304 bytes and keeps its position at the same offset as a text, but
  // nothing follows it.
  Bytes shape(304, '\0');
  shape.replace(0, 4, Bytes("\x03\x00\x00\x00", 4));
  shape.replace(20, 16, Bytes("\x64\x00\x00\x00\xbc\x02\x00\x00\xf4\x01\x00\x00\x20\x03\x00\x00", 16));
  shape.replace(36, 4, Bytes("\x0a\xd7\x23\x3d", 4));  // 0.04 mm pen
  shape.replace(44, 4, Bytes("\x01\x00\x00\x00", 4));
  shape.replace(56, 4, Bytes("\x01\x00\x00\x00", 4));  // filled, black
  return file + shape;
}

// The rectangles above in dots, round(tenths × 2.363) each edge.
const QRect kNameArea(QPoint(236, 236), QPoint(1181, 708));
// For example, the top edge at 400 gives 400 × 2.363 = 945.2, so 945. The name area ends at 708,
// which leaves a gap, so a differing dot belongs to one area at most.
const QRect kNumberArea(QPoint(236, 945), QPoint(1181, 1417));

class BatchPrint : public ::testing::Test {
 protected:
  // Skipping here keeps the test body from running, so the tests can take a working engine for
  // granted.
  void SetUp() override {
    if (!std::filesystem::exists(qv::testing::BinDirectory() / ".." / "lib" / "libqv620eng.so")) {
      GTEST_SKIP() << "no rendering engine in this build";
    }
  }
  // Runs the built command through the shell and returns its exit status, or -1 if it did not exit
  // normally. Arguments stand in single quotes, which keeps spaces and braces intact, so none may
  // contain a single quote itself.
  int Run(const std::vector<std::string>& args) {
    std::string command = "'" + (qv::testing::BinDirectory() / "qv620").string() + "' --home '" +
                          store_.path().string() + "' print 'ZAM QV-620'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    // Each run overwrites stderr.txt, so `error_` holds the messages of the latest run only.
    command += " >/dev/null 2>'" + Path("stderr.txt") + "'";
    const int status = std::system(command.c_str());
    std::ifstream file(Path("stderr.txt"), std::ios::binary);
    error_.assign((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Path(const std::string& name) const { return (store_.path() / name).string(); }
  std::string Write(const std::string& name, const Bytes& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before a command is started on it. An existing file of that name is replaced.
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
  // A file that does not exist reads as an empty string, just like an empty one.
  Bytes Read(const std::string& name) {
    std::ifstream file(Path(name), std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  // Decodes the job: its commands and head 1's plane of every page.
  std::vector<stream::HeadPlane> Pages(const std::string& job, stream::Decoded& decoded) {
    const Bytes bytes = Read(job);
    std::vector<stream::HeadPlane> pages;
    stream::DecodeError error;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // A failed decode is recorded but does not stop the test here, so callers check the number of
    // pages before they index them.
    EXPECT_TRUE(stream::Decode({data, bytes.size()}, decoded, error,
                               [&](const stream::Page& page) { pages.push_back((*page.heads)[0]); }))
        << error.message;
    return pages;
  }
  // Returns the smallest box around all differing dots, and an empty one if there are none. Dots
  // (3, 5) and (10, 6) give a box at (3, 5), 8 wide and 2 high. Both planes must have the same
  // size, as only `a` sets the limits.
  static QRect Differences(const stream::HeadPlane& a, const stream::HeadPlane& b) {
    QRect box;
    for (int y = 0; y < a.height; ++y) {
      for (int x = 0; x < a.width; ++x) {
        if (a.Dot(x, y) != b.Dot(x, y)) box |= QRect(x, y, 1, 1);
      }
    }
    return box;
  }

  qv::testing::TempStore store_;
  std::string error_;
};

TEST_F(BatchPrint, ARowPerPageDifferingWhereTheValuesDiffer) {
  const std::string label = Write("card.lim", CardLabel());
  const std::string table = Write("rows.csv", "n\r\nAA\r\nBB\r\nAA\r\n");
  ASSERT_EQ(Run({label, "--data", table, "--output", Path("standard.prn")}), 0) << error_;
  stream::Decoded standard;
  const std::vector<stream::HeadPlane> pages = Pages("standard.prn", standard);
  ASSERT_EQ(pages.size(), 3u);
  // Rows 1 and 2 differ in the name and the number, rows 1 and 3 in the number only.
  const QRect nameAndNumber = Differences(pages[0], pages[1]);
  EXPECT_TRUE(nameAndNumber.intersects(kNameArea) && nameAndNumber.intersects(kNumberArea)) << nameAndNumber.top();
  // The black rectangle lies below both areas, so this also shows that it is the same on both
  // pages.
  EXPECT_TRUE(kNameArea.united(kNumberArea).contains(nameAndNumber));
  const QRect numberOnly = Differences(pages[0], pages[2]);
  EXPECT_FALSE(numberOnly.isEmpty());
  EXPECT_TRUE(kNumberArea.contains(numberOnly));
  for (const stream::Command& command : standard.commands) {
    if (command.name == "SG") {
      EXPECT_EQ(command.fields[5].text, "A");
    }
  }

  // Variable-data mode: the same pages, the later ones as differences to the page before.
  ASSERT_EQ(Run({label, "--data", table, "--set", "transfer=1", "--output", Path("variable.prn")}), 0) << error_;
  stream::Decoded variable;
  const std::vector<stream::HeadPlane> samePages = Pages("variable.prn", variable);
  ASSERT_EQ(samePages.size(), 3u);
  // Decoding must rebuild full pages from the differences, so the dots are compared and not the
  // bytes of the two jobs.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(samePages[i].bits, pages[i].bits) << "page " << i + 1;
  std::vector<std::string> blocksOfPage(3);
  std::size_t page = 0;
  // XS ends a page, so the SG blocks seen before it belong to that page. A C command is accepted
  // only before the first XS, since clearing the buffer would remove the image that the later
  // differences build on.
  for (const stream::Command& command : variable.commands) {
    if (command.name == "SG") blocksOfPage[page] += command.fields[5].text;
    if (command.name == "XS") ++page;
    if (command.name == "C" && page > 0) ADD_FAILURE() << "the image buffer is cleared before page " << page + 1;
  }
  // The first page has no page before it to differ from, so it must not use a B block.
  EXPECT_EQ(blocksOfPage[0].find('B'), std::string::npos);
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_FALSE(blocksOfPage[i].empty());
    EXPECT_EQ(blocksOfPage[i].find('A'), std::string::npos) << "page " << i + 1 << ": " << blocksOfPage[i];
  }
  EXPECT_LT(Read("variable.prn").size(), Read("standard.prn").size());
}

TEST_F(BatchPrint, CountRowsStartAndCopies) {
  // The first text is constant here, so the running number alone tells the pages apart.
  const std::string label = Write("card.lim", CardLabel("x"));
  // Three labels from 9 on carry No.09, No.10 and No.11. Copies are a property of each page and
  // add no pages to the job.
  ASSERT_EQ(Run({label, "--count", "3", "--start", "9", "--copies", "2", "--output", Path("count.prn")}), 0) << error_;
  stream::Decoded decoded;
  const std::vector<stream::HeadPlane> counted = Pages("count.prn", decoded);
  ASSERT_EQ(counted.size(), 3u);
  for (const stream::Page& page : decoded.pages) EXPECT_EQ(page.copies, 2);
  // Rows 2-3 from 10 on: the same labels as the counted run's last two.
  const std::string table = Write("rows.csv", "n\nx\nx\nx\nx\n");
  // `--start` numbers the first row printed, not the first row of the table: row 2 becomes No.10
  // and row 3 No.11, which matches `counted[1]` and `counted[2]`.
  ASSERT_EQ(Run({label, "--data", table, "--rows", "2-3", "--start", "10", "--output", Path("rows.prn")}), 0) << error_;
  stream::Decoded rowsDecoded;
  const std::vector<stream::HeadPlane> rows = Pages("rows.prn", rowsDecoded);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].bits, counted[1].bits);
  EXPECT_EQ(rows[1].bits, counted[2].bits);
  EXPECT_NE(rows[0].bits, rows[1].bits);
}

TEST_F(BatchPrint, BadTablesAreRefusedBeforeAnythingIsSent) {
  const std::string label = Write("card.lim", CardLabel("{n} {m}"));
  const struct {
    const char* table;
    int status;
    std::string message;
  } cases[] = {
      {"n,k\nA,B\n", 1, "card.lim: text object 0: unknown column \"m\" in {m} (the columns are n, k)"},
      {"n,m\nA,B\nC\n", 1, "rows.csv: line 3: 1 field, the header has 2"},
      {"n,m\nA,\"B\n", 1, "rows.csv: line 2: a quoted field is not closed"},
      {"", 1, "rows.csv: the table is empty (the first line names the columns, each further line is a label)"},
      {"n,m\nA,B\n\xF0\x9F\x98\x80,B\n", 1,
       "card.lim: text object 0 (row 2, line 3): \"\xF0\x9F\x98\x80 B\" has characters that the font's code page (the "
       "system code page, CP932) cannot write"},
  };
  for (const auto& c : cases) {
    const std::string table = Write("rows.csv", c.table);
    EXPECT_EQ(Run({label, "--data", table, "--output", Path("job.prn")}), c.status) << c.table;
    EXPECT_NE(error_.find(c.message), std::string::npos) << error_;
    // The cases share one output name, so a job file left by one of them would also fail those
    // after it.
    EXPECT_FALSE(std::filesystem::exists(Path("job.prn"))) << c.table;
  }
  // Tables that are no files: named with the reason, and an endless one read only so far.
  const struct {
    std::string table;
    std::string message;
  } unreadable[] = {
      {store_.path().string(), "qv620: cannot read " + store_.path().string() + ": it is a folder\n"},
      {Path("none.csv"), "qv620: cannot read " + Path("none.csv") + ": no such file\n"},
      {"/dev/zero", "qv620: cannot read /dev/zero: more than 64 MB from a device or pipe, not a table\n"},
  };
  for (const auto& c : unreadable) {
    EXPECT_EQ(Run({label, "--data", c.table, "--output", Path("job.prn")}), 1) << c.table;
    EXPECT_EQ(error_, c.message);
    EXPECT_FALSE(std::filesystem::exists(Path("job.prn"))) << c.table;
  }
  // rows.csv still holds the last table of the first list, which has two rows, so 3-9 lies beyond
  // its end. That is an error of the data with status 1, while the option mistakes below give 2.
  EXPECT_EQ(Run({label, "--data", Path("rows.csv"), "--rows", "3-9"}), 1);
  EXPECT_EQ(Run({label, "--data", Path("rows.csv"), "--count", "2"}), 2);
  EXPECT_EQ(Run({label, "--rows", "1-2"}), 2);
  EXPECT_EQ(Run({label, "--count", "0"}), 2);
  EXPECT_EQ(Run({Write("page.png", "x"), "--count", "2"}), 2);
  // The runs without `--output` would have written to this port file. A missing file passes as
  // well as an empty one.
  EXPECT_EQ(Read("output/QV620.prn"), "");  // nothing reached the port
}

}  // namespace
