#pragma once

#include "tavro_platform/async/task.hpp"
#include "tavro_platform/async/worker.hpp"
#include "tavro_platform/text/paragraph_length.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

// A Scrivener package seen as a set of files with package-relative paths
// ("/"-separated, no leading "/", no "." or ".." parts, as spelled in the
// package). The reader never writes into a package.
namespace tavro::scriv {

using Bytes = std::vector<std::uint8_t>;

struct ScrivFileStat {
  std::int64_t size = 0;
  std::chrono::system_clock::time_point modified;
};

class ScrivStorage {
 public:
  virtual ~ScrivStorage() = default;
  // Every file, sorted by UTF-16 code units; empty when the package is missing.
  virtual platform::Task<std::vector<std::string>> list() = 0;
  // A regular file at exactly this path (case-sensitive), or absent.
  virtual platform::Task<std::optional<ScrivFileStat>> stat(std::string path) = 0;
  // The whole file at exactly this path, or absent when there is none.
  virtual platform::Task<std::optional<Bytes>> read(std::string path) = 0;
  // Like read, but never more than limit + 1 bytes of the file: one byte past
  // the limit tells a file that is too large, even one that grew after it
  // was stat'ed. Storages whose reads are bounded already read whole.
  virtual platform::Task<std::optional<Bytes>> readAtMost(std::string path, std::int64_t limit);
  // Entries that the last listing left out because they are symbolic links
  // leading out of the package or nowhere, sorted; empty where there are no
  // links.
  virtual std::vector<std::string> skippedLinks() const { return {}; }
  // The thread the storage does its work on, where work over its whole
  // listing belongs too; none when it works in the caller's thread.
  virtual std::shared_ptr<platform::Worker> worker() const { return nullptr; }
};

// A package folder on disk. Symbolic links are never followed out of the
// package: a linked folder is not walked, and a linked file whose real path
// lies outside is neither listed, stat'ed nor read; such entries are kept in
// skippedLinks so that the opener can tell the author. Given a worker, the
// storage lists, stats and reads on it, so that a large package never holds
// up the caller's loop; without one it does so in the calling thread.
class LocalScrivStorage : public ScrivStorage {
 public:
  explicit LocalScrivStorage(std::filesystem::path root, std::shared_ptr<platform::Worker> worker = nullptr)
      : root_(std::move(root)), worker_(std::move(worker)) {}

  const std::filesystem::path& root() const { return root_; }
  std::vector<std::string> skippedLinks() const override { return skippedLinks_; }
  std::shared_ptr<platform::Worker> worker() const override { return worker_; }

  platform::Task<std::vector<std::string>> list() override;
  platform::Task<std::optional<ScrivFileStat>> stat(std::string path) override;
  platform::Task<std::optional<Bytes>> read(std::string path) override;
  platform::Task<std::optional<Bytes>> readAtMost(std::string path, std::int64_t limit) override;

 private:
  std::filesystem::path root_;
  std::shared_ptr<platform::Worker> worker_;
  std::vector<std::string> skippedLinks_;
};

// Runs job on the worker when there is one, else in the calling thread:
// how a storage keeps its file work off the caller's loop.
template <typename Job>
auto onWorkerIfAny(const std::shared_ptr<platform::Worker>& worker, Job job)
    -> platform::Task<std::invoke_result_t<Job&>> {
  if (!worker) co_return job();
  auto running = worker->run([job = std::move(job)](const platform::CancellationToken&) mutable { return job(); });
  co_return co_await running;
}

// Document files (a text's content, notes or comments) larger than this are
// refused rather than read: no document an author writes comes near it, and
// the RTF reader's memory grows with the file.
inline constexpr std::int64_t kMaxDocumentFileBytes = std::int64_t{64} << 20;

// A synopsis file is read no further than this: the longest synopsis an
// import keeps, 40,000 UTF-16 code units, is at most three bytes each in
// UTF-8, after a byte-order mark.
inline constexpr std::int64_t kMaxSynopsisFileBytes = 3 * std::int64_t{platform::kMaxParagraphLength} + 3;

// A binder file (the .scrivx, or Mobile/binder.mob of a project made on a
// phone) larger than this is refused unread: a binder of the most
// documents an import makes comes nowhere near it, and reading one takes
// some times its size.
inline constexpr std::int64_t kMaxBinderFileBytes = std::int64_t{64} << 20;

// The whole document file at path, or absent when there is none; throws
// std::runtime_error naming the file when it is larger than the bound.
platform::Task<std::optional<Bytes>> readDocumentFile(ScrivStorage& storage, std::string path);

// A file of a few lines that Scrivener keeps beside the binder (the lock,
// the version) is read no further than this: one of millions of lines
// costs no more than one just past it.
inline constexpr std::int64_t kMaxSideFileBytes = std::int64_t{64} << 10;

// A settings file (the script format, the template's information), of
// which the import reads a name or two, is read no further than this, far
// past the longest Scrivener writes (a script format's elements): parsed,
// one takes some times its size.
inline constexpr std::int64_t kMaxSettingsFileBytes = std::int64_t{4} << 20;

// A package file that is neither a document's nor the binder (the lock,
// the version, the search index, the settings), read no further than one
// byte past its bound; none when it is absent or longer, as when it cannot
// be read.
platform::Task<std::optional<Bytes>> readBoundedFile(ScrivStorage& storage, std::string path,
                                                     std::int64_t bound = kMaxBinderFileBytes);

// Sorted by UTF-16 code units (UTF-8 byte order differs only above U+FFFF).
void sortByCodeUnits(std::vector<std::string>& paths);

// Whether any part of a package path is a Mac's copying leftover ("._"
// twins, ".DS_Store", "__MACOSX").
bool isMacCopyLeftover(std::string_view path);

// The listing of a storage without the Mac's copying leftovers, with
// lookups that ignore letter case.
class PackageIndex {
 public:
  // Lists the storage and indexes the listing, both on the storage's worker
  // when it has one: tens of thousands of paths are lower-cased and sorted.
  static platform::Task<PackageIndex> build(ScrivStorage& storage);
  explicit PackageIndex(std::vector<std::string> paths);

  const std::vector<std::string>& paths() const { return paths_; }
  // The stored spelling of the file whose lower-cased path matches; the first
  // in the listing wins when two differ only in case.
  std::optional<std::string> resolve(std::string_view path) const;
  bool contains(std::string_view path) const { return resolve(path).has_value(); }
  // Every path at any depth below folder, in listing order.
  std::vector<std::string> filesUnder(std::string_view folder) const;
  // Every path that begins with prefix, ignoring case, in listing order.
  std::vector<std::string> filesStartingWith(std::string_view prefix) const;
  // The immediate subfolders of folder that hold at least one file, as full
  // paths, one per lower-cased form in the spelling first met, sorted.
  std::vector<std::string> directChildDirs(std::string_view folder) const;

 private:
  std::vector<std::string> paths_;
  std::vector<std::string> lowered_;
  std::unordered_map<std::string, std::size_t> byLowered_;
  // Indices into paths_ sorted by their lowered form, so that the paths with
  // one prefix lie side by side: a lookup per binder item stays cheap in a
  // package of tens of thousands of files.
  std::vector<std::size_t> loweredOrder_;
};

}  // namespace tavro::scriv
