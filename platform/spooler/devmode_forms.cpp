// Checks and single-byte/wide conversion of job settings passed through the spooler.
#include "platform/spooler/devmode_forms.h"

#include <cstring>
#include <string>

#include "platform/base/little_endian.h"
#include "platform/codepage/codepage.h"

namespace qv::spooler {
namespace {

// Converts printer job settings between the wide and single-byte layouts by treating the public
// part as a device name, a middle block, a form name and a tail. The two names are re-encoded, the
// other public fields are copied as bytes, and the driver's private bytes are appended after the
// resized public part. Each conversion checks dmSize first, sizes its result with the public-size
// helpers, and rewrites dmSize last. AnsiFromDevModeW gets its bounds from DevModeWTotal, while
// the functions taking a typed pointer rely on the caller for readable memory.
WORD ReadWord(const BYTE* at) { return le::Read16(at); }
void WriteWord(BYTE* at, WORD value) { le::Write16(at, value); }

constexpr std::size_t kWideFieldsStart = offsetof(DEVMODEW, dmSpecVersion);
constexpr std::size_t kWideFormName = offsetof(DEVMODEW, dmFormName);
constexpr std::size_t kWideAfterForm = offsetof(DEVMODEW, dmLogPixels);
constexpr std::size_t kAnsiFieldsStart = offsetof(DEVMODEA, dmSpecVersion);
constexpr std::size_t kAnsiFormName = offsetof(DEVMODEA, dmFormName);
constexpr std::size_t kAnsiAfterForm = offsetof(DEVMODEA, dmLogPixels);
// The middle block is copied with one length in both directions, so it must be equally long in
// both forms: 102 - 64 = 38 and 70 - 32 = 38 bytes.
static_assert(kWideFormName - kWideFieldsStart == kAnsiFormName - kAnsiFieldsStart);

// Size of the other form's public part for a public part of `size` bytes.
std::size_t WidePublicSize(std::size_t ansiSize) {
  // A 32-character name grows by 32 bytes, so each constant serves as a byte count: 156 becomes
  // 156 + 32 + 32 = 220, while 44 ends before the form name and becomes 76.
  return ansiSize + CCHDEVICENAME + (ansiSize > kAnsiFormName ? CCHFORMNAME : 0);
}
std::size_t AnsiPublicSize(std::size_t wideSize) {
  return wideSize - CCHDEVICENAME - (wideSize > kWideFormName ? CCHFORMNAME : 0);
}

// A 32-byte CP932 name into 32 UTF-16 units, NUL-terminated.
void NameToWide(const BYTE* ansi, BYTE* wide) {
  std::size_t length = 0;
  while (length < CCHDEVICENAME && ansi[length]) ++length;
  std::u16string text = qv::AnsiToWide(std::string_view(reinterpret_cast<const char*>(ansi), length));
  // A name filling all 32 bytes without a NUL can give 32 units; cutting to 31 leaves the last
  // zeroed unit as terminator.
  if (text.size() > CCHDEVICENAME - 1) text.resize(CCHDEVICENAME - 1);
  std::memset(wide, 0, CCHDEVICENAME * sizeof(WCHAR));
  std::memcpy(wide, text.data(), text.size() * sizeof(WCHAR));
}

// 32 UTF-16 units into a 32-byte CP932 name, cut at whole characters, NUL-terminated.
void NameToAnsi(const BYTE* wide, BYTE* ansi) {
  WCHAR units[CCHDEVICENAME];
  // The local copy gives aligned WCHAR access, which a byte pointer does not promise.
  std::memcpy(units, wide, sizeof units);
  const std::size_t length = qv::WideLength(units, CCHDEVICENAME);
  std::memset(ansi, 0, CCHDEVICENAME);
  // WideCharToMultiByte treats a zero length as an error, and the zeroed field is already an empty
  // name.
  if (length == 0) return;
  int written = WideCharToMultiByte(CP_ACP, 0, units, static_cast<int>(length),
                                    reinterpret_cast<char*>(ansi), CCHDEVICENAME - 1, nullptr,
                                    nullptr);
  (void)written;  // on overflow the whole characters that fit are kept
  ansi[CCHDEVICENAME - 1] = 0;
}

}  // namespace

std::size_t DevModeWTotal(const BYTE* devMode, std::size_t available) {
  // This must precede the reads below, since it guarantees that dmSize and dmDriverExtra lie
  // within the bytes available.
  if (devMode == nullptr || available < kMinDevModeWSize) return 0;
  const std::size_t size = ReadWord(devMode + offsetof(DEVMODEW, dmSize));
  const std::size_t extra = ReadWord(devMode + offsetof(DEVMODEW, dmDriverExtra));
  if (size < kMinDevModeWSize || size > sizeof(DEVMODEW) || size + extra > available) return 0;
  return size + extra;
}

std::optional<std::vector<BYTE>> CopyDevModeW(const DEVMODEW* devMode) {
  if (devMode == nullptr) return std::nullopt;
  const std::size_t size = devMode->dmSize;
  if (size < kMinDevModeWSize || size > sizeof(DEVMODEW)) return std::nullopt;
  const auto* bytes = reinterpret_cast<const BYTE*>(devMode);
  // No length is passed in, so the caller must own dmSize + dmDriverExtra readable bytes.
  return std::vector<BYTE>(bytes, bytes + size + devMode->dmDriverExtra);
}

std::optional<std::vector<BYTE>> WideFromDevModeA(const DEVMODEA* devMode) {
  if (devMode == nullptr) return std::nullopt;
  const std::size_t size = devMode->dmSize;
  if (size < kMinDevModeASize || size > sizeof(DEVMODEA)) return std::nullopt;
  if (size > kAnsiFormName && size < kAnsiAfterForm) return std::nullopt;  // cuts the form name
  const auto* ansi = reinterpret_cast<const BYTE*>(devMode);
  const std::size_t wideSize = WidePublicSize(size);
  std::vector<BYTE> wide(wideSize + devMode->dmDriverExtra, 0);
  NameToWide(ansi, wide.data());
  // A public part may end before the form name; the copy then stops at its end.
  const std::size_t middleEnd = std::min(size, kAnsiFormName);
  std::memcpy(wide.data() + kWideFieldsStart, ansi + kAnsiFieldsStart,
              middleEnd - kAnsiFieldsStart);
  if (size > kAnsiFormName) {
    NameToWide(ansi + kAnsiFormName, wide.data() + kWideFormName);
    if (size > kAnsiAfterForm)
      std::memcpy(wide.data() + kWideAfterForm, ansi + kAnsiAfterForm, size - kAnsiAfterForm);
  }
  // The middle block brought the single-byte dmSize along, so this has to follow that copy.
  WriteWord(wide.data() + offsetof(DEVMODEW, dmSize), static_cast<WORD>(wideSize));
  std::memcpy(wide.data() + wideSize, ansi + size, devMode->dmDriverExtra);
  return wide;
}

std::optional<std::vector<BYTE>> AnsiFromDevModeW(const BYTE* wide, std::size_t available) {
  const std::size_t total = DevModeWTotal(wide, available);
  if (total == 0) return std::nullopt;
  const std::size_t size = ReadWord(wide + offsetof(DEVMODEW, dmSize));
  const std::size_t extra = total - size;
  // A size ending exactly at the form name is accepted, as is one covering it entirely.
  if (size > kWideFormName && size < kWideAfterForm) return std::nullopt;  // cuts the form name
  const std::size_t ansiSize = AnsiPublicSize(size);
  std::vector<BYTE> ansi(ansiSize + extra, 0);
  NameToAnsi(wide, ansi.data());
  const std::size_t middleEnd = std::min(size, kWideFormName);
  std::memcpy(ansi.data() + kAnsiFieldsStart, wide + kWideFieldsStart,
              middleEnd - kWideFieldsStart);
  if (size > kWideFormName) {
    NameToAnsi(wide + kWideFormName, ansi.data() + kAnsiFormName);
    if (size > kWideAfterForm)
      std::memcpy(ansi.data() + kAnsiAfterForm, wide + kWideAfterForm, size - kWideAfterForm);
  }
  WriteWord(ansi.data() + offsetof(DEVMODEA, dmSize), static_cast<WORD>(ansiSize));
  std::memcpy(ansi.data() + ansiSize, wide + size, extra);
  return ansi;
}

}  // namespace qv::spooler
