// Default file ports of added printers, kept inside the store whatever the printer is called.
#include "cli/default_port.h"

#include <filesystem>

namespace qv::cli {

std::string SafeFileStem(std::string_view printerName) {
  constexpr std::size_t kMaxBytes = 200;  // leaves room for ".prn" in a 255-byte file name
  std::string stem;
  for (char c : printerName) {
    const auto byte = static_cast<unsigned char>(c);
    stem += (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) ? '_' : c;
  }
  if (stem.size() > kMaxBytes) {
    std::size_t cut = kMaxBytes;
    // Back up to the start of a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
    stem.resize(cut);
  }
  if (!stem.empty() && stem[0] == '.') stem[0] = '_';
  if (stem.empty()) stem = "printer";
  return stem;
}

std::string DefaultPortFor(const std::string& storeDirectory, std::string_view printerName) {
  const std::filesystem::path file =
      std::filesystem::path(storeDirectory) / "output" / (SafeFileStem(printerName) + ".prn");
  return "file:" + file.string();
}

}  // namespace qv::cli
