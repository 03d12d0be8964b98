// Loading a printer description through its cache file.
#include "common/description.h"

namespace qv {

// The cache comes in the next step; until then every load parses the file.
std::unique_ptr<Description> LoadDescription(const std::filesystem::path& path) {
  return ParseDescription(path);
}

}  // namespace qv
