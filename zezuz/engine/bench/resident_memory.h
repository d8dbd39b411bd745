// The process's resident memory from /proc/self/status, split into pages
// backed by files (a mapped model's weights, shared with the page cache and
// other processes that map the same file) and anonymous pages (the process's
// own copies, buffers and caches); and its private memory from
// /proc/self/smaps_rollup.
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

// The pages backed by no file, which the system cannot drop without
// swapping: those resident (Anonymous) and those swapped out, in bytes. A
// mapped model file's pages are never among them. Its pages written shortly
// before (a model the benchmark has just generated) stay dirty in the page
// cache for minutes, and smaps counts them as Private_Dirty while this
// process alone maps them, so that figure would add the file to the
// engine's own memory.
inline int64_t private_memory() {
  std::ifstream rollup("/proc/self/smaps_rollup");
  std::string line;
  int64_t bytes = 0;
  while (std::getline(rollup, line)) {
    for (const std::string_view key : {"Anonymous:", "Swap:"}) {
      if (line.starts_with(key)) bytes += std::stoll(line.substr(key.size())) * 1024;  // given in kB
    }
  }
  return bytes;
}

}  // namespace tavro::zezuz
