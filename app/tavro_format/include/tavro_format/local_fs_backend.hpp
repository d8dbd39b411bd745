#pragma once

#include "tavro_format/storage_backend.hpp"

namespace tavro::format {

// A project folder on the local disk. Writes go to a temporary file that is
// fsynced and renamed over the target, then the folder is fsynced, so a
// reader or a crash sees the old content or the new, never a part; a write
// that fails removes its temporary file. Paths holding ".." are refused,
// and every path is resolved beneath the root without following symbolic
// links: a link on the way fails the operation (SymbolicLinkException).
class LocalFsBackend : public StorageBackend {
 public:
  explicit LocalFsBackend(std::string root);

  const std::string& root() const { return root_; }

  Task<std::optional<Bytes>> read(std::string path) override;
  Task<FileRun> readRun(std::vector<std::string> paths, FileRun run) override;
  Task<void> write(std::string path, Bytes bytes) override;
  Task<std::optional<FileDigest>> digest(std::string path) override;
  Task<std::vector<std::optional<FileDigest>>> digests(std::vector<std::string> paths) override;
  Task<bool> exists(std::string path) override;
  Task<std::vector<std::string>> list(std::string prefix = "") override;
  Task<std::vector<std::string>> unlisted(std::string prefix = "") override;
  Task<void> remove(std::string path) override;
  Task<std::string> writeStaged(std::string path, Bytes bytes) override;
  Task<void> commitStaged(std::string stagedPath, std::string path) override;
  Task<std::vector<std::string>> listStaged(std::string folder) override;
  Task<void> removeLeftoverStaged(std::vector<std::string> folders) override;
  // On the file thread, after the file work asked before it.
  Task<void> compute(std::function<void()> job) override;
  std::optional<std::string> localRoot() const override { return root_; }

  // Whether the one thread that does the file work of every local folder
  // has none waiting or running, so that a folder can go with nothing
  // under way in it.
  static bool fileWorkIdle();

 protected:
  // The path without empty or "." parts; throws std::invalid_argument for
  // ".." and NUL.
  std::string relative(const std::string& path) const;

 private:
  std::string root_;
};

}  // namespace tavro::format
