/*
 * Lists, stats and reads the files of a project package on disk and answers lookups in it without
 * regard to letter case. LocalScrivStorage copies its root into jobs for onWorkerIfAny, so the
 * jobs do not use the object itself; reads and stats go through locate, which refuses paths that
 * lead outside the package. readDocumentFile and readBoundedFile put a size bound on any
 * ScrivStorage, the first by throwing and the second by returning nothing. PackageIndex::build
 * lists a storage once, and the index then works from that list alone, so later changes on disk do
 * not show in it.
 */
#include "tavro_scriv/storage.hpp"

#include "casing.hpp"
#include "tavro_rtf/utf.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <limits>
#include <numeric>
#include <set>

namespace tavro::scriv {
namespace {

namespace fs = std::filesystem;

// Compares whole path components, so /a/bc is not inside /a/b though the text begins alike; a path
// is inside itself. Both paths must be canonical, because links and ".." are not resolved here.
bool isInside(const fs::path& candidate, const fs::path& root) {
  const auto [rootEnd, candidateAt] = std::mismatch(root.begin(), root.end(), candidate.begin(), candidate.end());
  return rootEnd == root.end();
}

std::chrono::system_clock::time_point toSystemTime(fs::file_time_type time) {
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(time));
}

}  // namespace

// Sorts in UTF-16 order, which differs from the byte order of UTF-8: U+1F600 begins with the unit
// D83D and so comes before U+FF01, while its first UTF-8 byte F0 would come after EF. The keys are
// made once per path, not at each comparison.
void sortByCodeUnits(std::vector<std::string>& paths) {
  std::vector<std::pair<std::u16string, std::string>> keyed;
  keyed.reserve(paths.size());
  for (std::string& path : paths) keyed.emplace_back(rtf::fromUtf8(path), std::move(path));
  std::sort(keyed.begin(), keyed.end());
  paths.clear();
  for (auto& [key, path] : keyed) paths.push_back(std::move(path));
}

namespace {

struct Listing {
  std::vector<std::string> paths;
  std::vector<std::string> skippedLinks;
};

Listing listPackage(const fs::path& root) {
  Listing listing;
  std::error_code missing;
  // A missing folder gives an empty listing; the error code overload keeps it from throwing.
  if (!fs::is_directory(root, missing)) return listing;
  const fs::path realRoot = fs::canonical(root);
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::directory_entry& entry = *it;
    const std::string relative = entry.path().lexically_relative(root).generic_string();
    if (isMacCopyLeftover(relative)) {
      it.disable_recursion_pending();
      continue;
    }
    if (entry.is_symlink()) {
      std::error_code broken;
      const fs::path target = fs::canonical(entry.path(), broken);
      // A dangling link or one that leaves the package is reported, not listed. The target is
      // compared with the canonical root, since the root may itself be reached through a link.
      if (broken || !isInside(target, realRoot)) {
        listing.skippedLinks.push_back(relative);
        continue;
      }
    }
    // Follows links, so a link to a file inside the package is listed under the link's own path.
    if (entry.is_regular_file()) listing.paths.push_back(relative);
  }
  sortByCodeUnits(listing.paths);
  sortByCodeUnits(listing.skippedLinks);
  return listing;
}

// The file on disk for a package path, when the path is well formed and its
// real location lies inside the package.
std::optional<fs::path> locate(const fs::path& root, const std::string& path) {
  fs::path full = root;
  if (!path.empty()) {
    std::size_t start = 0;
    // The test is <= so that a trailing slash still yields its empty last part: "a/" gives "a" and
    // then "", which is refused. A leading slash is refused the same way.
    while (start <= path.size()) {
      const std::size_t slash = std::min(path.find('/', start), path.size());
      const std::string part = path.substr(start, slash - start);
      if (part.empty() || part == "." || part == "..") return std::nullopt;
      full /= part;
      start = slash + 1;
    }
  }
  std::error_code error;
  // Resolves links and fails for a missing file, so a file that does not exist and one outside the
  // package both give nothing.
  const fs::path real = fs::canonical(full, error);
  if (error) return std::nullopt;
  const fs::path realRoot = fs::canonical(root, error);
  if (error || !isInside(real, realRoot)) return std::nullopt;
  return full;
}

