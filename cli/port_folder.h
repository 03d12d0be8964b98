// Whether a file: port can ever receive a job: its folder has to be there already.
#pragma once

#include <string>

namespace qv::cli {

// True unless the port is "file:PATH" and PATH's folder does not exist (or is no folder).
// Other ports (sockets, devices) are not looked at: a device may come and go with its printer.
bool PortFolderExists(const std::string& port);

}  // namespace qv::cli
