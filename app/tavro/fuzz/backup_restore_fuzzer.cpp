// Backup archives from outside, restored into a staging folder: any bytes
// give staged project folders or a refusal, never a crash, and nothing is
// written anywhere but in new folders directly inside the staging folder.
// A refused or failed restore leaves the staging folder empty.
#include "../src/data/backup_archive.hpp"

#include <tavro/data/backup_service.hpp>
#include <tavro_format/errors.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace tavro::data;

// A folder of this process's own, holding the archive and the staging folder.
const fs::path& scratch() {
  static const fs::path folder = [] {
    fs::path made = fs::temp_directory_path() / ("tavro-restore-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(made);
    fs::create_directories(made / "staging");
    return made;
  }();
  return folder;
}

// Every path under folder is a folder or a regular file, never a link out.
bool onlyFilesAndFolders(const fs::path& folder) {
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const fs::file_status status = entry.symlink_status();
    if (!fs::is_regular_file(status) && !fs::is_directory(status)) return false;
  }
  return true;
}

std::size_t entriesIn(const fs::path& folder) {
  std::size_t count = 0;
  for (auto it = fs::directory_iterator(folder); it != fs::directory_iterator(); ++it) ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path archive = scratch() / "backup.zip";
  const fs::path staging = scratch() / "staging";
  std::ofstream(archive, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Small bounds keep a run's disk and memory in check; the free space is
  // given, so no run asks the disk.
  const backup_archive::Bounds bounds{.totalBytes = 16u << 20, .entries = 2000, .freeBytes = 16u << 20};
  bool restored = false;
  try {
    const backup_archive::Extraction extraction =
        backup_archive::extract(archive.string(), "backup.zip", staging.string(), bounds, {}, {});
    restored = true;
    for (const backup_archive::ExtractedProject& project : extraction.projects) {
      if (fs::path(project.folder).parent_path() != staging || !fs::is_directory(project.folder)) std::abort();
    }
    if (entriesIn(staging) != extraction.projects.size() || !onlyFilesAndFolders(staging)) std::abort();
  } catch (const BackupException&) {
  } catch (const tavro::format::FormatException&) {
    // A name the staging folder's safe writes refuse.
  }
  if (!restored && entriesIn(staging) != 0) std::abort();
  // Nothing beside the archive and the staging folder.
  if (entriesIn(scratch()) != 2) std::abort();
  for (const auto& entry : fs::directory_iterator(staging)) fs::remove_all(entry.path());
  return 0;
}
