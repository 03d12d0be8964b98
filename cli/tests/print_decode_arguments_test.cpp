// qv620 print and decode: every wrong command line is refused with its own message, its usage and
// exit status 2, the first wrong argument from the left first; words that look like options are
// files where the command takes them so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/tests/cli_runner.h"
#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

using testing::RunCli;

// All three forms are printed after a general mistake. The tests compare stderr as a whole, so a
// change to the command's usage text has to be made here too, down to the line ends.
const std::string kPrintUsage =
    "usage: qv620 print PRINTER FILE... [--paper NUMBER|NAME] [--copies N] [--landscape] [--set NAME=VALUE]... "
    "[--actual-size] [--output FILE|-] [--preview PNG] [--timeout SECONDS] [--dialog]\n"
    "usage: qv620 print PRINTER FILE.lim [--copies N] [--set NAME=VALUE]... [--output FILE|-] [--preview PNG] "
    "[--timeout SECONDS] [--dialog]\n"
    "usage: qv620 print PRINTER FILE.lim (--data TABLE.csv [--rows FROM-TO] | --count N) [--start N] [--copies N] "
    "[--set NAME=VALUE]... [--output FILE|-] [--preview PNG] [--timeout SECONDS] [--dialog]\n";
// This repeats the last form of `kPrintUsage` and is expected alone when the label table's options
// are at fault.
const std::string kBatchUsage =
    "usage: qv620 print PRINTER FILE.lim (--data TABLE.csv [--rows FROM-TO] | --count N) [--start N] [--copies N] "
    "[--set NAME=VALUE]... [--output FILE|-] [--preview PNG] [--timeout SECONDS] [--dialog]\n";
const std::string kDecodeUsage = "usage: qv620 decode FILE [--json] [--png PREFIX [--colours HEAD1,HEAD2]]\n";
// There is no line end here because the decode cases append the rejected value and the usage after
// it.
const std::string kColourChoices =
    "each black, red, blue, green, yellow, magenta, cyan, gold, silver, white or #RRGGBB";

struct Case {
  // The words after the program's name, beginning with the subcommand.
  std::vector<std::string> args;
  int status;
  std::string err;  // all of stderr
};

// Runs each command line and compares status, stderr and stdout exactly, so an extra line or a
// missing usage fails as well. The checks do not stop the loop, so one wrong message does not hide
// the others.
void ExpectRefusals(const std::vector<Case>& cases) {
  qv::testing::TempStore store;
  for (const Case& c : cases) {
    std::string line;
    // Brackets make empty arguments visible in a failure: "decode", "" and "b" are shown as "
    // [decode] [] [b]".
    for (const std::string& arg : c.args) line += " [" + arg + "]";
    const auto result = RunCli(c.args);
    EXPECT_EQ(result.status, c.status) << line;
    EXPECT_EQ(result.err, c.err) << line;
    // Messages belong on stderr alone, so that output piped from stdout stays free of them.
    EXPECT_EQ(result.out, "") << line;
  }
}

