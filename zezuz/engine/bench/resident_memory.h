// The process's resident memory from /proc/self/status, split into pages
// backed by files (a mapped model's weights, shared with the page cache and
// other processes that map the same file) and anonymous pages (the process's
// own copies, buffers and caches).
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

namespace tavro::zezuz {

struct ResidentMemory {
  int64_t anonymous = 0;  // bytes
  int64_t file = 0;
  int64_t peak = 0;  // the most resident at any time, both kinds together

  int64_t total() const { return anonymous + file; }
};

inline ResidentMemory resident_memory() {
  ResidentMemory memory;
  std::ifstream status("/proc/self/status");
  std::string line;
  const auto bytes_after = [&](std::string_view key, int64_t& out) {
    if (line.starts_with(key)) out = std::stoll(line.substr(key.size())) * 1024;  // given in kB
  };
  while (std::getline(status, line)) {
    bytes_after("RssAnon:", memory.anonymous);
    bytes_after("RssFile:", memory.file);
    bytes_after("VmHWM:", memory.peak);
  }
  return memory;
}

}  // namespace tavro::zezuz
