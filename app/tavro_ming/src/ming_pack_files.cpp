/*
 * Judges the state of the pack from the files on disk alone and deletes them. The size must match
 * to the byte, and a path that cannot be examined counts as absent.
 */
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

bool MingPackFiles::unfinished() const {
  std::error_code error;
  return partial() || fs::exists(modelPath() + ".progress", error);
}

namespace {

void removeEach(std::initializer_list<std::string> paths) {
  for (const auto& path : paths) {
    // symlink_status looks at the link itself, so a link whose target is gone is deleted too. A
    // missing path is passed over.
    if (fs::exists(fs::symlink_status(path))) fs::remove(path);
  }
}

}  // namespace

void MingPackFiles::remove() const {
  removeEach({modelPath(), modelPath() + ".part", modelPath() + ".progress", sourcePath(), tokenizerPath(),
              tokenizerPath() + ".part"});
}

void MingPackFiles::removeUnfinished() const {
  removeEach({modelPath() + ".part", modelPath() + ".progress", sourcePath()});
}

}  // namespace tavro::ming
