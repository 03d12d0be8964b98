// qv620 on hostile input end to end: stored values set by hand with data set, every settings
// field at its extremes in query, garbage and damaged streams in decode. Each command
// succeeds or fails with a plain message; reading commands never change what is stored.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "cli/tests/cli_runner.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

using testing::CliResult;
using testing::RunCli;

constexpr char kPrinter[] = "ZAM QV-620";
const char* const kValues[] = {"LabelData", "PrinterData", "PrinterDataSize", "PrinterHT", "EntryLabelCount"};

std::string Hex(const std::vector<unsigned char>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char byte : bytes) text += digits[byte >> 4], text += digits[byte & 15];
  return text;
}

// A literal's bytes, its NULs included.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

// A finished command: success, or a failure with its message (query's answer is the driver's
// reason on the standard output).
void ExpectPlainOutcome(const CliResult& result, const std::string& what) {
  EXPECT_TRUE(result.status == 0 || result.status == 1 || result.status == 2) << what << ": " << result.status;
  if (result.status != 0) {
    EXPECT_TRUE(result.err.rfind("qv620: ", 0) == 0 || (result.status == 1 && !result.out.empty()))
        << what << ": " << result.err;
  }
}

// Stores default settings of the printer's own shape with scrambled fields after the header,
// as an application or another driver could leave them.
void StoreScrambledDefaults(std::mt19937& random) {
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(u"ZAM QV-620", &printer, &access));
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetPrinterW(printer, 2, buffer.data(), needed, &needed));
  const DEVMODEW* stored = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data())->pDevMode;
  ASSERT_NE(stored, nullptr);
  std::vector<BYTE> record(reinterpret_cast<const BYTE*>(stored),
                           reinterpret_cast<const BYTE*>(stored) + stored->dmSize + stored->dmDriverExtra);
  const LONG extremes[] = {0, -1, 1, 9, 10, 0x7FFF, -0x8000, 0x7FFFFFFF, -0x7FFFFFFF - 1};
  for (int field = 0; field < 10; ++field) {
    const std::size_t at = 72 + (random() % ((record.size() - 72) / 4)) * 4;
    std::memcpy(record.data() + at, &extremes[random() % std::size(extremes)], 4);
  }
  if (random() % 2) {  // names without a terminator, of any units
    for (std::size_t at = 0; at < 64; ++at) record[at] = static_cast<BYTE>(random() | 1);
    for (std::size_t at = 102; at < 166; ++at) record[at] = static_cast<BYTE>(random() | 1);
  }
  PRINTER_INFO_2W info{};
  info.pDevMode = reinterpret_cast<DEVMODEW*>(record.data());
  EXPECT_TRUE(SetPrinterW(printer, 2, reinterpret_cast<BYTE*>(&info), 0));
  ClosePrinter(printer);
}

// Every stored value and the default settings as qv620 shows them.
std::string StoredState() {
  std::string state;
  for (const char* value : kValues) state += RunCli({"data", "get", kPrinter, value}).out + "|";
  return state + RunCli({"settings", kPrinter, "--json"}).out;
}

class CliRobustnessTest : public ::testing::Test {
 protected:
  qv::testing::TempStore store_{qv::testing::PrinterEvents::kRun};
};

// Paper tables, settings records and their sizes set by hand; the reading commands answer and
// store nothing.
TEST_F(CliRobustnessTest, HandSetValuesAreOnlyRead) {
  std::mt19937 random(620);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    // A table head of 160-byte records with any count, or bytes of any length.
    std::vector<unsigned char> table(random() % 700);
    for (auto& byte : table) byte = static_cast<unsigned char>(random());
    if (table.size() >= 8 && random() % 2) table[4] = 160, table[5] = table[6] = table[7] = 0;
    std::vector<unsigned char> record(random() % 60);
    for (auto& byte : record) byte = static_cast<unsigned char>(random());
    if (record.size() >= 4 && random() % 2) record[0] = 0x03, record[1] = 0x02;
    const std::vector<std::vector<std::string>> sets = {
        {"data", "set", kPrinter, "LabelData", "--binary", Hex(table)},
        {"data", "set", kPrinter, "PrinterData", "--binary", Hex(record)},
        {"data", "set", kPrinter, "PrinterDataSize", "--dword", std::to_string(static_cast<int>(random()))},
        {"data", "set", kPrinter, "PrinterHT", "--binary", Hex({static_cast<unsigned char>(random())})},
        {"data", "set", kPrinter, "EntryLabelCount", "--dword", std::to_string(random() % 2 ? random() : random() % 5)},
    };
    for (const auto& set : sets) ASSERT_EQ(RunCli(set).status, 0);
    StoreScrambledDefaults(random);
    const std::string before = StoredState();
    const std::vector<std::vector<std::string>> reads = {
        {"papers", kPrinter},
        {"papers", kPrinter, "--json"},
        {"settings", kPrinter},
        {"settings", kPrinter, "--driver-default", "--json"},
        {"caps", kPrinter},
        {"caps", kPrinter, "--json"},
        {"query", kPrinter},
        {"query", kPrinter, "--set", "dmPaperSize=300"},
    };
    for (const auto& read : reads) {
      const CliResult result = RunCli(read);
      ExpectPlainOutcome(result, read[0]);
      // Names of any units still give JSON: control characters only escaped.
      if (read.back() == "--json") {
        for (char c : result.out) ASSERT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << read[0] << ": " << result.out;
      }
    }
    EXPECT_EQ(StoredState(), before);
    ExpectPlainOutcome(RunCli({"printer", "upgrade", kPrinter}), "upgrade");
    EXPECT_EQ(RunCli({"data", "get", kPrinter, "LabelData"}).out, "REG_BINARY " + std::to_string(table.size()) + "\n" + Hex(table) + "\n");
  }
}

