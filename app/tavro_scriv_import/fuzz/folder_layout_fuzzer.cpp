// A Scrivener package folder laid out by the input, opened and imported as
// the author's picked folder is: each "== <path>" line starts a file of the
// package and the lines after it are its content. Opening gives a report
// (and, without a blocker, the package); importing then makes a project in
// an empty folder and writes nothing into the package.
#include "tavro_platform/testing/loop.hpp"
#include "tavro_scriv/package.hpp"
#include "tavro_scriv/storage.hpp"
#include "tavro_scriv_import/fresh_folder_backend.hpp"
#include "tavro_scriv_import/importer.hpp"

#include <tavro_platform/testing/temp_folder.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using tavro::platform::testing::waitUntilDone;

void require(bool condition) {
  if (!condition) std::abort();
}

// Removed with what the last input left when the fuzzer ends.
const fs::path& scratch() {
  static const tavro::platform::testing::TempFolder folder;
  return folder.path();
}

// A path the package could hold: relative, with no empty, "." or ".." part.
bool isPackagePath(std::string_view path) {
  if (path.empty() || path.size() > 200 || path.front() == '/') return false;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string_view::npos) return false;
    start = end + 1;
  }
  return true;
}

// Writes the files the input names under root; gives how many.
int layOut(const fs::path& root, std::string_view input) {
  int files = 0;
  constexpr std::string_view marker = "== ";
  std::size_t at = input.starts_with(marker) ? 0 : input.find("\n== ");
  while (at != std::string_view::npos && files < 64) {
    const std::size_t nameStart = at + (input.substr(at).starts_with("\n") ? 1 : 0) + marker.size();
    const std::size_t nameEnd = std::min(input.find('\n', nameStart), input.size());
    const std::string_view path = input.substr(nameStart, nameEnd - nameStart);
    const std::size_t next = input.find("\n== ", nameEnd);
    const std::size_t contentStart = std::min(nameEnd + 1, input.size());
    const std::string_view content =
        input.substr(contentStart, (next == std::string_view::npos ? input.size() : next) - contentStart);
    at = next;
    if (!isPackagePath(path)) continue;
    const fs::path file = root / path;
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error || fs::is_directory(file, error)) continue;  // a file where a folder is, or the other way round
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(content.data(), static_cast<std::streamsize>(content.size()));
    ++files;
  }
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavro::scriv;
  const fs::path package = scratch() / "Novel.scriv";
  const fs::path destination = scratch() / "New project";
  fs::remove_all(package);
  fs::remove_all(destination);
  fs::create_directories(package);
  if (layOut(package, std::string_view(reinterpret_cast<const char*>(data), size)) == 0) return 0;
  const ScrivOpenResult opened =
      waitUntilDone(ScrivPackage::open(std::make_shared<LocalScrivStorage>(package), "Novel"));
  if (!opened.package) return 0;
  fs::create_directories(destination);
  ScrivImportRequest request{"Novel.scriv", package.string(), "Novel", opened.report, {}, {}};
  waitUntilDone(ScrivImporter::importPackage(opened.package, std::make_shared<FreshFolderBackend>(destination.string()),
                                             std::move(request)));
  require(fs::exists(destination / "project.json"));
  return 0;
}
