#pragma once

#include "tavro_format/storage_backend.hpp"

#include <map>

namespace tavro::format {

// Files kept in memory, used to build a whole project before it is copied
// into a fresh folder.
class MemoryBackend : public StorageBackend {
 public:
  Task<std::optional<Bytes>> read(std::string path) override;
  Task<void> write(std::string path, Bytes bytes) override;
  Task<bool> exists(std::string path) override;
  Task<std::vector<std::string>> list(std::string prefix = "") override;
  Task<void> remove(std::string path) override;

  const std::map<std::string, Bytes>& files() const { return files_; }
  // Number of write calls received, for diagnostics.
  int writes() const { return writes_; }

 private:
  std::map<std::string, Bytes> files_;
  int writes_ = 0;
};

}  // namespace tavro::format
