// Printer information: GetPrinter and SetPrinter (level 2) and EnumPrinters (levels 1 and 2),
// wide and single-byte forms.
#include <cstring>
#include <vector>

#include "platform/base/lasterror.h"
#include "platform/spooler/buffer_packer.h"
#include "platform/spooler/devmode_forms.h"
#include "platform/spooler/port.h"
#include "platform/spooler/printer_handle.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/spooler_text.h"
#include "platform/spooler/write_check.h"

namespace qv::spooler {
namespace {

// Reads printer records from the store and packs them as PRINTER_INFO structures, and writes level
// 2 changes back. The exported W and A functions are thin shells: reading goes through templates
// whose WideForm or AnsiForm parameter picks the structure types and text conversion, while
// writing first turns either structure into a PrinterChange that ApplyChange handles alike. The
// read path is measure, check the size, then write, with the same fill function in both passes.
// The store keeps UTF-8 text and wide device settings, so the single-byte form converts on the way
// in and out.
constexpr char kPrintProcessor[] = "winprint";
constexpr char kDatatype[] = "RAW";

// The default flag is derived, not trusted from the record: any stored bit is cleared, then set
// again only if the name equals the store's default printer. With the standard values, stored 0x06
// becomes 0x46 for the default printer and 0x42 for another one.
DWORD AttributesOf(const PrinterRecord& printer, const std::string& defaultPrinter) {
  DWORD attributes = printer.attributes | PRINTER_ATTRIBUTE_LOCAL;
  attributes &= ~PRINTER_ATTRIBUTE_DEFAULT;
  if (!defaultPrinter.empty() && defaultPrinter == printer.name)
    attributes |= PRINTER_ATTRIBUTE_DEFAULT;
  return attributes;
}

// The wide and single-byte forms differ only in their character type and settings form.
struct WideForm {
  using Info2 = PRINTER_INFO_2W;
  using Info1 = PRINTER_INFO_1W;
  using DevMode = DEVMODEW;
  static auto Text(BufferPacker& p, std::string_view utf8) { return p.AddWide(WideFromUtf8(utf8)); }
  // Settings are stored in wide form already, so this is a plain copy; the optional only matches
  // the signature of the single-byte form.
  static std::optional<std::vector<BYTE>> Settings(const std::vector<BYTE>& stored) {
    return stored;
  }
};
struct AnsiForm {
  using Info2 = PRINTER_INFO_2A;
  using Info1 = PRINTER_INFO_1A;
  using DevMode = DEVMODEA;
  static auto Text(BufferPacker& p, std::string_view utf8) { return p.AddAnsi(AnsiFromUtf8(utf8)); }
  // May yield nothing when the conversion fails; FillInfo2 then reports the printer without
  // settings.
  static std::optional<std::vector<BYTE>> Settings(const std::vector<BYTE>& stored) {
    return AnsiFromDevModeW(stored.data(), stored.size());
  }
};

// Called once to measure and once to write, so it must add the same blocks for the same record
// each time. Clearing info first drops the pointers left by the measuring pass and zeroes the
// members not set below.
template <typename Form>
void FillInfo2(BufferPacker& p, const PrinterRecord& printer, const std::string& defaultPrinter,
               typename Form::Info2& info) {
  info = {};
  info.pServerName = nullptr;  // local printer
  info.pPrinterName = Form::Text(p, printer.name);
  info.pShareName = Form::Text(p, printer.shareName);
  info.pPortName = Form::Text(p, printer.port);
  info.pDriverName = Form::Text(p, printer.driver);
  info.pComment = Form::Text(p, printer.comment);
  info.pLocation = Form::Text(p, printer.location);
  info.pSepFile = Form::Text(p, "");
  info.pPrintProcessor = Form::Text(p, kPrintProcessor);
  info.pDatatype = Form::Text(p, kDatatype);
  info.pParameters = Form::Text(p, "");
  info.pDevMode = nullptr;
  if (printer.devMode) {
    // Settings that cannot be converted leave pDevMode null and do not fail the call.
    if (auto settings = Form::Settings(*printer.devMode))
      info.pDevMode = static_cast<typename Form::DevMode*>(
          p.AddBlock(settings->data(), settings->size()));
  }
  info.pSecurityDescriptor = nullptr;
  info.Attributes = AttributesOf(printer, defaultPrinter);
  info.Priority = printer.priority;
}

template <typename Form>
void FillInfo1(BufferPacker& p, const PrinterRecord& printer, typename Form::Info1& info) {
  info = {};
  info.Flags = PRINTER_ENUM_ICON8;
  info.pDescription = Form::Text(p, printer.name + "," + printer.driver + "," + printer.location);
  info.pName = Form::Text(p, printer.name);
  info.pComment = Form::Text(p, printer.comment);
}

// Packs count structures of type Info, then everything they point to.
template <typename Info, typename Fill>
BOOL PackArray(std::size_t count, BYTE* buffer, DWORD size, DWORD* needed, Fill fill) {
  // Structures are built in this aligned local array and copied to the caller's bytes at the end,
  // once their pointers refer to the real buffer.
  std::vector<Info> infos(count);
  BufferPacker measure(nullptr, 0, sizeof(Info) * count);
  for (std::size_t i = 0; i < count; ++i) fill(measure, i, infos[i]);
  // Set before the size check, so a caller whose buffer is too small learns what to allocate.
  if (needed) *needed = static_cast<DWORD>(measure.needed());
  // A null buffer is accepted when nothing is needed, so listing zero printers can succeed without
  // one.
  if (measure.needed() > size || (buffer == nullptr && measure.needed() > 0)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // The fixed structures take the first sizeof(Info) * count bytes; strings and settings must stay
  // out of that area, because the copy below fills it.
  BufferPacker write(buffer, size, sizeof(Info) * count);
  for (std::size_t i = 0; i < count; ++i) fill(write, i, infos[i]);
  // Skipped for an empty list, where buffer may be null.
  if (count) std::memcpy(buffer, infos.data(), sizeof(Info) * count);
  return TRUE;
}

// The handle is checked before the level, so a bad handle with a bad level reports
// ERROR_INVALID_HANDLE.
template <typename Form>
BOOL GetPrinterAs(HANDLE printer, DWORD level, BYTE* buffer, DWORD size, DWORD* needed) {
  auto handle = LookUpHandle(printer);
  if (!handle) return FALSE;
  if (level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  std::optional<PrinterRecord> record;
  auto store = OpenStoreFor(*handle, &record);
  if (!store) return FALSE;
  // Read once, outside the fill function, so both passes work from the same data.
  const std::string defaultPrinter = store->DefaultPrinter();
  return PackArray<typename Form::Info2>(
      1, buffer, size, needed, [&](BufferPacker& p, std::size_t, typename Form::Info2& info) {
        FillInfo2<Form>(p, *record, defaultPrinter, info);
      });
}

template <typename Form>
BOOL EnumPrintersAs(DWORD flags, DWORD level, BYTE* buffer, DWORD size, DWORD* needed,
                    DWORD* returned) {
  // Cleared first, so every failure below leaves a count of zero.
  if (returned) *returned = 0;
  if (level != 1 && level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  auto store = Store::Open(StoreDirectory());
  if (!store) return FALSE;
  const std::string defaultPrinter = store->DefaultPrinter();
  std::vector<PrinterRecord> listed;
  // Either flag lists all of the store's printers; PRINTER_ENUM_DEFAULT alone lists just the
  // default one, and with none of these flags the list is empty.
  const bool local = (flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_NAME)) != 0;
  for (auto& printer : store->ListPrinters()) {
    // With printers A, B and C, B being the default, a local listing gives B, A, C. Each printer
    // is moved in at most one branch, and isDefault is worked out before the move.
    const bool isDefault = AttributesOf(printer, defaultPrinter) & PRINTER_ATTRIBUTE_DEFAULT;
    if (isDefault && (local || (flags & PRINTER_ENUM_DEFAULT)))
      listed.insert(listed.begin(), std::move(printer));  // the default comes first
    else if (local)
      listed.push_back(std::move(printer));
  }
  BOOL ok;
  if (level == 1) {
    ok = PackArray<typename Form::Info1>(
        listed.size(), buffer, size, needed,
        [&](BufferPacker& p, std::size_t i, typename Form::Info1& info) {
          FillInfo1<Form>(p, listed[i], info);
        });
  } else {
    ok = PackArray<typename Form::Info2>(
        listed.size(), buffer, size, needed,
        [&](BufferPacker& p, std::size_t i, typename Form::Info2& info) {
          FillInfo2<Form>(p, listed[i], defaultPrinter, info);
        });
  }
  // Stays zero when the buffer was too small, although needed then holds the full size.
  if (ok && returned) *returned = static_cast<DWORD>(listed.size());
  return ok;
}

// What SetPrinter level 2 changes; absent fields keep their stored values.
struct PrinterChange {
  // An empty optional keeps the stored value, while an optional holding an empty string replaces
  // it with empty text.
  std::optional<std::string> port, comment, location, shareName;
  // Not optional: the structure has no way to leave it out, so each level 2 change replaces the
  // stored attributes.
  DWORD attributes = 0;
  std::optional<std::vector<BYTE>> devMode;
};

// Checks run from handle to access right, level, parameters and port, and only then is the store
// opened, so a refused request changes nothing. The record is read, altered in memory and written
// back whole by UpdatePrinter.
BOOL ApplyChange(HANDLE printer, DWORD level, bool haveBuffer, DWORD command,
                 const std::optional<PrinterChange>& change) {
  auto handle = LookUpHandle(printer);
  if (!handle) return FALSE;
  if (!handle->CanAdminister()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (level == 0) {
    if (command >= PRINTER_CONTROL_PAUSE && command <= PRINTER_CONTROL_SET_STATUS) return TRUE;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  // change is also empty when the caller's pDevMode was refused, which makes this the place where
  // bad settings are reported.
  if (!haveBuffer || !change) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (change->port && !IsKnownPort(*change->port)) {
    SetLastError(ERROR_UNKNOWN_PORT);
    return FALSE;
  }
  std::optional<PrinterRecord> record;
  auto store = OpenStoreFor(*handle, &record);
  if (!store) return FALSE;
  if (change->port) record->port = *change->port;
  if (change->comment) record->comment = *change->comment;
  if (change->location) record->location = *change->location;
  if (change->shareName) record->shareName = *change->shareName;
  // The default bit is removed because AttributesOf derives it from the store's default printer,
  // and the local bit is forced just as it is when reading.
  record->attributes =
      (change->attributes & ~PRINTER_ATTRIBUTE_DEFAULT) | PRINTER_ATTRIBUTE_LOCAL;
  if (change->devMode) record->devMode = change->devMode;
  // Noted before UpdatePrinter, and only for fields the caller supplied; the bytes come from the
  // altered record, so they are the ones about to be stored.
  if (change->port)
    NoteIntendedWrite(handle->storeDirectory, record->name, StoredKind::Port, {},
                      std::vector<unsigned char>(record->port.begin(), record->port.end()));
  if (change->devMode) NoteIntendedWrite(handle->storeDirectory, record->name, StoredKind::DevMode, {}, *record->devMode);
  // UpdatePrinter returns its error as a value, so it has to be passed on to SetLastError here.
  if (const DWORD error = store->UpdatePrinter(*record); error != ERROR_SUCCESS) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

// Keeps a null pointer, meaning no change, distinct from an empty string, which is converted and
// stored.
template <typename Text, typename Convert>
std::optional<std::string> Field(Text text, Convert convert) {
  if (text == nullptr) return std::nullopt;
  return convert(text);
}

// A bad pDevMode makes the whole change invalid: nothing is stored.
std::optional<PrinterChange> ChangeFromInfo(const PRINTER_INFO_2W& info) {
  PrinterChange change;
  change.port = Field(info.pPortName, Utf8FromWide);
  change.comment = Field(info.pComment, Utf8FromWide);
  change.location = Field(info.pLocation, Utf8FromWide);
  change.shareName = Field(info.pShareName, Utf8FromWide);
  change.attributes = info.Attributes;
  // A null pDevMode leaves the stored settings alone.
  if (info.pDevMode) {
    change.devMode = CopyDevModeW(info.pDevMode);
    if (!change.devMode) return std::nullopt;
  }
  return change;
}

// Converts both text and settings to the stored forms, so ApplyChange need not know which
// structure the caller used.
std::optional<PrinterChange> ChangeFromInfo(const PRINTER_INFO_2A& info) {
  PrinterChange change;
  change.port = Field(info.pPortName, Utf8FromAnsi);
  change.comment = Field(info.pComment, Utf8FromAnsi);
  change.location = Field(info.pLocation, Utf8FromAnsi);
  change.shareName = Field(info.pShareName, Utf8FromAnsi);
  change.attributes = info.Attributes;
  if (info.pDevMode) {
    change.devMode = WideFromDevModeA(info.pDevMode);
    if (!change.devMode) return std::nullopt;
  }
  return change;
}

}  // namespace
}  // namespace qv::spooler

using namespace qv::spooler;

extern "C" BOOL GetPrinterW(HANDLE printer, DWORD level, BYTE* buffer, DWORD size,
                            DWORD* needed) {
  return GetPrinterAs<WideForm>(printer, level, buffer, size, needed);
}

extern "C" BOOL GetPrinterA(HANDLE printer, DWORD level, BYTE* buffer, DWORD size,
                            DWORD* needed) {
  return GetPrinterAs<AnsiForm>(printer, level, buffer, size, needed);
}

extern "C" BOOL SetPrinterW(HANDLE printer, DWORD level, BYTE* buffer, DWORD command) {
  std::optional<PrinterChange> change;
  // The buffer is read as a structure only at level 2; at other levels its contents are not
  // touched, and ApplyChange learns only whether one was given.
  if (level == 2 && buffer) change = ChangeFromInfo(*reinterpret_cast<PRINTER_INFO_2W*>(buffer));
  return ApplyChange(printer, level, buffer != nullptr, command, change);
}

extern "C" BOOL SetPrinterA(HANDLE printer, DWORD level, BYTE* buffer, DWORD command) {
  std::optional<PrinterChange> change;
  if (level == 2 && buffer) change = ChangeFromInfo(*reinterpret_cast<PRINTER_INFO_2A*>(buffer));
  return ApplyChange(printer, level, buffer != nullptr, command, change);
}

extern "C" BOOL EnumPrintersA(DWORD flags, LPSTR /*name*/, DWORD level, BYTE* buffer, DWORD size,
                              DWORD* needed, DWORD* returned) {
  return EnumPrintersAs<AnsiForm>(flags, level, buffer, size, needed, returned);
}

extern "C" BOOL EnumPrintersW(DWORD flags, LPWSTR /*name*/, DWORD level, BYTE* buffer,
                              DWORD size, DWORD* needed, DWORD* returned) {
  return EnumPrintersAs<WideForm>(flags, level, buffer, size, needed, returned);
}
