// qv620 print: prints image and PDF files as the pages of one document.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/command_context.h"
#include "common/job_settings.h"
#include "platform/spooler/scoped_printer.h"

namespace qv::cli {

inline constexpr char kPrintUsage[] =
    "print PRINTER FILE... [--paper NUMBER|NAME] [--copies N] [--landscape] [--set NAME=VALUE]... "
    "[--actual-size] [--output FILE|-] [--preview PNG] [--timeout SECONDS] [--dialog]";
// A label image file prints on its own paper and in its own orientation.
inline constexpr char kPrintLabelUsage[] =
    "print PRINTER FILE.lim [--copies N] [--set NAME=VALUE]... [--output FILE|-] [--preview PNG] "
    "[--timeout SECONDS] [--dialog]";

// As FILE: the picture or PDF document on standard input; as --output: the job to standard output.
inline constexpr char kStandardStream[] = "-";

struct PrintOptions {
  std::string printer;
  std::vector<std::string> files;  // kStandardStream: standard input
  std::optional<std::string> paper;  // paper-size number (257 …) or paper name
  std::optional<int> copies;
  bool landscape = false;
  std::vector<std::pair<std::string, std::string>> settings;  // --set NAME=VALUE, in order
  bool actualSize = false;
  std::string output;   // the job goes to this file (kStandardStream: stdout) instead of the port
  std::string preview;  // composite picture of what the heads print
  std::optional<int> timeout;  // seconds a network printer may keep the job waiting, over the printer's own
  bool dialog = false;  // the driver's job settings pages before printing
};

// Splits the arguments; nullopt after writing a usage error to err.
std::optional<PrintOptions> ParsePrintOptions(const std::vector<std::string>& args, std::ostream& err);

// The printer's default job settings (its defaults with its stored settings merged over them)
// with the options applied. False after writing "qv620: ..." to err: unknown printer or paper,
// unknown or fixed setting name, value out of range. With printer, the handle the settings were
// read through is handed on, for the job to print through: a command opens its printer once.
bool BuildPrintSettings(const PrintOptions& options, JobSettings& settings, std::ostream& err,
                        ScopedPrinter* printer = nullptr);

// Starts, in the background, what the files' pages will need (the fonts of PDF pages) while
// the job's settings are read. Changes nothing the job does.
void StartPreparingPages(const std::vector<std::string>& files);

// Prints the files with the settings on the printer they were read from; the part that draws
// (Qt). Returns the exit status.
int RunPrintJob(const PrintOptions& options, const JobSettings& settings, ScopedPrinter& printer,
                CommandContext& context);

int PrintCommand(CommandContext& context);

}  // namespace qv::cli
