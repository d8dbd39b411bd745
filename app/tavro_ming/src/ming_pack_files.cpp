#include "tavro_ming/ming_pack.hpp"

#include <filesystem>

namespace tavro::ming {

namespace fs = std::filesystem;

bool MingPackFiles::installed() const {
  std::error_code error;
  auto size = fs::file_size(modelPath(), error);
  return !error && static_cast<std::int64_t>(size) == modelBytes;
}

bool MingPackFiles::partial() const {
  std::error_code error;
  return fs::exists(modelPath() + ".part", error);
}

void MingPackFiles::remove() const {
  for (const auto& path : {modelPath(), modelPath() + ".part", modelPath() + ".progress", tokenizerPath(),
                           tokenizerPath() + ".part"}) {
    if (fs::exists(fs::symlink_status(path))) fs::remove(path);
  }
}

}  // namespace tavro::ming
