#include "tavro_scriv_import/zip_storage.hpp"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>
#include <vector>

namespace tavro::scriv {

struct ZipScrivStorage::Archive {
  Bytes bytes;  // libzip reads from these in place
  zip_t* zip = nullptr;
  std::string zipName;

  ~Archive() {
    if (zip) zip_discard(zip);
  }
};

namespace {

std::string unreadable(const std::string& zipName) { return zipName + " isn’t a zip file Tavro can read."; }
std::string tooLarge(const std::string& zipName) { return zipName + " is too large for Tavro to import safely."; }

std::vector<std::string> segmentsOf(const std::string& name) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = name.find('/', start);
    segments.push_back(name.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) return segments;
    start = slash + 1;
  }
}

// Names the reader must never see: ones that would leave the package, and
// the Mac's resource forks and folder-view files.
bool isHidden(const std::string& name) {
  if (name.starts_with('/')) return true;
  const std::vector<std::string> segments = segmentsOf(name);
  if (std::ranges::find(segments, "..") != segments.end()) return true;
  return segments.front() == "__MACOSX" || segments.back() == ".DS_Store";
}

std::string asciiLowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string withoutZipEnding(const std::string& zipName) {
  if (zipName.size() >= 4 && asciiLowered(zipName.substr(zipName.size() - 4)) == ".zip") {
    return zipName.substr(0, zipName.size() - 4);
  }
  return zipName;
}

std::shared_ptr<ZipScrivStorage::Archive> openArchive(Bytes zipBytes, const std::string& zipName) {
  // An empty buffer would pass as an empty archive; no file picked as a zip is.
  if (zipBytes.empty()) throw ScrivZipException(unreadable(zipName));
  auto archive = std::make_shared<ZipScrivStorage::Archive>();
  archive->bytes = std::move(zipBytes);
  archive->zipName = zipName;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(archive->bytes.data(), archive->bytes.size(), 0, &error);
  if (source) archive->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  zip_error_fini(&error);
  if (!archive->zip) {
    if (source) zip_source_free(source);
    throw ScrivZipException(unreadable(zipName));
  }
  return archive;
}

// The archive's directory, read and checked whole: what the storage serves.
struct ZipDirectory {
  std::shared_ptr<ZipScrivStorage::Archive> archive;
  std::string packageName;
  std::map<std::string, ZipScrivStorage::Entry> files;
  std::vector<std::string> listing;  // the files' paths in the order list() gives
};

ZipDirectory readZipDirectory(Bytes zipBytes, const std::string& zipName, const ZipImportLimits& limits) {
  std::shared_ptr<ZipScrivStorage::Archive> archive = openArchive(std::move(zipBytes), zipName);
  const zip_int64_t count = zip_get_num_entries(archive->zip, 0);
  if (count < 0) throw ScrivZipException(unreadable(zipName));
  if (static_cast<std::uint64_t>(count) > limits.maxEntries) throw ScrivZipException(tooLarge(zipName));

  std::map<std::string, ZipScrivStorage::Entry> kept;
  std::uint64_t declaredTotal = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive->zip, i, 0, &stat) < 0 || !(stat.valid & ZIP_STAT_NAME)) {
      throw ScrivZipException(unreadable(zipName));
    }
    // Every entry counts against the limit, kept or not: all of them could be
    // inflated by a reader that trusts their names.
    const std::uint64_t size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    if (size > limits.maxInflatedTotal - std::min(declaredTotal, limits.maxInflatedTotal)) {
      throw ScrivZipException(tooLarge(zipName));
    }
    declaredTotal += size;
    std::string name = stat.name;
    if (name.ends_with('/')) continue;  // a folder entry
    std::ranges::replace(name, '\\', '/');
    if (isHidden(name)) continue;
    ZipScrivStorage::Entry entry{i, ScrivFileStat{static_cast<std::int64_t>(size), {}}};
    if (stat.valid & ZIP_STAT_MTIME) entry.stat.modified = std::chrono::system_clock::from_time_t(stat.mtime);
    kept[name] = entry;
  }

  std::set<std::string> projectFolders;
  for (const auto& [name, entry] : kept) {
    if (!asciiLowered(name).ends_with(".scrivx")) continue;
    const std::size_t slash = name.rfind('/');
    projectFolders.insert(slash == std::string::npos ? "" : name.substr(0, slash));
  }
  if (projectFolders.empty()) {
    throw ScrivZipException(zipName +
                            " doesn’t hold a Scrivener project (no .scriv folder with a .scrivx file inside).");
  }
  if (projectFolders.size() > 1) {
    throw ScrivZipException(zipName + " holds " + std::to_string(projectFolders.size()) +
                            " Scrivener projects. Zip one project on its own and try again.");
  }
  const std::string folder = *projectFolders.begin();
  const std::string prefix = folder.empty() ? "" : folder + "/";
  std::map<std::string, ZipScrivStorage::Entry> files;
  for (auto& [name, entry] : kept) {
    if (name.starts_with(prefix)) files[name.substr(prefix.size())] = entry;
  }
  std::string packageName = folder.empty() ? withoutZipEnding(zipName) : segmentsOf(folder).back();
  std::vector<std::string> listing;
  listing.reserve(files.size());
  for (const auto& [path, entry] : files) listing.push_back(path);
  sortByCodeUnits(listing);
  return ZipDirectory{std::move(archive), std::move(packageName), std::move(files), std::move(listing)};
}

}  // namespace

