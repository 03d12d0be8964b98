// Starting spooler documents and sending a finished job to the port through them.
#include "platform/graphics/spooler_document.h"

#include "platform/base/lasterror.h"
#include "platform/spooler/spooler.h"

namespace qv::graphics {

bool StartSpoolerDocument(HANDLE printer, const std::u16string& documentName, const std::u16string& outputFile) {
  std::u16string name = documentName;
  std::u16string output = outputFile;
  DOC_INFO_1W info{name.data(), output.empty() ? nullptr : output.data(), nullptr};
  return StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&info)) != 0;
}

bool SendWholeDocument(HANDLE printer, const std::u16string& documentName, const std::vector<std::uint8_t>& bytes) {
  if (!StartSpoolerDocument(printer, documentName, {})) return false;
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    DWORD written = 0;
    if (!WritePrinter(printer, bytes.data() + sent, static_cast<DWORD>(bytes.size() - sent), &written) || written == 0) {
      // The handle stays open for the job: the half-sent document is abandoned, the reason kept.
      const DWORD error = GetLastError();
      AbortPrinter(printer);
      SetLastError(error);
      return false;
    }
    sent += written;
  }
  return EndDocPrinter(printer) != 0;
}

}  // namespace qv::graphics
