#include "tavro_format/local_fs_backend.hpp"

#include "local_files.hpp"

#include <tavro_platform/async/worker.hpp>

#include <pthread.h>

#include <algorithm>
#include <stdexcept>

namespace tavro::format {
namespace {

using platform::CancellationToken;

// One thread does the blocking file work of every local folder. Requests run
// in the order they came, and each folder queues its own writes, so a
// folder's files change in the order it asked.
//
// It is made on first use and lives as long as the process. A child forked
// from the process has no copy of the thread, so it forgets the parent's
// worker (whose state it must not touch) and makes its own.
//
// The hashes the thread remembers are its own: only its jobs touch them.
struct FileThread {
  platform::Worker worker{"local files"};
  local_files::DigestMemo memo;
};

FileThread* sharedThread = nullptr;

void forgetThreadOfParent() { sharedThread = nullptr; }

FileThread& fileThread() {
  if (!sharedThread) {
    static const bool forgetsInChild = ::pthread_atfork(nullptr, nullptr, forgetThreadOfParent) == 0;
    if (!forgetsInChild) throw std::runtime_error("Cannot prepare the file thread for forked processes.");
    sharedThread = new FileThread();
  }
  return *sharedThread;
}

platform::Worker& fileWorker() { return fileThread().worker; }

}  // namespace

bool LocalFsBackend::fileWorkIdle() { return !sharedThread || sharedThread->worker.idle(); }

LocalFsBackend::LocalFsBackend(std::string root) : root_(std::move(root)) {
  while (root_.size() > 1 && root_.ends_with('/')) root_.pop_back();
}

std::string LocalFsBackend::relative(const std::string& path) const {
  if (path.find('\0') != std::string::npos) throw std::invalid_argument("The path holds a NUL character.");
  std::string cleaned;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (segment == "..") throw std::invalid_argument("The path " + path + " leaves the project folder.");
    if (!segment.empty() && segment != ".") cleaned += (cleaned.empty() ? "" : "/") + segment;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return cleaned;
}

// Each call checks its paths here, on the main loop, and hands the worker
// only values: the job shares nothing with this backend.

Task<std::optional<Bytes>> LocalFsBackend::read(std::string path) {
  Task<std::optional<Bytes>> reading = fileWorker().run(
      [root = root_, path = relative(path)](const CancellationToken&) { return local_files::read(root, path); });
  co_return co_await reading;
}

Task<std::optional<FileDigest>> LocalFsBackend::digest(std::string path) {
  Task<std::optional<FileDigest>> hashing = fileWorker().run(
      [root = root_, path = relative(path)](const CancellationToken&) { return local_files::digest(root, path); });
  co_return co_await hashing;
}

namespace {

// Enough files a request that a project of a few hundred costs a handful of
// round trips; few enough that other requests to the thread wait little.
constexpr std::size_t filesPerRequest = 64;

// The paths from start on, as many as one request takes.
template <typename Asked>
std::vector<Asked> requestFrom(const std::vector<Asked>& paths, std::size_t start) {
  const auto first = paths.begin() + static_cast<std::ptrdiff_t>(start);
  const auto count = static_cast<std::ptrdiff_t>(std::min(filesPerRequest, paths.size() - start));
  return std::vector<Asked>(first, first + count);
}

}  // namespace

// The run goes to the file thread and back with each request; a path this
// backend refuses is that file's failure.
Task<FileRun> LocalFsBackend::readRun(std::vector<std::string> paths, FileRun run) {
  std::vector<local_files::AskedFile> asked;
  asked.reserve(paths.size());
  for (const std::string& path : paths) {
    try {
      asked.push_back({relative(path), nullptr});
    } catch (...) {
      asked.push_back({path, std::current_exception()});
    }
  }
  run.clear();
  for (std::size_t start = 0; start < asked.size(); start += filesPerRequest) {
    Task<FileRun> reading = fileWorker().run(
        [root = root_, files = requestFrom(asked, start), run = std::move(run)](const CancellationToken&) mutable {
          local_files::readInto(root, files, run);
          return std::move(run);
        });
    run = co_await reading;
  }
  co_return run;
}

Task<std::vector<std::optional<FileDigest>>> LocalFsBackend::digests(std::vector<std::string> paths) {
  for (std::string& path : paths) path = relative(path);
  std::vector<std::optional<FileDigest>> found;
  found.reserve(paths.size());
  for (std::size_t start = 0; start < paths.size(); start += filesPerRequest) {
    FileThread& thread = fileThread();
    Task<std::vector<std::optional<FileDigest>>> hashing =
        thread.worker.run([root = root_, batch = requestFrom(paths, start), memo = &thread.memo](
                              const CancellationToken&) { return local_files::digests(root, batch, *memo); });
    std::vector<std::optional<FileDigest>> hashed = co_await hashing;
    for (std::optional<FileDigest>& one : hashed) found.push_back(std::move(one));
  }
  co_return found;
}

Task<void> LocalFsBackend::write(std::string path, Bytes bytes) {
  Task<std::string> staging = writeStaged(path, std::move(bytes));
  std::string staged = co_await staging;
  Task<void> committing = commitStaged(staged, path);
  co_await committing;
}

Task<std::string> LocalFsBackend::writeStaged(std::string path, Bytes bytes) {
  std::string target = relative(path);
  std::string staged = stagedPathFor(target);
  Task<void> writing =
      fileWorker().run([root = root_, target, staged, bytes = std::move(bytes)](const CancellationToken&) {
        local_files::writeStaged(root, target, staged, bytes);
      });
  co_await writing;
  co_return staged;
}

Task<void> LocalFsBackend::commitStaged(std::string stagedPath, std::string path) {
  std::string staged = relative(stagedPath);
  std::string target = relative(path);
  if (staged.substr(0, staged.rfind('/') + 1) != target.substr(0, target.rfind('/') + 1)) {
    throw std::invalid_argument("The staged file " + stagedPath + " is not beside " + path + ".");
  }
  Task<void> replacing = fileWorker().run(
      [root = root_, staged, target](const CancellationToken&) { local_files::replace(root, staged, target); });
  co_await replacing;
}

Task<bool> LocalFsBackend::exists(std::string path) {
  Task<bool> checking = fileWorker().run([root = root_, path = relative(path)](const CancellationToken&) {
    return local_files::isRegularFile(root, path);
  });
  co_return co_await checking;
}

Task<std::vector<std::string>> LocalFsBackend::list(std::string prefix) {
  Task<std::vector<std::string>> listing =
      fileWorker().run([root = root_, start = relative(prefix)](const CancellationToken&) {
        return local_files::listFiles(root, start);
      });
  co_return co_await listing;
}

Task<std::vector<std::string>> LocalFsBackend::unlisted(std::string prefix) {
  Task<std::vector<std::string>> listing =
      fileWorker().run([root = root_, start = relative(prefix)](const CancellationToken&) {
        std::vector<std::string> names;
        local_files::listFiles(root, start, &names);
        std::sort(names.begin(), names.end());
        return names;
      });
  co_return co_await listing;
}

Task<std::vector<std::string>> LocalFsBackend::listStaged(std::string folder) {
  Task<std::vector<std::string>> listing =
      fileWorker().run([root = root_, folder = relative(folder)](const CancellationToken&) {
        return local_files::listStaged(root, folder);
      });
  co_return co_await listing;
}

// Writes outside the queue of the folder (snapshots) may be staging a file
// at any moment; a file this old belongs to a write that was interrupted.
constexpr std::chrono::minutes leftoverAge{5};

Task<void> LocalFsBackend::removeLeftoverStaged(std::vector<std::string> folders) {
  for (std::string& folder : folders) folder = relative(folder);  // refuses ".."
  Task<void> removing = fileWorker().run([root = root_, folders = std::move(folders)](const CancellationToken&) {
    for (const std::string& folder : folders) local_files::removeLeftoverStaged(root, folder, leftoverAge);
  });
  co_await removing;
}

Task<void> LocalFsBackend::compute(std::function<void()> job) {
  Task<void> running = fileWorker().run([job = std::move(job)](const CancellationToken&) { job(); });
  co_await running;
}

Task<void> LocalFsBackend::remove(std::string path) {
  Task<void> removing = fileWorker().run(
      [root = root_, path = relative(path)](const CancellationToken&) { local_files::remove(root, path); });
  co_await removing;
}

}  // namespace tavro::format
