#include "tavro_format/memory_backend.hpp"

#include "codec_text.hpp"

#include <algorithm>

namespace tavro::format {

Task<std::optional<Bytes>> MemoryBackend::read(std::string path) {
  auto found = files_.find(path);
  if (found == files_.end()) co_return std::nullopt;
  co_return found->second;
}

Task<void> MemoryBackend::write(std::string path, Bytes bytes) {
  files_[path] = std::move(bytes);
  ++writes_;
  co_return;
}

Task<bool> MemoryBackend::exists(std::string path) { co_return files_.contains(path); }

Task<std::vector<std::string>> MemoryBackend::list(std::string prefix) {
  if (!prefix.empty() && !prefix.ends_with('/')) prefix += '/';
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : files_) {
    if (path.starts_with(prefix)) paths.push_back(path);
  }
  std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) { return codec_text::lessByUtf16(a, b); });
  co_return paths;
}

Task<void> MemoryBackend::remove(std::string path) {
  files_.erase(path);
  co_return;
}

}  // namespace tavro::format
