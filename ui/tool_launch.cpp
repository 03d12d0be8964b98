// The paper settings tool's launch description.
#include "ui/tool_launch.h"

#include "ui/printer_info.h"

namespace qv::ui {

// Builds the strings for starting the tool by plain concatenation: the driver directory leads to
// the working directory, and that to the program path. Nothing is started here. When the directory
// cannot be read, the result is nullopt instead of a half-filled launch.
std::u16string ToolCommandLine(const std::u16string& printerName) {
  return u"\"/P" + printerName + u"\"";
}

ToolLaunch ToolLaunchIn(const std::u16string& driverDirectory, const std::u16string& printerName) {
  ToolLaunch launch;
  launch.workingDirectory = driverDirectory + u"/" + kToolSubdirectory;
  launch.program = launch.workingDirectory + u"/" + kToolProgram;
  launch.commandLine = ToolCommandLine(printerName);
  return launch;
}

std::optional<ToolLaunch> ToolLaunchFor(const std::u16string& printerName) {
  auto directory = ReadDriverDirectory(kToolDriverEnvironment);
  if (!directory) return std::nullopt;
  return ToolLaunchIn(*directory, printerName);
}

}  // namespace qv::ui
