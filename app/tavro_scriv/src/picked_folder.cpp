#include "tavro_scriv/picked_folder.hpp"

#include "tavro_scriv/storage.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace tavro::scriv {
namespace {

namespace fs = std::filesystem;

// The endings are ASCII, and so is the comparison.
bool hasEnding(const fs::path& path, std::string_view ending) {
  std::string name = path.filename().string();
  std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name.ends_with(ending);
}

// Whether the folder itself holds a .scrivx file; sub-folders are not looked into.
bool holdsBinderFile(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && hasEnding(entry.path(), ".scrivx")) return true;
  }
  return false;
}

std::vector<fs::path> scrivSubfolders(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_directory() && hasEnding(entry.path(), ".scriv")) found.push_back(entry.path());
  }
  return found;
}

fs::path packageFolderIn(fs::path picked) {
  picked = picked.lexically_normal();
  if (picked.has_parent_path() && picked.filename().empty()) picked = picked.parent_path();  // a trailing "/"
  std::error_code error;
  if (!fs::is_directory(picked, error)) throw ScrivPickException("Tavro can’t find that folder any more.");
  if (holdsBinderFile(picked)) return picked;
  const std::vector<fs::path> found = scrivSubfolders(picked);
  if (found.size() > 1) {
    throw ScrivPickException("This folder holds " + std::to_string(found.size()) +
                             " Scrivener projects. Choose the one to import.");
  }
  return found.size() == 1 ? found.front() : picked;
}

}  // namespace

platform::Task<fs::path> findPackageFolder(fs::path picked, std::shared_ptr<platform::Worker> worker) {
  auto looking = onWorkerIfAny(worker, [picked = std::move(picked)] { return packageFolderIn(picked); });
  co_return co_await looking;
}

}  // namespace tavro::scriv
