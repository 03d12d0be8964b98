// The port a printer added without one prints to: a file in the store's output directory.
#pragma once

#include <string>
#include <string_view>

namespace qv::cli {

// The printer name as a single file name: "/", "\" and control characters become "_", a
// leading "." becomes "_" (no hidden files, no "." or ".."), and the name is cut to 200 bytes
// at a character boundary. An empty name becomes "printer".
std::string SafeFileStem(std::string_view printerName);

// "file:<storeDirectory>/output/<SafeFileStem(name)>.prn".
std::string DefaultPortFor(const std::string& storeDirectory, std::string_view printerName);

}  // namespace qv::cli
