#pragma once

#include "tavro_format/bytes.hpp"
#include "tavro_format/file_run.hpp"

#include <tavro_platform/async/task.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// File storage under one root, addressed by relative "/"-separated paths.
// Every byte of a project folder goes through a StorageBackend.
namespace tavro::format {

using platform::Task;

// A file's content hash (lower-case hexadecimal SHA-256) and its size. No
// project file is larger than maxProjectFileBytes, so a larger one is not
// hashed: its hash is empty and its size tells why.
struct FileDigest {
  std::string sha256;
  std::uint64_t size = 0;
  bool operator==(const FileDigest&) const = default;
};

class StorageBackend {
 public:
  virtual ~StorageBackend() = default;

  // The file's bytes, or nothing when no file is at path.
  virtual Task<std::optional<Bytes>> read(std::string path) = 0;
  // The files of paths, in the order given, read end to end into run, which
  // is emptied first and handed back so that its buffer serves again. Each
  // file keeps its own failure, so a caller going through the run in order
  // meets the first one and no file is read twice. Backends over a disk
  // read many files in each request to their thread, straight into the run,
  // so a whole project costs a few round trips through the main loop rather
  // than one a file.
  virtual Task<FileRun> readRun(std::vector<std::string> paths, FileRun run);
  // Stores the bytes; done when they are in place.
  virtual Task<void> write(std::string path, Bytes bytes) = 0;
  // The digest of the file at path, or nothing when no file is there.
  // Backends over a disk read the file a chunk at a time, so a file of any
  // size costs little memory; the others hash what read gives.
  virtual Task<std::optional<FileDigest>> digest(std::string path);
  // The digest of each path, in the order given. Backends over a disk hash
  // many files in each request to their thread, so a whole project costs a
  // few round trips through the main loop rather than one a file.
  virtual Task<std::vector<std::optional<FileDigest>>> digests(std::vector<std::string> paths);
  // True when a file (not a folder) is at path.
  virtual Task<bool> exists(std::string path) = 0;
  // Every file under prefix (a folder path, "" for all), at any depth,
  // relative to the root and sorted by UTF-16 code units.
  virtual Task<std::vector<std::string>> list(std::string prefix = "") = 0;
  // What list() leaves out under prefix because its name is not UTF-8 (a
  // file copied from an old archive), its bytes shown escaped ("\xFF") and
  // a folder's with a "/" at its end. Only folders on a disk have any.
  virtual Task<std::vector<std::string>> unlisted(std::string prefix = "");
  // Removes the file when there is one.
  virtual Task<void> remove(std::string path) = 0;

  // Stages bytes beside path under a temporary name (path + "." + 6 hex
  // digits + ".tavro-tmp", the end of a file name too long for that cut
  // off first) without touching path, and returns that name.
  // A verified write checks the staged copy before it replaces anything.
  virtual Task<std::string> writeStaged(std::string path, Bytes bytes);
  // Puts a staged file in place of its target in one step.
  virtual Task<void> commitStaged(std::string stagedPath, std::string path);

  // The temporary files of unfinished writes directly inside folder, which
  // list() leaves out.
  virtual Task<std::vector<std::string>> listStaged(std::string folder);
  // Removes the temporary files that interrupted writes left directly
  // inside each folder, once they are too old for a write to be using them.
  // Backends whose files end with the process have none to remove.
  virtual Task<void> removeLeftoverStaged(std::vector<std::string> folders);

  // Runs work over a file's content that takes long at novel length
  // (encoding, decoding, checks, hashes) where it keeps the main loop free;
  // done when the job has run. The job owns what it works on. Backends
  // without a thread of their own run it at once.
  virtual Task<void> compute(std::function<void()> job);

  // The folder on disk for backends over a local folder; writes to one
  // folder are queued by this path, whichever object makes them.
  virtual std::optional<std::string> localRoot() const { return std::nullopt; }
};

// job() run through backend.compute, its result handed back.
template <typename Job>
Task<std::invoke_result_t<Job&>> computed(StorageBackend& backend, Job job) {
  using Result = std::invoke_result_t<Job&>;
  auto result = std::make_shared<std::optional<Result>>();
  Task<void> running = backend.compute([result, job = std::move(job)]() mutable { result->emplace(job()); });
  co_await running;
  co_return std::move(**result);
}

// The temporary name for a write of path.
std::string stagedPathFor(const std::string& path);
// Whether path names a temporary file of an unfinished write.
bool isStagedPath(const std::string& path);
// Whether path has exactly the form stagedPathFor gives; stricter than
// isStagedPath, for deciding what may be deleted.
bool hasStagedPathForm(std::string_view path);

}  // namespace tavro::format