std::optional<ScrivFileStat> statFile(const fs::path& root, const std::string& path) {
  const auto full = locate(root, path);
  std::error_code error;
  if (!full || !fs::is_regular_file(*full, error)) return std::nullopt;
  const auto size = fs::file_size(*full, error);
  if (error) return std::nullopt;
  const auto modified = fs::last_write_time(*full, error);
  if (error) return std::nullopt;
  return ScrivFileStat{static_cast<std::int64_t>(size), toSystemTime(modified)};
}

// The file's bytes, at most limit + 1 of them when there is a limit.
std::optional<Bytes> readFile(const fs::path& root, const std::string& path, std::optional<std::int64_t> limit) {
  const auto full = locate(root, path);
  std::error_code error;
  if (!full || !fs::is_regular_file(*full, error)) return std::nullopt;
  std::ifstream in(*full, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read \"" + path + "\" in the Scrivener project.");
  // In chunks, with or without a limit: a character at a time is several
  // times slower, and many times slower in a sanitizer build.
  Bytes bytes;
  std::array<char, 64 * 1024> chunk;
  // One byte more than allowed shows the caller that the file is too large. With a limit of
  // 100000, most is 100001, read as 65536 and then 34465 bytes; a negative limit counts as 0.
  const std::size_t most =
      limit ? static_cast<std::size_t>(std::max<std::int64_t>(*limit, 0)) + 1 : std::numeric_limits<std::size_t>::max();
  while (bytes.size() < most && in) {
    in.read(chunk.data(), static_cast<std::streamsize>(std::min(chunk.size(), most - bytes.size())));
    bytes.insert(bytes.end(), chunk.data(), chunk.data() + in.gcount());
  }
  // Reaching the end sets the fail and eof bits but not bad, so a normal end is no error.
  if (in.bad()) throw std::runtime_error("Cannot read \"" + path + "\" in the Scrivener project.");
  return bytes;
}

}  // namespace

// This default ignores the limit and reads the whole file, so callers must still check the size of
// what they get.
platform::Task<std::optional<Bytes>> ScrivStorage::readAtMost(std::string path, std::int64_t) {
  auto reading = read(std::move(path));
  co_return co_await reading;
}

platform::Task<std::vector<std::string>> LocalScrivStorage::list() {
  auto listing = onWorkerIfAny(worker_, [root = root_] { return listPackage(root); });
  Listing listed = co_await listing;
  skippedLinks_ = std::move(listed.skippedLinks);
  co_return std::move(listed.paths);
}

platform::Task<std::optional<ScrivFileStat>> LocalScrivStorage::stat(std::string path) {
  auto statting = onWorkerIfAny(worker_, [root = root_, path = std::move(path)] { return statFile(root, path); });
  co_return co_await statting;
}

platform::Task<std::optional<Bytes>> LocalScrivStorage::read(std::string path) {
  auto reading =
      onWorkerIfAny(worker_, [root = root_, path = std::move(path)] { return readFile(root, path, std::nullopt); });
  co_return co_await reading;
}

platform::Task<std::optional<Bytes>> LocalScrivStorage::readAtMost(std::string path, std::int64_t limit) {
  auto reading =
      onWorkerIfAny(worker_, [root = root_, path = std::move(path), limit] { return readFile(root, path, limit); });
  co_return co_await reading;
}

namespace {

[[noreturn]] void refuseLargeDocument(const std::string& path) {
  throw std::runtime_error("The document file \"" + path + "\" in the Scrivener project is larger than " +
                           std::to_string(kMaxDocumentFileBytes >> 20) +
                           " MB, more than Tavro reads for one document.");
}

}  // namespace

// The size is checked before reading, and the read itself stops one byte
// past the bound, for a file that grows in between.
platform::Task<std::optional<Bytes>> readDocumentFile(ScrivStorage& storage, std::string path) {
  auto statting = storage.stat(path);
  const std::optional<ScrivFileStat> stat = co_await statting;
  if (stat && stat->size > kMaxDocumentFileBytes) refuseLargeDocument(path);
  auto reading = storage.readAtMost(path, kMaxDocumentFileBytes);
  std::optional<Bytes> bytes = co_await reading;
  // Also catches a storage whose readAtMost ignores the limit.
  if (bytes && static_cast<std::int64_t>(bytes->size()) > kMaxDocumentFileBytes) refuseLargeDocument(path);
  co_return bytes;
}

platform::Task<std::optional<Bytes>> readBoundedFile(ScrivStorage& storage, std::string path, std::int64_t bound) {
  auto reading = storage.readAtMost(std::move(path), bound);
  std::optional<Bytes> bytes = co_await reading;
  // Too large looks the same to the caller as missing; a file of exactly bound bytes is still
  // returned.
  if (bytes && static_cast<std::int64_t>(bytes->size()) > bound) co_return std::nullopt;
  co_return bytes;
}

