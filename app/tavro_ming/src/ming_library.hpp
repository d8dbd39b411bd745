#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tavro::ming {

// libtavro_ming's conversion functions, bound when it is opened from its
// path; its speaking functions are looked up only. A missing export fails.
struct MingLibrary {
  explicit MingLibrary(const std::string& path);

  // The library's last error text, or "unknown error".
  std::string error() const;

  std::shared_ptr<void> handle;
  const char* (*lastError)();
  void* (*convertBegin)(const char* header, std::int64_t dataStart, const char* tokenizer, const char* output,
                        const char* options);
  std::int64_t (*resumeAt)(void*);
  std::int64_t (*endAt)(void*);
  std::int32_t (*feed)(void*, std::int64_t offset, const void* bytes, std::int64_t length);
  std::int32_t (*finish)(void*);
  void (*convertFree)(void*);
};

}  // namespace tavro::ming
