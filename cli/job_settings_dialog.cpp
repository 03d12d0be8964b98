// Running the document property sheet through the spooler's DocumentPropertiesW.
#include "cli/job_settings_dialog.h"

#include <cstring>
#include <ostream>

#include "cli/printer_access.h"
#include "platform/codepage/codepage.h"
#include "platform/spooler/spooler.h"

namespace qv::cli {

// Asks for the size first, then shows the sheet with a buffer of that size. The buffer is filled
// with zeros before the sheet opens, so after Cancel or Failed the caller's old output is gone and
// must not be used.
SheetOutcome ShowJobSettingsSheet(HANDLE printer, const std::string& printerName, const std::vector<BYTE>* input,
                                  std::vector<BYTE>& output, std::ostream& err) {
  std::u16string name = Utf8ToWide(printerName);
  // Mode 0 with no buffers shows nothing and returns the bytes the settings need.
  const LONG size = DocumentPropertiesW(nullptr, printer, name.data(), nullptr, nullptr, 0);
  if (size <= 0) {
    err << "qv620: the driver of printer \"" << printerName << "\" gives no settings size" << LastErrorSuffix() << "\n";
    return SheetOutcome::Failed;
  }
  output.assign(static_cast<std::size_t>(size), 0);
  // A copy, because the call takes a pointer to non-const data and input must stay unchanged.
  std::vector<BYTE> in = input ? *input : std::vector<BYTE>();
  // DM_MODIFY reads the settings in, DM_PROMPT shows the sheet and DM_COPY writes the result to
  // output.
  const LONG result =
      input ? DocumentPropertiesW(nullptr, printer, name.data(), reinterpret_cast<DEVMODEW*>(output.data()),
                                  reinterpret_cast<DEVMODEW*>(in.data()), DM_PROMPT | DM_COPY | DM_MODIFY)
            : PrintingPreferencesW(nullptr, printer, reinterpret_cast<DEVMODEW*>(output.data()));
  if (result == 1) return SheetOutcome::Ok;  // IDOK
  if (result == 2) return SheetOutcome::Cancel;
  err << "qv620: the settings of printer \"" << printerName
      << "\" cannot be shown (no display, or the sheet host is missing)\n";
  return SheetOutcome::Failed;
}

// settings is written only in the last step, so every return of false leaves it as it was.
bool ConfirmJobSettings(const std::string& printerName, JobSettings& settings, std::ostream& err) {
  ScopedPrinter printer = OpenPrinterByName(printerName, PRINTER_ACCESS_USE, err);
  if (!printer) return false;
  const auto* bytes = reinterpret_cast<const BYTE*>(&settings);
  const std::vector<BYTE> input(bytes, bytes + sizeof settings);
  std::vector<BYTE> output;
  if (ShowJobSettingsSheet(printer.get(), printerName, &input, output, err) != SheetOutcome::Ok) return false;
  // A shorter result would make memcpy read past its end, and a longer one would be cut.
  if (output.size() != sizeof settings) {
    err << "qv620: the driver of printer \"" << printerName << "\" gave settings of another size\n";
    return false;
  }
  std::memcpy(&settings, output.data(), sizeof settings);
  return true;
}

}  // namespace qv::cli
