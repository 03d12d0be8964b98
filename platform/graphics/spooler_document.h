// Spooler documents of the print run: the one place above the spooler where a document is
// started, whether the engine writes it page by page or a finished job is sent whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace qv::graphics {

// Starts a document on the open printer: for its port, or for outputFile when that is not
// empty. False with the spooler's last error set.
bool StartSpoolerDocument(HANDLE printer, const std::u16string& documentName, const std::u16string& outputFile);

// Sends finished job bytes to the printer's port as one document. False with the spooler's
// last error set; nothing of a failed document is delivered.
bool SendWholeDocument(HANDLE printer, const std::u16string& documentName, const std::vector<std::uint8_t>& bytes);

}  // namespace qv::graphics
