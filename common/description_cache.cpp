// Loading a printer description through its cache file, rebuilt when stale, foreign or damaged.
#include <fstream>
#include <new>
#include <system_error>

#include "common/description_builder.h"
#include "common/description_cache_block.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

bool CanOpen(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && std::ifstream(path, std::ios::binary).is_open();
}

// The cached description when the cache is at least as new as the description, whole, of
// this format and made from a description file of the same name.
std::unique_ptr<Description> ReadCache(const fs::path& path, const fs::path& cachePath) {
  if (!CanOpen(path) || !CanOpen(cachePath)) return nullptr;
  std::error_code ec;
  const auto descriptionTime = fs::last_write_time(path, ec);
  if (ec) return nullptr;
  const auto cacheTime = fs::last_write_time(cachePath, ec);
  if (ec || cacheTime < descriptionTime) return nullptr;

  const std::uintmax_t size = fs::file_size(cachePath, ec);
  if (ec || size <= 84 || size > kDescriptionCacheMaxSize) return nullptr;
  std::vector<std::uint8_t> block(static_cast<std::size_t>(size));
  std::ifstream in(cachePath, std::ios::binary);
  in.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size()));
  if (static_cast<std::size_t>(in.gcount()) != block.size()) return nullptr;  // shrank meanwhile

  auto description = UnflattenDescription(block.data(), block.size());
  if (!description) return nullptr;
  const std::u16string requested = DescriptionPathText(path);
  if (!DescriptionFileNamesMatch(DescriptionFileNamePart(description->path()),
                                 DescriptionFileNamePart(requested))) {
    return nullptr;  // a cache copied from another model's description
  }
  return description;
}

void WriteCache(const fs::path& cachePath, const std::vector<std::uint8_t>& block) {
  {
    std::ofstream out(cachePath, std::ios::binary | std::ios::trunc);
    if (out.is_open()) {
      out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
      out.close();
      if (out) return;
    }
  }
  std::error_code ec;
  if (fs::is_regular_file(cachePath, ec)) fs::remove(cachePath, ec);  // a partial cache is useless
}

}  // namespace

std::unique_ptr<Description> LoadDescription(const fs::path& path) {
  try {
    const fs::path cachePath = DescriptionCachePath(path);
    // A description file that already carries the cache's name must never be overwritten.
    if (cachePath.empty() || cachePath == path) return ParseDescription(path);
    if (auto cached = ReadCache(path, cachePath)) return cached;
    auto description = ParseDescription(path);
    if (!description) return nullptr;
    if (const auto block = FlattenDescription(*description)) WriteCache(cachePath, *block);
    return description;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace qv
