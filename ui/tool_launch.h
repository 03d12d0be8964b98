// Starting the paper settings tool for a printer: its working directory, program and
// command line.
//
// The tool lives in the "3" subdirectory of the printer driver directory as QV620PAP.EXE;
// on Linux the driver directory's separators are "/" and QV620PAP.EXE there is a small
// launcher that runs the installed qv620pap program with the command line untouched.
#pragma once

#include <optional>
#include <string>

namespace qv::ui {

inline constexpr char16_t kToolDriverEnvironment[] = u"Windows NT x86";
inline constexpr char16_t kToolSubdirectory[] = u"3";
inline constexpr char16_t kToolProgram[] = u"QV620PAP.EXE";
// The window whose presence keeps the tool from starting (the paper-information dialog).
inline constexpr char16_t kPaperInformationWindowTitle[] = u"用紙情報変更";

struct ToolLaunch {
  std::u16string workingDirectory;  // <driver directory>/3
  std::u16string program;           // <driver directory>/3/QV620PAP.EXE
  std::u16string commandLine;       // "/P<printer name>" in one pair of double quotes
};

// The command line naming the printer: "\"/P%s\"".
std::u16string ToolCommandLine(const std::u16string& printerName);
// The launch for a printer in a driver directory.
ToolLaunch ToolLaunchIn(const std::u16string& driverDirectory, const std::u16string& printerName);
// The same with the spooler's driver directory; nothing when it cannot be read.
std::optional<ToolLaunch> ToolLaunchFor(const std::u16string& printerName);

}  // namespace qv::ui
