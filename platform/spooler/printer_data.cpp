// Per-printer stored values: GetPrinterData and SetPrinterData in their wide and single-byte forms.
#include <cstdlib>
#include <cstring>

#include "platform/base/lasterror.h"
#include "platform/spooler/printer_handle.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/spooler_text.h"
#include "platform/spooler/write_check.h"

namespace qv::spooler {
namespace {

// Reads and writes the values stored for a printer. The four exported functions convert the
// value's name to UTF-8 and pass on to GetValue or SetValue, which open the store anew for each
// call. REG_SZ text is converted on the way for the single-byte forms; other types pass through as
// plain bytes. Errors go through Fail, because these functions return the code itself and also
// leave it as the last error.
DWORD Fail(DWORD code) {
  SetLastError(code);
  return code;
}

// Test-only: QV620_TEST_TRUNCATE_VALUES=N keeps only the first N bytes of every stored value.
std::size_t StoredLimit(std::size_t size) {
  const char* value = std::getenv("QV620_TEST_TRUNCATE_VALUES");
  if (value == nullptr || *value == '\0') return size;
  char* end = nullptr;
  const unsigned long long limit = std::strtoull(value, &end, 10);
  // The whole text must be a number, else nothing is cut. For a value of 40 bytes, "12" gives 12,
  // "100" gives 40 and "12x" gives 40.
  if (end == value || *end != '\0') return size;
  return limit < size ? static_cast<std::size_t>(limit) : size;
}

// REG_SZ text is UTF-16 in the store; the single-byte forms see it in the system code page.
std::vector<BYTE> WideStringBytesToAnsi(const std::vector<BYTE>& bytes) {
  // Whole UTF-16 units only: 7 bytes give 3 units and the last byte is left out.
  std::u16string wide(bytes.size() / 2, u'\0');
  std::memcpy(wide.data(), bytes.data(), wide.size() * 2);
  const std::string ansi = qv::WideToAnsi(wide);
  return std::vector<BYTE>(ansi.begin(), ansi.end());
}

std::vector<BYTE> AnsiStringBytesToWide(const BYTE* data, std::size_t size) {
  // The length comes from size and not from a terminator, so a terminator is converted only when
  // the caller counted it.
  const std::u16string wide = qv::AnsiToWide(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<BYTE> bytes(wide.size() * 2);
  std::memcpy(bytes.data(), wide.data(), bytes.size());
  return bytes;
}

DWORD GetValue(HANDLE printer, const std::string& valueName, bool nameGiven, bool ansi,
               DWORD* type, BYTE* data, DWORD size, DWORD* needed) {
  auto handle = LookUpHandle(printer);
  if (!handle) return Fail(ERROR_INVALID_HANDLE);
  // Null data is allowed with size 0, which is how a caller asks for the length.
  if (!nameGiven || (data == nullptr && size != 0)) return Fail(ERROR_INVALID_PARAMETER);
  auto store = OpenStoreFor(*handle, nullptr);
  // Opening the store has already set the last error; it is read back to become the return value.
  if (!store) return Fail(GetLastError());
  auto value = store->GetValue(handle->printerName, valueName);
  if (!value) return Fail(ERROR_FILE_NOT_FOUND);
  // Converted before the length is taken, so needed and the size check count the bytes this caller
  // will receive.
  if (ansi && value->type == REG_SZ) value->data = WideStringBytesToAnsi(value->data);
  if (type) *type = value->type;
  const auto length = static_cast<DWORD>(value->data.size());
  if (needed) *needed = length;
  // Type and needed are already set here, so the caller can allocate and call again: a value of 20
  // bytes read with size 0 gives needed 20 and ERROR_MORE_DATA. Nothing is copied in part.
  if (length > size) return Fail(ERROR_MORE_DATA);
  if (length) std::memcpy(data, value->data.data(), length);
  return ERROR_SUCCESS;
}

DWORD SetValue(HANDLE printer, const std::string& valueName, bool nameGiven, bool ansi,
               DWORD type, const BYTE* data, DWORD size) {
  auto handle = LookUpHandle(printer);
  if (!handle) return Fail(ERROR_INVALID_HANDLE);
  if (!handle->CanAdminister()) return Fail(ERROR_ACCESS_DENIED);
  // An empty name is refused here, though GetValue looks it up. Null data with size 0 stores an
  // empty value.
  if (!nameGiven || valueName.empty() || (data == nullptr && size != 0))
    return Fail(ERROR_INVALID_PARAMETER);
  auto store = OpenStoreFor(*handle, nullptr);
  if (!store) return Fail(GetLastError());
  StoredValue value{type, {}};
  if (ansi && type == REG_SZ)
    value.data = AnsiStringBytesToWide(data, size);
  else if (size)
    value.data.assign(data, data + size);
  // Noted before the test limit below cuts the data, so the note holds the full bytes even when
  // the store receives fewer.
  NoteIntendedWrite(handle->storeDirectory, handle->printerName, StoredKind::Value, valueName, value.data);
  value.data.resize(StoredLimit(value.data.size()));
  if (const DWORD error = store->SetValue(handle->printerName, valueName, value); error != ERROR_SUCCESS)
    return Fail(error);
  return ERROR_SUCCESS;
}

}  // namespace
}  // namespace qv::spooler

using namespace qv::spooler;

extern "C" DWORD GetPrinterDataW(HANDLE printer, LPCWSTR valueName, DWORD* type, BYTE* data,
                                 DWORD size, DWORD* needed) {
  // Whether a name was given is passed separately, because the converted string cannot tell a null
  // name from an empty one.
  return GetValue(printer, Utf8FromWide(valueName), valueName != nullptr, false, type, data, size,
                  needed);
}

extern "C" DWORD GetPrinterDataA(HANDLE printer, LPCSTR valueName, DWORD* type, BYTE* data,
                                 DWORD size, DWORD* needed) {
  return GetValue(printer, Utf8FromAnsi(valueName), valueName != nullptr, true, type, data, size,
                  needed);
}

extern "C" DWORD SetPrinterDataW(HANDLE printer, LPCWSTR valueName, DWORD type, const BYTE* data,
                                 DWORD size) {
  return SetValue(printer, Utf8FromWide(valueName), valueName != nullptr, false, type, data, size);
}

extern "C" DWORD SetPrinterDataA(HANDLE printer, LPCSTR valueName, DWORD type, const BYTE* data,
                                 DWORD size) {
  return SetValue(printer, Utf8FromAnsi(valueName), valueName != nullptr, true, type, data, size);
}
