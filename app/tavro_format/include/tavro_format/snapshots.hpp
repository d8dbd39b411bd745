#pragma once

#include "tavro_format/storage_backend.hpp"
#include "tavro_format/utc_time.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Snapshots: the content of every tracked file at one moment. A file past
// maxProjectFileBytes is no project file: snapshots neither hash it whole
// into memory nor store it, and a restore leaves it where it is. Contents live
// once in a content-addressed store (".tavro/objects/<sha256>"); a snapshot
// is a manifest (".tavro/snapshots/<id>.json") of path to hash.
//
// A snapshot holds every tracked file or none: a restore removes the
// tracked files its snapshot lacks, so leaving one out would lose it. What
// one snapshot may copy into the store is bounded instead
// (kMostSnapshotAddedBytes): past it the snapshot is refused, with a
// message that says which files to move, and nothing is written.
namespace tavro::format {

inline constexpr std::uint64_t kMostSnapshotAddedBytes = std::uint64_t{1} << 30;

enum class SnapshotReason {
  session,
  structure,
  move,
  trash,
  emptyTrash,
  changeset,
  restore,
  import_,
  externalChange,
  manual
};

// The stored name ("session", ..., "import_", ...).
std::string_view snapshotReasonWire(SnapshotReason reason);
// Unknown names give manual.
SnapshotReason snapshotReasonFromWire(std::string_view wire);
// "Session", ..., "External change", "Manual".
std::string_view snapshotReasonLabel(SnapshotReason reason);

// Path to content hash, in path order.
using FileHashes = std::map<std::string, std::string>;

struct SnapshotManifest {
  std::string id;
  std::optional<std::string> parent;
  UtcTime createdAt{};
  SnapshotReason reason = SnapshotReason::manual;
  std::optional<std::string> note;
  FileHashes files;

  static SnapshotManifest fromJson(const nlohmann::json& json);
  nlohmann::json toJson() const;
  // Equal JSON forms.
  bool operator==(const SnapshotManifest& other) const;
};

// Base 36 microseconds, 12 characters, "-", 4 hex digits.
std::string snapshotIdFor(UtcTime createdAt);

class ObjectStore {
 public:
  explicit ObjectStore(StorageBackend& backend) : backend_(backend) {}
  // Stores bytes under their hash unless present; returns the hash. stored
  // holds the hashes of every object present (from a listing): a hash in it
  // is not stored again, a new one joins it.
  Task<std::string> put(Bytes bytes, std::set<std::string>& stored);
  // The hash of an object's path in the folder, or none for other paths.
  static std::optional<std::string> hashOf(std::string_view path);
  Task<std::optional<Bytes>> get(std::string hash);
  Task<std::set<std::string>> all();

 private:
  StorageBackend& backend_;
};

class SnapshotStore {
 public:
  using WallClock = std::function<UtcTime()>;
  explicit SnapshotStore(StorageBackend& backend, WallClock clock = utcNow,
                         std::uint64_t mostAddedBytes = kMostSnapshotAddedBytes);

  // Fails with StateException, writing nothing, when the content the store
  // lacks comes to more than the bound.
  Task<SnapshotManifest> create(SnapshotReason reason, std::optional<std::string> note = std::nullopt);
  // Newest first.
  Task<std::vector<SnapshotManifest>> list();
  Task<std::optional<SnapshotManifest>> get(std::string id);
  // Restores the given paths (every path of the snapshot and every tracked
  // one when none are given) after taking a "restore" snapshot, which it
  // returns.
  Task<SnapshotManifest> restore(std::string id, std::optional<std::set<std::string>> paths = std::nullopt);
  // Every tracked file's hash.
  Task<FileHashes> currentHashes();
  // The hashes the whole-folder form gives the given paths, hashing no
  // others; a path with no tracked file is absent.
  Task<FileHashes> currentHashes(std::vector<std::string> paths);
  Task<std::int64_t> storageBytes();
  Task<std::optional<Bytes>> fileAt(SnapshotManifest manifest, std::string path);
  Task<std::vector<std::string>> trackedFiles();

  // Paths whose hashes differ, a path in only one map included; the first
  // map's paths first, then the second's others.
  static std::vector<std::string> changedPaths(const FileHashes& first, const FileHashes& second);
  // Everything but ".tavro/", "audio/" and temporary files.
  static bool isTracked(std::string_view path);

  ObjectStore& objects() { return objects_; }

 private:
  // The newest manifest, found by the largest id without reading the others.
  Task<std::optional<SnapshotManifest>> newest();
  // The bytes of a tracked file, which must still exist.
  Task<Bytes> readTracked(std::string path);
  // The hash of each file of paths, which must still exist, leaving out
  // those past maxProjectFileBytes, which snapshots leave alone; with sizes,
  // the size of each file hashed goes there.
  Task<FileHashes> hashesOf(std::vector<std::string> paths, std::map<std::string, std::uint64_t>* sizes = nullptr);
  // Stores a tracked file's content as an object unless stored holds its
  // hash; returns the hash of what it read.
  Task<std::string> storeContent(std::string path, std::set<std::string>& stored);

  StorageBackend& backend_;
  ObjectStore objects_;
  WallClock clock_;
  std::uint64_t mostAddedBytes_;
};

}  // namespace tavro::format
