// A backup archive of any bytes through the restore's extraction, under
// small bounds: it is refused as unreadable (or as needing more room than
// there is) before anything is written, or every project it holds comes out
// as plain files inside its own staging folder, and nothing lands elsewhere.
#include "data/backup_archive.hpp"

#include <tavro/data/backup_service.hpp>

#include <tavro_platform/testing/temp_folder.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void require(bool condition) {
  if (!condition) std::abort();
}

// Removed with what the last input left when the fuzzer ends.
const fs::path& scratch() {
  static const tavro::platform::testing::TempFolder folder;
  return folder.path();
}

// Every entry below folder is a plain file or a folder, none a link.
void requirePlainTree(const fs::path& folder) {
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    require(!entry.is_symlink() && (entry.is_regular_file() || entry.is_directory()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavro::data;
  const fs::path archive = scratch() / "backup.zip";
  const fs::path staging = scratch() / "staging";
  fs::remove_all(staging);
  fs::create_directories(staging);
  std::ofstream(archive, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
  backup_archive::Bounds bounds;
  bounds.totalBytes = std::uint64_t{16} << 20;
  bounds.entries = 2000;
  bounds.freeBytes = std::uint64_t{32} << 20;
  try {
    const backup_archive::Extraction extraction =
        backup_archive::extract(archive.string(), "fuzz.zip", staging.string(), bounds, {}, {});
    for (const backup_archive::ExtractedProject& project : extraction.projects) {
      require(fs::path(project.folder).parent_path() == staging);
      requirePlainTree(project.folder);
    }
  } catch (const BackupException&) {
    require(fs::is_empty(staging));
  }
  for (const auto& entry : fs::directory_iterator(scratch())) require(entry.path() == archive || entry.path() == staging);
  return 0;
}
