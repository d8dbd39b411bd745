#pragma once

#include "tavro_format/storage_backend.hpp"

namespace tavro::format {

// A project folder on the local disk. Writes go to a temporary file that is
// fsynced and renamed over the target, then the folder is fsynced, so a
// reader or a crash sees the old content or the new, never a part. Paths
// holding ".." are refused; listing does not follow symbolic links.
class LocalFsBackend : public StorageBackend {
 public:
  explicit LocalFsBackend(std::string root);

  const std::string& root() const { return root_; }

  Task<std::optional<Bytes>> read(std::string path) override;
  Task<void> write(std::string path, Bytes bytes) override;
  Task<bool> exists(std::string path) override;
  Task<std::vector<std::string>> list(std::string prefix = "") override;
  Task<void> remove(std::string path) override;
  Task<std::string> writeStaged(std::string path, Bytes bytes) override;
  Task<void> commitStaged(std::string stagedPath, std::string path) override;
  Task<std::vector<std::string>> listStaged(std::string folder) override;
  Task<void> removeLeftoverStaged(std::vector<std::string> folders) override;
  std::optional<std::string> localRoot() const override { return root_; }

 protected:
  // The absolute path of a relative one; throws std::invalid_argument for "..".
  std::string resolve(const std::string& path) const;

 private:
  std::string root_;
};

}  // namespace tavro::format