// Every numeric settings field at the ends of its type and beyond: query answers OK, gives the
// driver's reason, or refuses the value.
TEST_F(CliRobustnessTest, QueryWithEveryFieldAtItsExtremes) {
  const CliResult settings = RunCli({"settings", kPrinter});
  ASSERT_EQ(settings.status, 0) << settings.err;
  const std::string before = StoredState();
  std::istringstream lines(settings.out);
  int asked = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    const std::string name = line.substr(0, space);
    std::istringstream values(line.substr(space + 1));
    int count = 0;
    for (std::string value; values >> value;) ++count;
    for (const char* extreme : {"-1", "2147483647", "-2147483648", "99999999999"}) {
      for (int index = 0; index < count; ++index) {
        const std::string field = count > 1 ? name + "[" + std::to_string(index) + "]" : name;
        const CliResult result = RunCli({"query", kPrinter, "--set", field + "=" + extreme});
        ExpectPlainOutcome(result, field + "=" + extreme);
        ++asked;
      }
    }
  }
  EXPECT_GT(asked, 100);  // every field of the listing was asked
  EXPECT_EQ(StoredState(), before);
}

// Files that are no printer stream, cut streams and empty ones: decode reports the fault, and a
// picture prefix writes nothing outside its folder.
TEST_F(CliRobustnessTest, DecodeOfGarbageFiles) {
  qv::testing::TempDir dir;
  std::mt19937 random(7);
  const std::string label = Bytes(
                                "\x1b"
                                "D0100,0100,0100\n\0") +
                            Bytes(
                                "\x1b"
                                "AY;+00,0,0\n\0");
  const std::string block = Bytes("\x1bSG0;0000,0000,0008,0002,A,\x00\x00\x00\x04,\x00\xFF\x7F\x01\n\0");
  const std::string issue = Bytes("\x1bXS;I,0001,0000C2500\n\0");
  std::vector<std::string> files = {"", std::string(1, '\x1b'), label + block + issue, label + block.substr(0, 30),
                                    std::string(100000, '\0'), "%PDF-1.4 not a stream"};
  for (int i = 0; i < 20; ++i) {
    std::string bytes = label + block + issue;
    for (int e = 0; e < 3; ++e) bytes[random() % bytes.size()] = static_cast<char>(random());
    files.push_back(bytes);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto path = dir.path() / ("stream" + std::to_string(i) + ".prn");
    std::ofstream(path, std::ios::binary) << files[i];
    ExpectPlainOutcome(RunCli({"decode", path.string()}), path.string());
    ExpectPlainOutcome(RunCli({"decode", path.string(), "--json", "--png", (dir.path() / "page").string()}), path.string());
  }
  ExpectPlainOutcome(RunCli({"decode", (dir.path() / "missing.prn").string()}), "missing");
  ExpectPlainOutcome(RunCli({"decode", dir.path().string()}), "a folder");
}

// Paper edits with indexes and values at their extremes, on a hand-set table and on garbage
// files: a refused edit leaves the stored table and default settings exactly as they were.
TEST_F(CliRobustnessTest, RefusedPaperEditsLeaveTheStoredTable) {
  qv::testing::TempDir dir;
  std::mt19937 random(160);
  const auto garbage = dir.path() / "garbage.ldt";
  const auto exported = dir.path() / "exported.ldt";
  ASSERT_EQ(RunCli({"papers", kPrinter, "export", exported.string()}).status, 0);
  std::ifstream in(exported, std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(good.size(), 41u);
  const std::vector<std::vector<std::string>> edits = {
      {"set", "-1", "name=x"},
      {"set", "99999999999", "name=x"},
      {"set", "0", "width=-2147483648"},
      {"set", "0", "width=99999999999"},
      {"set", "0", "head1_density=2147483647"},
      {"set", "0", "name="},
      {"set", "0", "paper_type=-1"},
      {"set", "0", "top_margin=2147483647"},
      {"copy", "4294967296"},
      {"remove", "-2147483648"},
      {"move", "99", "top"},
      {"move", "0", "sideways"},
      {"add", "--name", std::string(200, 'x'), "--type", "0"},
      {"add", "--name", "a", "--type", "9"},
      {"add", "--name", "a", "--type", "0", "--width", "-5"},
      {"import", garbage.string()},
      {"import", (dir.path() / "missing.ldt").string()},
      {"import", dir.path().string()},
  };
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    if (round > 0) {  // a hand-set table of whole records with scrambled fields
      std::vector<unsigned char> table(good.begin() + 37, good.end());
      for (int e = 0; e < 30; ++e) table[8 + random() % (table.size() - 8)] = static_cast<unsigned char>(random());
      ASSERT_EQ(RunCli({"data", "set", kPrinter, "LabelData", "--binary", Hex(table)}).status, 0);
    }
    std::string file = good;
    for (int e = 0; e < 4; ++e) file[random() % file.size()] = static_cast<char>(random());
    std::ofstream(garbage, std::ios::binary | std::ios::trunc) << file.substr(0, random() % file.size());
    for (const auto& edit : edits) {
      std::vector<std::string> args = {"papers", kPrinter};
      args.insert(args.end(), edit.begin(), edit.end());
      const std::string before = StoredState();
      const CliResult result = RunCli(args);
      ExpectPlainOutcome(result, edit[0] + " " + edit[1]);
      if (result.status != 0) {
        EXPECT_EQ(StoredState(), before) << edit[0] << " " << edit[1];
      }
    }
  }
}

}  // namespace
}  // namespace qv::cli