// Many cases hold two mistakes, and the expected message shows which check comes first. With
// `--paper 257 --paper=` the repetition is reported before the missing value, while `--paper ""
// --paper=258` already stops at the first, empty value. `--set=` differs from `--paper=`: its
// empty value is accepted as a value and then refused for lacking NAME=VALUE. A new check in the
// parser must keep this order.
TEST(PrintDecodeArguments, PrintRefusesWrongCommandLines) {
  const std::string p = "ZAM QV-620";
  // No case creates the files it names, so these refusals must come before a file is opened.
  // `draw_type=99` is the one mistake answered without a usage: the command line itself is well
  // formed and only the setting's value is out of range. That check runs last, so `--bogus` wins
  // even when both are present. Output names are compared as paths and not as text, which is why
  // `./a.png` is found to be the input `a.png`.
  ExpectRefusals({
      {{"print"}, 2, "qv620: print needs a printer name and at least one file\n" + kPrintUsage},
      {{"print", p}, 2, "qv620: print needs a printer name and at least one file\n" + kPrintUsage},
      {{"print", "--", p}, 2, "qv620: print needs a printer name and at least one file\n" + kPrintUsage},
      // The option's name, without the value given to it.
      {{"print", p, "a.png", "--bogus=3"}, 2, "qv620: unknown option --bogus\n" + kPrintUsage},
      // A single dash starts a file name, not an option.
      {{"print", p, "a.png", "-x", "--bogus"}, 2, "qv620: unknown option --bogus\n" + kPrintUsage},
      {{"print", p, "a.png", "--landscape=1"}, 2, "qv620: --landscape takes no value\n" + kPrintUsage},
      {{"print", p, "a.png", "--dialog="}, 2, "qv620: --dialog takes no value\n" + kPrintUsage},
      {{"print", p, "a.png", "--actual-size=yes"}, 2, "qv620: --actual-size takes no value\n" + kPrintUsage},
      {{"print", p, "a.png", "--landscape", "--landscape", "--bogus"}, 2,
       "qv620: unknown option --bogus\n" + kPrintUsage},
      {{"print", p, "a.png", "--paper"}, 2, "qv620: --paper needs a value\n" + kPrintUsage},
      {{"print", p, "a.png", "--paper="}, 2, "qv620: --paper needs a value\n" + kPrintUsage},
      {{"print", p, "a.png", "--copies="}, 2, "qv620: --copies needs a value\n" + kPrintUsage},
      {{"print", p, "a.png", "--paper", "257", "--paper=258"}, 2, "qv620: --paper given twice\n" + kPrintUsage},
      {{"print", p, "a.png", "--paper", "", "--paper=258"}, 2, "qv620: --paper needs a value\n" + kPrintUsage},
      {{"print", p, "a.png", "--paper", "257", "--paper="}, 2, "qv620: --paper given twice\n" + kPrintUsage},
      {{"print", p, "a.png", "--output", "a", "--output", "b"}, 2, "qv620: --output given twice\n" + kPrintUsage},
      // Values are checked where they stand: before a later unknown option.
      {{"print", p, "a.png", "--copies", "10000", "--bogus"}, 2,
       "qv620: --copies must be 1 … 9999, not \"10000\"\n" + kPrintUsage},
      {{"print", p, "a.png", "--timeout", "0"}, 2,
       "qv620: --timeout must be whole seconds 1 … 86400, not \"0\"\n" + kPrintUsage},
      {{"print", p, "a.png", "--set"}, 2, "qv620: --set needs a value\n" + kPrintUsage},
      {{"print", p, "a.png", "--set="}, 2, "qv620: --set needs NAME=VALUE, not \"\"\n" + kPrintUsage},
      {{"print", p, "a.png", "--set", "draw_type", "--bogus"}, 2,
       "qv620: --set needs NAME=VALUE, not \"draw_type\"\n" + kPrintUsage},
      // --set may come again; its names and values are checked once the command line is read.
      {{"print", p, "a.png", "--set", "nothing=1", "--set", "=1"}, 2,
       "qv620: --set needs NAME=VALUE, not \"=1\"\n" + kPrintUsage},
      {{"print", p, "a.png", "--set", "draw_type=99"}, 2, "qv620: draw_type must be a whole number 0 … 9, not \"99\"\n"},
      {{"print", p, "a.png", "--bogus", "--set", "draw_type=99"}, 2, "qv620: unknown option --bogus\n" + kPrintUsage},
      // Checks of the whole command line, in this order.
      {{"print", p, "a.png", "--preview", "-"}, 2,
       "qv620: --preview needs a file name (- for standard output is --output's)\n" + kPrintUsage},
      {{"print", p, "-", "-"}, 2, "qv620: standard input (-) can be printed once only\n" + kPrintUsage},
      {{"print", p, "a.png", "--output", "o.prn", "--preview", "o.prn"}, 2,
       "qv620: --output and --preview name the same file\n" + kPrintUsage},
      {{"print", p, "a.png", "--output", "a.png"}, 2, "qv620: --output names a.png, a file being printed\n" + kPrintUsage},
      {{"print", p, "a.png", "--preview", "./a.png"}, 2,
       "qv620: --preview names a.png, a file being printed\n" + kPrintUsage},
      // The label table's options are read first, wherever they stand, with their own usage.
      {{"print", p, "a.lim", "--bogus", "--count", "x"}, 2, "qv620: --count must be 1 … 100000, not \"x\"\n" + kBatchUsage},
      {{"print", p, "a.png", "--count", "2"}, 2,
       "qv620: --data, --count, --rows and --start print a label image file (.lim)\n" + kBatchUsage},
      // Words that look like options are files after "--", and "-x" always.
      {{"print", p, "-x", "--preview", "-x"}, 2, "qv620: --preview names -x, a file being printed\n" + kPrintUsage},
      {{"print", p, "--output", "--x.png", "--", "--x.png"}, 2,
       "qv620: --output names --x.png, a file being printed\n" + kPrintUsage},
  });
}

