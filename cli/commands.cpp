// The command table: one entry per command word, in the order the usage text lists them.
#include "cli/commands.h"

#include "cli/decode_command.h"
#include "cli/image_command.h"
#include "cli/print_batch.h"
#include "cli/print_command.h"

namespace qv::cli {

// Each command lives in a file of its own (printer_command.cpp, data_command.cpp, ...).
int RunPrinterCommand(CommandContext& context);
// These functions are declared by hand instead of through headers, so the compiler does not
// compare them with their definitions. Each definition must stay in qv::cli, outside any unnamed
// namespace, and take a CommandContext&; otherwise the table's pointer finds no function when the
// program is linked. The int each one returns is passed on by RunCommandLine as the exit status.
int RunDataCommand(CommandContext& context);
// By its usage lines this command takes the printer first and the action after it, whereas data,
// printer and cups take the action first. With no action it lists the papers.
int RunPapersCommand(CommandContext& context);
// The usage lines offer no way to change a setting here: the command prints, and the properties
// entry is the one whose help describes storing new defaults.
int RunSettingsCommand(CommandContext& context);
int RunCapsCommand(CommandContext& context);
// The help text gives exit status 1 a meaning of its own here, the driver's refusal.
// RunCommandLine returns the status unchanged, so scripts can rely on it, and changing it means
// changing the help text too.
int RunQueryCommand(CommandContext& context);
// As with query, the exit status carries an answer: the help text promises 0 when OK or Apply
// stored the settings and 1 when Cancel alone closed the pages.
int RunPropertiesCommand(CommandContext& context);
// Defined in cups_command.cpp, where it reads its options with a parser of its own instead of the
// ParseArguments that data uses. A change to the shared option handling therefore does not reach
// it.
int RunCupsCommand(CommandContext& context);

namespace {
// print's three forms: pictures and PDF documents, one label image, labels from a table.
const char* PrintUsage() {
  // Command keeps its usage text as a bare pointer, so the joined string must outlive this call.
  // Being static, it is built once, on the first call, and lives until the program ends; an
  // ordinary local would leave the table pointing at freed memory. The first part is made a
  // std::string because two C strings cannot be joined with +. The '\n' between the parts gives
  // each of the three forms a usage line of its own.
  static const std::string usage = std::string(kPrintUsage) + '\n' + kPrintLabelUsage + '\n' + kPrintBatchUsage;
  // The pointer stays valid because the string is const and is not changed after it has been
  // built.
  return usage.c_str();
}
}  // namespace

// Builds the table on the first call and hands out the same one afterwards. Each entry is filled
// by position: name, function, usage, details. Neighbouring string literals merge into one, so
// every text line needs its own \n, and the comma between usage and details matters: without it
// the two texts would become one long usage and details would silently fall back to nullptr.
// Swapping the two texts also compiles. A new command needs its function declared above or in an
// included header, and an entry here at the place where the usage text should list it.
const std::vector<Command>& Commands() {
  // Usage lines start with the command word (or "qv620 "); the usage text puts "qv620 " before
  // each line that lacks it.
  static const std::vector<Command> commands = {
      {"printer", RunPrinterCommand,
       "printer list [--json]\n"
       "printer add NAME --model QV-620|QV-610 [--port PORT]\n"
       "printer remove NAME\n"
       "printer default NAME\n"
       "printer set NAME [--port PORT] [--timeout SECONDS|default]\n"
       "printer upgrade NAME",
       "  list      one line per printer: \"*\" for the default, then name, driver and port, tab-separated;\n"
       "            --json gives [{\"name\", \"driver\", \"port\", \"default\", \"timeout\"}] (timeout: seconds, or\n"
       "            null for the defaults)\n"
       "  add       adds a printer of the --model; without --port it prints to file:STORE/output/NAME.prn\n"
       "  remove    removes the printer and its stored values\n"
       "  default   makes the printer the default one (marked \"*\" in the list)\n"
       "  set       changes the printer's --port; jobs already written stay where they are. --timeout:\n"
       "            how long a job waits for a network printer to connect and, while it is sent, to take\n"
       "            more of it (default: 30 s to connect, 60 s while sending)\n"
       "  upgrade   the driver's upgrade: rebuilds an older printer settings record in the current layout\n"
       "  PORT      file:PATH, socket://HOST:PORT (raw TCP, port 9100 style) or a device path (/dev/usb/lp0)\n"},
      {"data", RunDataCommand,
       "data get PRINTER VALUE\n"
       "data set PRINTER VALUE --binary HEX | --dword N",
       "  get       prints the type (REG_BINARY, REG_DWORD) and size, then the bytes in lowercase hex\n"
       "  set       stores --binary bytes (two hex digits each, e.g. 0a0b) or a --dword number (decimal,\n"
       "            0x hex or negative; 4 bytes, little-endian); bad input stores nothing\n"
       "  VALUE     a stored value's name, e.g. PrinterData, PrinterDataSize, PrinterHT, LabelData\n"},
      {"papers", RunPapersCommand,
       "papers PRINTER [--json]\n"
       "papers PRINTER add --name NAME --type 0-4 [--width MM] [--length MM] [--top MM] [--bottom MM] "
       "[--left MM] [--right MM]\n"
       "papers PRINTER set INDEX FIELD=VALUE...\n"
       "papers PRINTER copy INDEX\n"
       "papers PRINTER remove INDEX\n"
       "papers PRINTER move INDEX top|bottom\n"
       "papers PRINTER export FILE\n"
       "papers PRINTER import FILE",
       "  PRINTER   lists index, paper-size number (257 + index), name and size, tab-separated;\n"
       "            --json gives every field of each paper (sizes in micrometres, margins in mm)\n"
       "  add       appends a paper called --name with the sizes of its --type; --width, --length, --top,\n"
       "            --bottom, --left and --right change them (whole mm); prints the new paper's index\n"
       "  set       changes paper INDEX; sizes and margins in whole mm. FIELD is one of name, paper_type,\n"
       "            width, length, top_margin, bottom_margin, left_margin, right_margin,\n"
       "            vertical_adjustment, horizontal_adjustment, white_text, thin_line, head2_ribbon_type,\n"
       "            head2_density, head2_takeup_voltage, head2_supply_voltage (the one-head model's head);\n"
       "            on the two-head model also head2_vertical_adjustment, head2_horizontal_adjustment and\n"
       "            head1_ribbon_type, head1_vertical_adjustment, head1_horizontal_adjustment,\n"
       "            head1_density, head1_takeup_voltage, head1_supply_voltage\n"
       "  copy      appends a copy of paper INDEX; prints its index\n"
       "  remove    removes paper INDEX (never the last paper)\n"
       "  move      moves paper INDEX to the top or the bottom of the list\n"
       "  export    writes the papers to a paper-information file (.ldt)\n"
       "  import    replaces the papers with those of a paper-information file\n"},
      {"settings", RunSettingsCommand,
       "settings PRINTER [--json]\n"
       "settings PRINTER --driver-default [--json]",
       "  prints the printer's default job settings, one \"name value\" line per field;\n"
       "  --json gives {\"public\": {dm... fields}, \"private\": {...}}\n"
       "  --driver-default   the driver's own defaults instead of the printer's\n"},
      {"properties", RunPropertiesCommand, "properties PRINTER [--device]",
       "  shows the driver's job settings pages over the printer's default settings, as its printing\n"
       "  preferences (window \"PRINTER 印刷設定\"); OK or Apply stores them as the printer's defaults\n"
       "  (exit status 0), Cancel alone changes nothing (exit status 1)\n"
       "  --device  the printer's own properties instead: the page that starts the paper settings tool\n"},
      {"caps", RunCapsCommand, "caps PRINTER [--json]",
       "  prints \"DC_NAME<TAB>result<TAB>data\" for every capability of the printer's driver (points and\n"
       "  resolutions as XxY, names quoted); --json gives {\"DC_NAME\": {\"result\": N, \"data\": [...]}}\n"},
      {"query", RunQueryCommand, "query PRINTER [--set NAME=VALUE ...]",
       "  asks the driver whether the printer's default settings, with each --set field changed, can be\n"
       "  printed: prints OK (exit status 0) or the driver's reason (exit status 1)\n"
       "  NAME      a field as qv620 settings shows it, NAME[INDEX] for an array element; VALUE is\n"
       "            decimal or 0x hex (text for text fields)\n"},
      {"decode", DecodeCommand, kDecodeUsage,
       "  lists the commands of a printer stream file (offset, text and fields), then one line per page\n"
       "  --json         {\"commands\": [{\"offset\", \"command\", \"text\", fields...}], \"pages\": [...]}\n"
       "  --png PREFIX   writes PREFIX-pN-head1.png and PREFIX-pN-head2.png for the heads in use and\n"
       "                 PREFIX-pN-composite.png for each page N; the one-head model prints with\n"
       "                 head number 1, shown as head 2\n"
       "  --colours HEAD1,HEAD2\n"
       "                 the composite's dot colours (a stream does not carry them; default\n"
       "                 black,red): one colour for both heads or two, each black, red, blue, green,\n"
       "                 yellow, magenta, cyan, gold, silver, white or #RRGGBB\n"},
      {"print", PrintCommand, PrintUsage(),
       "  prints PNG, BMP, JPEG and PDF files as the pages of one job, fitted to the paper (FILE -:\n"
       "  the picture or PDF document on standard input, told apart by its content); a label\n"
       "  image file (.lim) prints on its own, as the label editor prints it, on the paper of the\n"
       "  file's paper name and in its orientation (no --paper, --landscape or --actual-size)\n"
       "  A page of which more than a quarter of the non-white pixels get no dot with the job's draw\n"
       "  type (e.g. a photo with the two chosen colours of draw type 4) is printed with a warning on\n"
       "  stderr naming the share and the draw types that would print them\n"
       "  --data TABLE.csv      a label per row of the table (header row: column names); {column},\n"
       "                        {#} (running number), {#:0000} (zero-padded), {{ and }} in the\n"
       "                        label's texts are filled in; --rows FROM-TO prints some rows only\n"
       "  --count N             N labels from a .lim without a table, {#} counting them\n"
       "  --start N             the first label's running number (default 1)\n"
       "  --paper NUMBER|NAME   the paper by paper-size number (257 ...) or name, as qv620 papers lists them\n"
       "  --copies N            1 ... 9999 copies\n"
       "  --landscape           landscape orientation\n"
       "  --set NAME=VALUE      a private setting as qv620 settings shows it (draw_type=6,\n"
       "                        head1_colour=0x0000FF, area=10,10,40,30); may be given more than once\n"
       "  --actual-size         images at their own resolution from the top-left corner;\n"
       "                        a picture stored at 600 dpi (within half a dot over the page)\n"
       "                        is copied dot for dot, one that stores no resolution is taken\n"
       "                        at one pixel per dot; PDF pages at their own size (a point is\n"
       "                        1/72 inch), from the same corner\n"
       "  --output FILE|-       the job goes to FILE instead of the printer's port; - writes it to\n"
       "                        standard output (messages stay on stderr)\n"
       "  --preview PNG         a picture of what the heads print, each head's dots in its colour\n"
       "                        (PNG-p2.png ... for later pages)\n"
       "  --timeout SECONDS     how long a network printer may take to connect and to take more of the\n"
       "                        job (default: the printer's, see printer set)\n"
       "  --dialog              the driver's job settings pages first; Cancel prints nothing (exit status 1)\n"},
      {"image", ImageCommand, kImageUsage, kImageDetails},
      {"cups", RunCupsCommand,
       "cups ppd PRINTER [--output FILE]\n"
       "cups install PRINTER [--queue NAME] [--uri DEVICE-URI] [--server HOST:PORT]\n"
       "cups remove QUEUE [--server HOST:PORT]",
       "  ppd       the printer's PPD for CUPS: its papers as page sizes, the driver's job options,\n"
       "            the paper records for the filter rastertoqv620 (to stdout or --output FILE)\n"
       "  install   creates or updates the CUPS queue (default name: the printer's) with that PPD;\n"
       "            the device is --uri or the printer's port (socket:// as it is; file: and device\n"
       "            paths need FileDevice Yes in the scheduler's cups-files.conf). Run it again after\n"
       "            the printer's papers change\n"
       "  remove    removes the CUPS queue\n"
       "  --output  the file the PPD is written to\n"
       "  --queue   the queue's name (default: the printer's name, characters CUPS refuses as _)\n"
       "  --uri     the device the queue prints to (socket://HOST:PORT, usb://..., file:///PATH)\n"
       "  --server  the scheduler as HOST:PORT (default: the local one)\n"},
  };
  // The caller gets a reference to the one table, not a copy, and may keep pointers to its
  // entries, since the vector is const and does not grow. RunCommandLine searches it from the top
  // and compares the whole word, case included, so "Print" does not find print. The first match
  // runs, so a second entry with the same name would not be reached. When the arguments ask for
  // help, the entry is used only for its texts and its function is not called.
  return commands;
}

}  // namespace qv::cli
