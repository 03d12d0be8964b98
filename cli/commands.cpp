// The command table: one entry per command word, in the order the usage text lists them.
#include "cli/commands.h"

#include "cli/decode_command.h"
#include "cli/print_command.h"

namespace qv::cli {

// Each command lives in a file of its own (printer_command.cpp, data_command.cpp, ...).
int RunPrinterCommand(CommandContext& context);
int RunDataCommand(CommandContext& context);
int RunPapersCommand(CommandContext& context);
int RunSettingsCommand(CommandContext& context);
int RunCapsCommand(CommandContext& context);
int RunQueryCommand(CommandContext& context);

const std::vector<Command>& Commands() {
  // Usage lines start with the command word (or "qv620 "); the usage text puts "qv620 " before
  // each line that lacks it.
  static const std::vector<Command> commands = {
      {"printer", RunPrinterCommand,
       "printer list [--json]\n"
       "printer add NAME --model QV-620|QV-610 [--port PORT]\n"
       "printer remove NAME\n"
       "printer upgrade NAME"},
      {"data", RunDataCommand,
       "data get PRINTER VALUE\n"
       "data set PRINTER VALUE --binary HEX | --dword N"},
      {"papers", RunPapersCommand,
       "papers PRINTER [--json]\n"
       "papers PRINTER add --name NAME --type 0-4 [--width W] [--length L] [--top T] [--bottom B] [--left L] [--right R]\n"
       "papers PRINTER set INDEX FIELD=VALUE...\n"
       "papers PRINTER copy INDEX\n"
       "papers PRINTER remove INDEX\n"
       "papers PRINTER move INDEX top|bottom\n"
       "papers PRINTER export FILE\n"
       "papers PRINTER import FILE"},
      {"settings", RunSettingsCommand, "settings PRINTER [--json]\n"
       "settings PRINTER --driver-default [--json]"},
      {"caps", RunCapsCommand, "caps PRINTER [--json]"},
      {"query", RunQueryCommand, "query PRINTER [--set NAME=VALUE ...]"},
      {"decode", DecodeCommand, kDecodeUsage},
      {"print", PrintCommand, kPrintUsage},
  };
  return commands;
}

}  // namespace qv::cli