// Status 2 stands for a wrong command line and status 1 for a file that cannot be read. Unlike
// print, decode lets `--png` and `--colours` come again, but checks each value as it is reached:
// after `--colours red`, a second `--colours zz` is still refused.
TEST(PrintDecodeArguments, DecodeRefusesWrongCommandLines) {
  // The file must not exist. A command line that is accepted then ends at reading it, with status
  // 1, so the cases can show that arguments are valid without needing a real stream.
  const std::string file = "/nonexistent-qv620/job.bin";
  const std::string unreadable = "qv620: cannot read " + file + ": no such file\n";
  // The cases add the rejected value to this text, as in `, not "purple"`, and then the usage.
  const std::string colours = "qv620: --colours takes a colour for both heads or HEAD1,HEAD2, " + kColourChoices;
  // An empty argument counts differently by its place: before the file it leaves the file still to
  // be given, so `"" file` goes on to read `file`, but after the file it is refused as a second
  // one. `--png --json` takes `--json` as the prefix, so the line is valid and fails only at
  // reading. `--colours red` without `--png` is a fault of the whole line, found although the
  // colour itself is valid. Neither `--` nor `-` has a special meaning here: the first is an
  // unknown option, the second a plain file name.
  ExpectRefusals({
      {{"decode"}, 2, "qv620: decode needs a stream file\n" + kDecodeUsage},
      {{"decode", "--png=x"}, 2, "qv620: decode needs a stream file\n" + kDecodeUsage},
      // Unknown options are named as written, a value and "--" included.
      {{"decode", "--json=1"}, 2, "qv620: unknown option --json=1\n" + kDecodeUsage},
      {{"decode", "--bogus=1", file}, 2, "qv620: unknown option --bogus=1\n" + kDecodeUsage},
      {{"decode", "--", file}, 2, "qv620: unknown option --\n" + kDecodeUsage},
      {{"decode", "-x"}, 2, "qv620: unknown option -x\n" + kDecodeUsage},
      // A second file is refused where it stands.
      {{"decode", file, "b", "--bogus"}, 2, "qv620: decode takes one file\n" + kDecodeUsage},
      {{"decode", file, "--bogus", "b"}, 2, "qv620: unknown option --bogus\n" + kDecodeUsage},
      {{"decode", file, ""}, 2, "qv620: decode takes one file\n" + kDecodeUsage},
      {{"decode", "", file}, 1, unreadable},
      {{"decode", "-"}, 1, "qv620: cannot read -: no such file\n"},
      {{"decode", file, "--png"}, 2, "qv620: --png needs a file name prefix\n" + kDecodeUsage},
      {{"decode", file, "--png="}, 2, "qv620: --png needs a file name prefix\n" + kDecodeUsage},
      {{"decode", file, "--png", "x", "--png", ""}, 2, "qv620: --png needs a file name prefix\n" + kDecodeUsage},
      {{"decode", file, "--colours"}, 2, "qv620: --colours needs HEAD1,HEAD2 colours\n" + kDecodeUsage},
      {{"decode", file, "--colours="}, 2, colours + ", not \"\"\n" + kDecodeUsage},
      {{"decode", file, "--colours", "purple", "b"}, 2, colours + ", not \"purple\"\n" + kDecodeUsage},
      {{"decode", file, "--png", "x", "--png", "y", "--colours", "red", "--colours", "zz"}, 2,
       colours + ", not \"zz\"\n" + kDecodeUsage},
      {{"decode", file, "--colours", "red"}, 2,
       "qv620: --colours colours the --png pictures: give --png PREFIX too\n" + kDecodeUsage},
      // Options may come again; an option's value may begin with dashes.
      {{"decode", file, "--json", "--json"}, 1, unreadable},
      {{"decode", file, "--png", "--json"}, 1, unreadable},
  });
}

}  // namespace
}  // namespace qv::cli