platform::Task<PackageIndex> PackageIndex::build(ScrivStorage& storage) {
  auto listing = storage.list();
  std::vector<std::string> paths = co_await listing;
  auto indexing =
      onWorkerIfAny(storage.worker(), [paths = std::move(paths)]() mutable { return PackageIndex(std::move(paths)); });
  co_return co_await indexing;
}

// What a Mac leaves behind when it copies a package to a drive that cannot
// keep its file metadata: a "._" twin of every file, folder settings and, in
// archives, a folder of such twins. None of it belongs to the project.
bool isMacCopyLeftover(std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, slash - start);
    if (part.starts_with("._") || part == ".DS_Store" || part == "__MACOSX") return true;
    start = slash + 1;
  }
  return false;
}

// The members run in parallel: lowered_[i] belongs to paths_[i], and byLowered_ and loweredOrder_
// hold such indexes. Leftovers are therefore erased before any index is taken.
PackageIndex::PackageIndex(std::vector<std::string> paths) : paths_(std::move(paths)) {
  std::erase_if(paths_, [](const std::string& path) { return isMacCopyLeftover(path); });
  lowered_.reserve(paths_.size());
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    lowered_.push_back(lowerCase(paths_[i]));
    // The first of two paths that differ only in case wins, since try_emplace leaves an existing
    // entry alone.
    byLowered_.try_emplace(lowered_.back(), i);
  }
  loweredOrder_.resize(paths_.size());
  std::iota(loweredOrder_.begin(), loweredOrder_.end(), std::size_t{0});
  std::ranges::sort(loweredOrder_, [this](std::size_t a, std::size_t b) { return lowered_[a] < lowered_[b]; });
}

std::optional<std::string> PackageIndex::resolve(std::string_view path) const {
  const auto it = byLowered_.find(lowerCase(path));
  if (it == byLowered_.end()) return std::nullopt;
  return paths_[it->second];
}

// The added slash keeps "Data" from matching "Database/a.rtf".
std::vector<std::string> PackageIndex::filesUnder(std::string_view folder) const {
  return filesStartingWith(std::string(folder) + "/");
}

std::vector<std::string> PackageIndex::filesStartingWith(std::string_view prefix) const {
  const std::string lowered = lowerCase(prefix);
  // Paths with a common prefix are neighbours in lowered order, so the search finds the first and
  // the loop ends at the first that no longer matches.
  auto it = std::ranges::lower_bound(loweredOrder_, lowered, std::less<>(),
                                     [this](std::size_t i) -> const std::string& { return lowered_[i]; });
  std::vector<std::size_t> found;
  for (; it != loweredOrder_.end() && lowered_[*it].starts_with(lowered); ++it) found.push_back(*it);
  // Back to the order of the original list, which the lowered order had changed.
  std::ranges::sort(found);
  std::vector<std::string> out;
  out.reserve(found.size());
  for (const std::size_t i : found) out.push_back(paths_[i]);
  return out;
}

// Finds folders only through the files in them, so an empty folder does not appear. For "Files"
// the path "Files/Data/a.rtf" has its next slash at 10, which gives "Files/Data": the path from
// the package root, not the last name alone.
std::vector<std::string> PackageIndex::directChildDirs(std::string_view folder) const {
  const std::string prefix = folder.empty() ? std::string() : lowerCase(folder) + "/";
  std::set<std::string> seen;
  std::vector<std::string> out;
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    if (!lowered_[i].starts_with(prefix)) continue;
    // Lower-casing may change byte lengths, so the prefix is measured on the
    // lowered path and the segment cut from it; the spelling is then taken
    // from the stored path when both have the same length.
    const std::size_t slash = lowered_[i].find('/', prefix.size());
    if (slash == std::string::npos || slash == prefix.size()) continue;
    const std::string loweredDir = lowered_[i].substr(0, slash);
    // Folders spelled in different case count as one, and the first spelling met is kept.
    if (!seen.insert(loweredDir).second) continue;
    const bool sameLength = lowered_[i].size() == paths_[i].size();
    out.push_back(sameLength ? paths_[i].substr(0, slash) : loweredDir);
  }
  sortByCodeUnits(out);
  return out;
}

}  // namespace tavro::scriv
