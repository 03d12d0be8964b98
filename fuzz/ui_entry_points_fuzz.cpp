// Fuzz target: the user-interface library's entry points that take no window, with a job
// settings record of any shape and, for the two-head printer, a stored paper table of any
// bytes. The input: entry (1 byte), its parameter (1), output room (2), public size (2),
// private size (2), printer (1: even the untouched one-head printer, odd the two-head one with
// the bytes after the record as its LabelData), then the record. No call may run past the
// buffers it is given or change what is stored.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/job_settings.h"
#include "common/paper_table.h"
#include "platform/base/little_endian.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/temp_store.h"
#include "ui/entry_points.h"

namespace {

using namespace qv;

constexpr char16_t kOneHead[] = u"ZAM QV-610";
constexpr char16_t kTwoHead[] = u"ZAM QV-620";

// The shipped data the store's drivers are copied from: the folder of the description file.
qv::testing::TempStore& Store() {
  static qv::testing::TempStore* store = [] {
    setenv("QV620_DATADIR", std::filesystem::path(QV_FUZZ_DESCRIPTION).parent_path().c_str(), 1);
    return new qv::testing::TempStore;
  }();
  return *store;
}

std::optional<std::vector<BYTE>> Stored(HANDLE printer, const char16_t* name) {
  DWORD needed = 0;
  BYTE probe[1];
  const DWORD status = GetPrinterDataW(printer, name, nullptr, probe, 0, &needed);
  if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return std::nullopt;
  std::vector<BYTE> bytes(needed);
  if (needed && GetPrinterDataW(printer, name, nullptr, bytes.data(), needed, &needed) != ERROR_SUCCESS) return std::nullopt;
  return bytes;
}

// What a query could damage: the stored values the library reads and the stored default settings.
std::vector<std::optional<std::vector<BYTE>>> Snapshot(HANDLE printer) {
  std::vector<std::optional<std::vector<BYTE>>> values;
  for (const char16_t* name : {u"LabelData", u"PrinterData", u"PrinterDataSize", u"PrinterHT"})
    values.push_back(Stored(printer, name));
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  if (needed && GetPrinterW(printer, 2, info.data(), needed, &needed)) {
    const auto* devMode = reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pDevMode;
    if (devMode) {
      const auto* bytes = reinterpret_cast<const BYTE*>(devMode);
      values.emplace_back(std::vector<BYTE>(bytes, bytes + devMode->dmSize + devMode->dmDriverExtra));
    }
  }
  return values;
}

// The output record's own sizes, which CDM_CONVERT converts to, are the incoming record's.
void Convert(LPWSTR name, DEVMODEW* incoming, std::uint8_t parameter, LONG room) {
  static constexpr DWORD kModes[] = {CDM_CONVERT, CDM_CONVERT351, CDM_DRIVER_DEFAULT, 0};
  std::vector<BYTE> output(static_cast<std::size_t>(room));
  if (incoming && output.size() >= offsetof(DEVMODEW, dmFields))
    std::memcpy(output.data(), incoming, offsetof(DEVMODEW, dmFields));
  LONG size = room;
  const BOOL done = DrvConvertDevMode(name, incoming, room ? reinterpret_cast<DEVMODEW*>(output.data()) : nullptr,
                                      &size, kModes[parameter % 4]);
  if (done && size > room) std::abort();
}

void Capabilities(HANDLE printer, LPWSTR name, DEVMODEW* incoming, std::uint8_t parameter) {
  const WORD capability = parameter % 40;
  const DWORD count = DrvDeviceCapabilities(printer, name, capability, nullptr, incoming);
  if (count == 0xFFFFFFFF || count > 100000) return;
  // The widest slot any capability fills is a 64-unit paper name.
  std::vector<BYTE> buffer((std::size_t{count} + 1) * 128);
  if (DrvDeviceCapabilities(printer, name, capability, buffer.data(), incoming) != count) std::abort();
}

void QueryPrint(HANDLE printer, DEVMODEW* incoming, LONG room) {
  const DWORD units = static_cast<DWORD>(room % 64);
  std::vector<char16_t> reason(units);
  DEVQUERYPRINT_INFO info{sizeof(DEVQUERYPRINT_INFO), 1, printer, incoming, units ? reason.data() : nullptr, units, 0};
  DevQueryPrintEx(&info);
}

void DocumentProperties(HANDLE printer, LPWSTR name, DEVMODEW* incoming, std::uint8_t parameter) {
  const LONG needed = DrvDocumentProperties(nullptr, printer, name, nullptr, nullptr, 0);
  if (needed <= 0 || needed > 65536) std::abort();
  // Every mode but the sheet's, which needs a screen.
  const DWORD mode = parameter & (DM_UPDATE | DM_COPY | DM_MODIFY);
  std::vector<BYTE> output(static_cast<std::size_t>(needed));
  DrvDocumentProperties(nullptr, printer, name, reinterpret_cast<DEVMODEW*>(output.data()), incoming, mode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeader = 9;
  Store();
  if (size < kHeader) return 0;
  const std::uint8_t entry = data[0];
  const std::uint8_t parameter = data[1];
  const LONG room = le::Read16(data + 2);
  const WORD publicSize = le::Read16(data + 4);
  const WORD privateSize = le::Read16(data + 6);
  const bool twoHead = data[8] % 2 != 0;

  // The record is as long as its sizes say, the bytes given first and zeros after them; a
  // public size of 0 stands for no record at all.
  const std::size_t given = size - kHeader;
  std::vector<BYTE> record(std::max<std::size_t>(std::size_t{publicSize} + privateSize, offsetof(DEVMODEW, dmFields)));
  const std::size_t used = std::min(record.size(), given);
  std::memcpy(record.data(), data + kHeader, used);
  auto* incoming = reinterpret_cast<DEVMODEW*>(record.data());
  incoming->dmSize = publicSize;
  incoming->dmDriverExtra = privateSize;
  if (publicSize == 0) incoming = nullptr;

  const char16_t* printerName = twoHead ? kTwoHead : kOneHead;
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(printerName, &printer, &access)) std::abort();
  if (twoHead) {
    SetPrinterDataW(printer, kLabelDataValue, REG_BINARY, data + kHeader + used, static_cast<DWORD>(given - used));
  }
  const auto before = Snapshot(printer);
  auto name = const_cast<LPWSTR>(printerName);
  switch (entry % 4) {
    case 0: Convert(name, incoming, parameter, room); break;
    case 1: Capabilities(printer, name, incoming, parameter); break;
    case 2: QueryPrint(printer, incoming, room); break;
    case 3: DocumentProperties(printer, name, incoming, parameter); break;
  }
  if (Snapshot(printer) != before) std::abort();
  ClosePrinter(printer);
  return 0;
}