platform::Task<std::shared_ptr<ZipScrivStorage>> ZipScrivStorage::open(Bytes zipBytes, std::string zipName,
                                                                       ZipImportLimits limits,
                                                                       std::shared_ptr<platform::Worker> worker) {
  auto reading = onWorkerIfAny(worker, [zipBytes = std::move(zipBytes), zipName, limits]() mutable {
    return readZipDirectory(std::move(zipBytes), zipName, limits);
  });
  ZipDirectory directory = co_await reading;
  co_return std::shared_ptr<ZipScrivStorage>(
      new ZipScrivStorage(std::move(directory.archive), std::move(directory.packageName), std::move(directory.files),
                          std::move(directory.listing), std::move(worker)));
}

ZipScrivStorage::ZipScrivStorage(std::shared_ptr<Archive> archive, std::string name, std::map<std::string, Entry> files,
                                 std::vector<std::string> listing, std::shared_ptr<platform::Worker> worker)
    : archive_(std::move(archive)),
      name_(std::move(name)),
      files_(std::move(files)),
      listing_(std::move(listing)),
      worker_(std::move(worker)) {}

ZipScrivStorage::~ZipScrivStorage() = default;

platform::Task<std::vector<std::string>> ZipScrivStorage::list() { co_return listing_; }

platform::Task<std::optional<ScrivFileStat>> ZipScrivStorage::stat(std::string path) {
  const auto found = files_.find(path);
  if (found == files_.end()) co_return std::nullopt;
  co_return found->second.stat;
}

namespace {

// The entry's bytes, inflated, no more than most + 1 of them; refused when
// it inflates past its declared size.
Bytes inflate(const ZipScrivStorage::Archive& archive, const ZipScrivStorage::Entry& entry,
              std::int64_t most = INT64_MAX - 1) {
  zip_file_t* file = zip_fopen_index(archive.zip, entry.index, 0);
  if (!file) throw ScrivZipException(unreadable(archive.zipName));
  // Room for one byte past the declared size tells an entry that inflates
  // beyond what the directory promised; reading stops there.
  Bytes bytes(static_cast<std::size_t>(std::min(entry.stat.size, std::max<std::int64_t>(most, 0))) + 1);
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const zip_int64_t n = zip_fread(file, bytes.data() + filled, bytes.size() - filled);
    if (n < 0) {
      zip_fclose(file);
      throw ScrivZipException(unreadable(archive.zipName));
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  zip_fclose(file);
  if (filled > static_cast<std::size_t>(entry.stat.size)) throw ScrivZipException(tooLarge(archive.zipName));
  bytes.resize(filled);
  return bytes;
}

}  // namespace

platform::Task<std::optional<Bytes>> ZipScrivStorage::read(std::string path) {
  const auto found = files_.find(path);
  if (found == files_.end()) co_return std::nullopt;
  auto inflating =
      onWorkerIfAny(worker_, [archive = archive_, entry = found->second] { return inflate(*archive, entry); });
  co_return co_await inflating;
}

platform::Task<std::optional<Bytes>> ZipScrivStorage::readAtMost(std::string path, std::int64_t limit) {
  const auto found = files_.find(path);
  if (found == files_.end()) co_return std::nullopt;
  auto inflating = onWorkerIfAny(
      worker_, [archive = archive_, entry = found->second, limit] { return inflate(*archive, entry, limit); });
  co_return co_await inflating;
}

}  // namespace tavro::scriv
