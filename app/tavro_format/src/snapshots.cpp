#include "tavro_format/snapshots.hpp"

#include "json_fields.hpp"
#include "tavro_format/deterministic_json.hpp"
#include "tavro_format/ids.hpp"
#include "tavro_format/paths.hpp"
#include "tavro_format/sha256.hpp"

#include <tavro_platform/async/in_order.hpp>

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>

namespace tavro::format {
namespace {

using nlohmann::json;
namespace fields = json_fields;

// Arguments of a co_await are named values, never temporaries made in the
// expression: g++ 12 may destroy such temporaries twice.
const std::string objectsFolder = ".tavro/objects";
const std::string snapshotsFolder = ".tavro/snapshots";

struct ReasonInfo {
  std::string_view wire, label;
};

constexpr std::array<ReasonInfo, 10> reasons = {{
    {"session", "Session"},
    {"structure", "Structure"},
    {"move", "Move"},
    {"trash", "Trash"},
    {"emptyTrash", "Empty trash"},
    {"changeset", "Changeset"},
    {"restore", "Restore"},
    {"import_", "Import"},
    {"externalChange", "External change"},
    {"manual", "Manual"},
}};

bool isHash(std::string_view text) {
  return text.size() == 64 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string objectPath(const std::string& hash) { return objectsFolder + "/" + hash; }

std::string manifestPath(const std::string& id) { return snapshotsFolder + "/" + id + ".json"; }

// Reads of tracked files queued on the backend at once: enough that its
// thread never waits for the main loop, few enough that a folder of large
// research files is never held in memory whole.
constexpr std::size_t filesInFlight = 8;
// Files larger than this are read one at a time, so that storing holds at
// most filesInFlight small files, or one large one, in memory at once.
constexpr std::uint64_t largeFileBytes = 16u << 20;

// Parsed where the backend keeps long work off the main loop: a manifest in
// a shared folder may be of any size.
Task<SnapshotManifest> parseManifest(StorageBackend& backend, Bytes bytes, std::string path) {
  Task<SnapshotManifest> parsing = computed(backend, [bytes = std::move(bytes), path = std::move(path)] {
    return SnapshotManifest::fromJson(parseJsonObject(stringOf(bytes), path));
  });
  co_return co_await parsing;
}

}  // namespace

std::string_view snapshotReasonWire(SnapshotReason reason) { return reasons[static_cast<std::size_t>(reason)].wire; }

std::string_view snapshotReasonLabel(SnapshotReason reason) { return reasons[static_cast<std::size_t>(reason)].label; }

SnapshotReason snapshotReasonFromWire(std::string_view wire) {
  for (std::size_t i = 0; i < reasons.size(); ++i) {
    if (reasons[i].wire == wire) return static_cast<SnapshotReason>(i);
  }
  return SnapshotReason::manual;
}

// A manifest names the files a restore will write, so every path must be
// a tracked path inside the project and every hash a SHA-256.
SnapshotManifest SnapshotManifest::fromJson(const json& object) {
  fields::requireObject(object, "a snapshot manifest");
  SnapshotManifest manifest;
  manifest.id = fields::requiredString(object, "id");
  manifest.parent = fields::optionalString(object, "parent");
  manifest.createdAt = parseUtcTime(fields::requiredString(object, "createdAt"));
  manifest.reason = snapshotReasonFromWire(fields::requiredString(object, "reason"));
  manifest.note = fields::optionalString(object, "note");
  const json* files = fields::find(object, "files");
  if (!files) throw FormatException("\"files\" is missing.");
  fields::requireObject(*files, "files");
  for (const auto& [path, hash] : files->items()) {
    if (!hash.is_string() || !isHash(hash.get_ref<const std::string&>())) {
      throw FormatException("The snapshot " + quotedPart(manifest.id) + " holds a hash that is not SHA-256.");
    }
    if (!isSafeRelativePath(path) || !SnapshotStore::isTracked(path)) {
      throw FormatException("The snapshot " + manifest.id + " names a path outside the project's files.");
    }
    manifest.files[path] = hash.get<std::string>();
  }
  return manifest;
}

json SnapshotManifest::toJson() const {
  json object = {
      {"id", id},
      {"parent", parent ? json(*parent) : json(nullptr)},
      {"createdAt", formatUtcTime(createdAt)},
      {"reason", snapshotReasonWire(reason)},
      {"files", files},
  };
  if (note) object["note"] = *note;
  return object;
}

bool SnapshotManifest::operator==(const SnapshotManifest& other) const { return toJson() == other.toJson(); }

std::string snapshotIdFor(UtcTime createdAt) {
  static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  auto micros = static_cast<unsigned long long>(createdAt.time_since_epoch().count());
  std::string base36;
  do {
    base36.insert(base36.begin(), digits[micros % 36]);
    micros /= 36;
  } while (micros > 0);
  if (base36.size() < 12) base36.insert(0, 12 - base36.size(), '0');
  return base36 + "-" + newId(4);
}

namespace {

// The bytes come back with their hash, worked out off the main loop.
Task<std::pair<Bytes, std::string>> hashed(StorageBackend& backend, Bytes bytes) {
  Task<std::pair<Bytes, std::string>> hashing = computed(backend, [bytes = std::move(bytes)]() mutable {
    std::string hash = sha256Hex(bytes);
    return std::pair(std::move(bytes), std::move(hash));
  });
  co_return co_await hashing;
}

std::string snapshotMegabytes(std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB"; }

// The largest few files are named: they are the ones to move. A file within
// an even share of the bound is no cause (project.json, a scene), so only
// larger ones are named; at least one always is, the bound being passed.
std::string tooMuchToAdd(std::uint64_t added, std::uint64_t most,
                         std::vector<std::pair<std::uint64_t, std::string>> files) {
  const std::uint64_t share = most / std::max<std::size_t>(files.size(), 1);
  std::erase_if(files, [share](const auto& file) { return file.first <= share; });
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::string named;
  const std::size_t shown = std::min<std::size_t>(files.size(), 3);
  for (std::size_t i = 0; i < shown; ++i) named += (i == 0 ? "" : i + 1 == shown ? " and " : ", ") + files[i].second;
  if (files.size() > shown) named += " and " + std::to_string(files.size() - shown) + " more";
  return "Tavro could not take a snapshot of this project: it would copy " + snapshotMegabytes(added) +
         " of files not kept before, more than the " + snapshotMegabytes(most) +
         " one snapshot may add. Move large files such as " + named +
         " out of the project folder, or into its audio folder, and try again.";
}

}  // namespace

Task<std::string> ObjectStore::put(Bytes bytes, std::set<std::string>& stored) {
  Task<std::pair<Bytes, std::string>> hashing = hashed(backend_, std::move(bytes));
  std::pair<Bytes, std::string> content = co_await hashing;
  if (stored.insert(content.second).second) {
    std::string path = objectPath(content.second);
    co_await backend_.write(path, std::move(content.first));
  }
  co_return content.second;
}

std::optional<std::string> ObjectStore::hashOf(std::string_view path) {
  const std::size_t start = objectsFolder.size() + 1;
  if (path.size() <= start || !path.starts_with(objectsFolder) || path[start - 1] != '/') return std::nullopt;
  if (!isHash(path.substr(start))) return std::nullopt;
  return std::string(path.substr(start));
}

Task<std::optional<Bytes>> ObjectStore::get(std::string hash) {
  if (!isHash(hash)) co_return std::nullopt;
  std::string path = objectPath(hash);
  std::optional<Bytes> bytes = co_await backend_.read(path);
  co_return bytes;
}

Task<std::set<std::string>> ObjectStore::all() {
  std::set<std::string> hashes;
  auto objectPaths = co_await backend_.list(objectsFolder);
  for (const std::string& path : objectPaths) {
    hashes.insert(path.substr(objectsFolder.size() + 1));
  }
  co_return hashes;
}

SnapshotStore::SnapshotStore(StorageBackend& backend, WallClock clock, std::uint64_t mostAddedBytes)
    : backend_(backend), objects_(backend), clock_(std::move(clock)), mostAddedBytes_(mostAddedBytes) {}

bool SnapshotStore::isTracked(std::string_view path) {
  return !path.starts_with(".tavro/") && !path.starts_with("audio/") && !path.ends_with(".tavro-tmp");
}

Task<std::vector<std::string>> SnapshotStore::trackedFiles() {
  std::vector<std::string> tracked;
  auto listed = co_await backend_.list();
  for (std::string& path : listed) {
    if (isTracked(path)) tracked.push_back(std::move(path));
  }
  co_return tracked;
}

Task<Bytes> SnapshotStore::readTracked(std::string path) {
  std::optional<Bytes> bytes = co_await backend_.read(path);
  if (!bytes) throw StateException("The file " + path + " vanished while it was being read.");
  co_return std::move(*bytes);
}

// Every path is hashed by the backend in a few requests; a file past
// maxProjectFileBytes has no hash and is left out.
Task<FileHashes> SnapshotStore::hashesOf(std::vector<std::string> paths, std::map<std::string, std::uint64_t>* sizes) {
  Task<std::vector<std::optional<FileDigest>>> hashing = backend_.digests(paths);
  std::vector<std::optional<FileDigest>> digests = co_await hashing;
  FileHashes hashes;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (!digests[i]) throw StateException("The file " + paths[i] + " vanished while it was being read.");
    if (digests[i]->size > maxProjectFileBytes) continue;
    hashes[paths[i]] = std::move(digests[i]->sha256);
    if (sizes) (*sizes)[paths[i]] = digests[i]->size;
  }
  co_return hashes;
}

// The object's hash is that of the bytes read, so a file changed since its
// hash was taken is still stored under its true hash.
Task<std::string> SnapshotStore::storeContent(std::string path, std::set<std::string>& stored) {
  Task<Bytes> reading = readTracked(std::move(path));
  Bytes bytes = co_await reading;
  Task<std::string> storing = objects_.put(std::move(bytes), stored);
  co_return co_await storing;
}

Task<FileHashes> SnapshotStore::currentHashes() {
  std::vector<std::string> tracked = co_await trackedFiles();
  Task<FileHashes> hashing = hashesOf(std::move(tracked));
  co_return co_await hashing;
}

// Only the paths the listing shows are hashed, so each has the hash the
// whole-folder form gives it: none for a link or a pipe in a file's place.
Task<FileHashes> SnapshotStore::currentHashes(std::vector<std::string> paths) {
  const std::set<std::string> wanted(paths.begin(), paths.end());
  std::vector<std::string> tracked = co_await trackedFiles();
  std::erase_if(tracked, [&wanted](const std::string& path) { return !wanted.contains(path); });
  Task<FileHashes> hashing = hashesOf(std::move(tracked));
  co_return co_await hashing;
}

Task<std::optional<SnapshotManifest>> SnapshotStore::newest() {
  std::optional<std::string> newestPath;
  auto manifestPaths = co_await backend_.list(snapshotsFolder);
  for (std::string& path : manifestPaths) {
    if (path.ends_with(".json") && (!newestPath || *newestPath < path)) newestPath = std::move(path);
  }
  if (!newestPath) co_return std::nullopt;
  std::optional<Bytes> bytes = co_await backend_.read(*newestPath);
  if (!bytes) throw StateException("The snapshot " + *newestPath + " vanished while it was being read.");
  Task<SnapshotManifest> parsing = parseManifest(backend_, std::move(*bytes), *newestPath);
  co_return co_await parsing;
}

Task<SnapshotManifest> SnapshotStore::create(SnapshotReason reason, std::optional<std::string> note) {
  // One listing of the whole folder names both the tracked files and the
  // objects already stored, so no object needs a check of its own.
  std::vector<std::string> tracked;
  std::set<std::string> stored;
  auto listed = co_await backend_.list();
  for (std::string& path : listed) {
    if (isTracked(path)) {
      tracked.push_back(std::move(path));
    } else if (auto hash = ObjectStore::hashOf(path)) {
      stored.insert(std::move(*hash));
    }
  }
  // Only content the store lacks is read whole; the rest costs a streamed hash.
  std::map<std::string, std::uint64_t> sizes;
  Task<FileHashes> hashing = hashesOf(tracked, &sizes);
  FileHashes files = co_await hashing;
  std::vector<std::string> lackingSmall;
  std::vector<std::string> lackingLarge;
  std::set<std::string> adding;
  std::uint64_t addedBytes = 0;
  std::vector<std::pair<std::uint64_t, std::string>> largestAdded;
  for (const auto& [path, hash] : files) {
    if (stored.contains(hash)) continue;
    (sizes[path] > largeFileBytes ? lackingLarge : lackingSmall).push_back(path);
    if (adding.insert(hash).second) {
      addedBytes += sizes[path];
      largestAdded.emplace_back(sizes[path], path);
    }
  }
  if (addedBytes > mostAddedBytes_) throw StateException(tooMuchToAdd(addedBytes, mostAddedBytes_, largestAdded));
  const std::array<const std::vector<std::string>*, 2> groups{&lackingSmall, &lackingLarge};
  for (const std::vector<std::string>* lacking : groups) {
    Task<void> storing = platform::forEachInOrder(
        lacking->size(), lacking == &lackingSmall ? filesInFlight : 1,
        [this, lacking, &stored](std::size_t i) { return storeContent((*lacking)[i], stored); },
        [&files, lacking](std::size_t i, std::string hash) { files[(*lacking)[i]] = std::move(hash); });
    co_await storing;
  }
  std::optional<SnapshotManifest> previous = co_await newest();
  UtcTime createdAt = clock_();
  // Creation times strictly increase, so ids sort in creation order even
  // when the clock goes back.
  if (previous && createdAt <= previous->createdAt) createdAt = previous->createdAt + std::chrono::microseconds(1);
  SnapshotManifest manifest{.id = snapshotIdFor(createdAt),
                            .parent = previous ? std::optional(previous->id) : std::nullopt,
                            .createdAt = createdAt,
                            .reason = reason,
                            .note = std::move(note),
                            .files = std::move(files)};
  std::string path = manifestPath(manifest.id);
  Bytes bytes = bytesOf(encodeDeterministicJson(manifest.toJson()));
  co_await backend_.write(path, std::move(bytes));
  co_return manifest;
}

Task<std::vector<SnapshotManifest>> SnapshotStore::list() {
  std::vector<SnapshotManifest> manifests;
  auto manifestPaths = co_await backend_.list(snapshotsFolder);
  for (const std::string& path : manifestPaths) {
    if (!path.ends_with(".json")) continue;
    std::optional<Bytes> bytes = co_await backend_.read(path);
    if (!bytes) throw StateException("The snapshot " + path + " vanished while it was being read.");
    Task<SnapshotManifest> parsing = parseManifest(backend_, std::move(*bytes), path);
    manifests.push_back(co_await parsing);
  }
  std::sort(manifests.begin(), manifests.end(), [](const SnapshotManifest& a, const SnapshotManifest& b) {
    return a.createdAt != b.createdAt ? a.createdAt > b.createdAt : a.id > b.id;
  });
  co_return manifests;
}

Task<std::optional<SnapshotManifest>> SnapshotStore::get(std::string id) {
  std::string path = manifestPath(id);
  if (!isSafeRelativePath(path)) co_return std::nullopt;
  std::optional<Bytes> bytes = co_await backend_.read(path);
  if (!bytes) co_return std::nullopt;
  Task<SnapshotManifest> parsing = parseManifest(backend_, std::move(*bytes), path);
  co_return co_await parsing;
}

// Every object is read and checked against its hash, and every file staged
// beside its target, before anything is replaced or removed: a damaged
// store, a link on the way to a path or a full disk fails the restore and
// leaves the project's files as they were.
Task<SnapshotManifest> SnapshotStore::restore(std::string id, std::optional<std::set<std::string>> paths) {
  std::optional<SnapshotManifest> restored = co_await get(id);
  if (!restored) throw StateException("No snapshot " + id);
  if (paths) {
    for (const std::string& path : *paths) {
      if (!isSafeRelativePath(path) || !isTracked(path)) throw std::invalid_argument("Cannot restore " + path);
    }
  }

  std::map<std::string, Bytes> contents;
  for (const auto& [path, hash] : restored->files) {
    if (paths && !paths->contains(path)) continue;
    std::optional<Bytes> bytes = co_await objects_.get(hash);
    if (!bytes) throw StateException("Snapshot object missing for " + path);
    Task<std::pair<Bytes, std::string>> hashing = hashed(backend_, std::move(*bytes));
    std::pair<Bytes, std::string> content = co_await hashing;
    if (content.second != hash) throw StateException("Snapshot object missing for " + path);
    contents[path] = std::move(content.first);
  }

  std::vector<std::pair<std::string, std::string>> staged;  // staged file, target
  SnapshotManifest before;
  std::exception_ptr failure;
  try {
    for (auto& [path, bytes] : contents) {
      Task<std::string> staging = backend_.writeStaged(path, std::move(bytes));
      std::string stagedPath = co_await staging;
      staged.emplace_back(std::move(stagedPath), path);
    }
    std::optional<std::string> note =
        "Before restoring " + std::string(snapshotReasonLabel(restored->reason)) + " snapshot";
    Task<SnapshotManifest> taking = create(SnapshotReason::restore, std::move(note));
    before = co_await taking;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    for (const auto& [stagedPath, target] : staged) {
      try {
        Task<void> removing = backend_.remove(stagedPath);
        co_await removing;
      } catch (...) {
      }
    }
    std::rethrow_exception(failure);
  }

  for (const auto& [stagedPath, target] : staged) {
    Task<void> committing = backend_.commitStaged(stagedPath, target);
    co_await committing;
  }
  // The files the snapshot lacks go; a file snapshots leave alone is in
  // neither, so it stays, as does a link, a pipe or a folder in a file's
  // place, which is no file of the project's.
  std::vector<std::string> removed;
  if (paths) {
    for (const std::string& path : *paths) {
      if (!restored->files.contains(path)) removed.push_back(path);
    }
  } else {
    for (const auto& [path, hash] : before.files) {
      if (!restored->files.contains(path)) removed.push_back(path);
    }
  }
  for (const std::string& path : removed) {
    Task<bool> looking = backend_.exists(path);
    if (!co_await looking) continue;
    Task<void> removing = backend_.remove(path);
    co_await removing;
  }
  co_return before;
}

std::vector<std::string> SnapshotStore::changedPaths(const FileHashes& first, const FileHashes& second) {
  std::vector<std::string> changed;
  for (const auto& [path, hash] : first) {
    auto other = second.find(path);
    if (other == second.end() || other->second != hash) changed.push_back(path);
  }
  for (const auto& [path, hash] : second) {
    if (!first.contains(path)) changed.push_back(path);
  }
  return changed;
}

Task<std::int64_t> SnapshotStore::storageBytes() {
  std::int64_t total = 0;
  auto hashes = co_await objects_.all();
  for (const std::string& hash : hashes) {
    std::optional<Bytes> bytes = co_await objects_.get(hash);
    if (bytes) total += static_cast<std::int64_t>(bytes->size());
  }
  co_return total;
}

Task<std::optional<Bytes>> SnapshotStore::fileAt(SnapshotManifest manifest, std::string path) {
  auto hash = manifest.files.find(path);
  if (hash == manifest.files.end()) co_return std::nullopt;
  std::optional<Bytes> bytes = co_await objects_.get(hash->second);
  co_return bytes;
}

}  // namespace tavro::format
