// The bytes of a model file with a table of many small entries, the shape of
// a hostile file that costs nothing to write and much to check.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tavro::zezuz::testing {

struct ManyEntries {
  int64_t keys = 0;                    // uint8 values named "key.<i>"
  int64_t tensors = 0;                 // one-row F32 tensors named "t.<i>", all over the same data
  bool repeat_last_key = false;        // the last key repeats the first's name
  bool repeat_last_tensor = false;     // the last tensor repeats the first's name
  std::string_view architecture = {};  // stored first as general.architecture when given
};

inline std::string many_entries_gguf(const ManyEntries& entries) {
  std::string out;
  const auto put = [&out](const auto& value) { out.append(reinterpret_cast<const char*>(&value), sizeof value); };
  const auto put_string = [&](std::string_view s) {
    put(static_cast<uint64_t>(s.size()));
    out.append(s);
  };
  const auto name = [](const char* prefix, int64_t i, int64_t last, bool repeat) {
    return prefix + std::to_string(repeat && i == last && last > 0 ? 0 : i);
  };
  out.append("GGUF");
  put(uint32_t{3});
  put(entries.tensors);
  put(entries.keys + (entries.architecture.empty() ? 0 : 1));
  if (!entries.architecture.empty()) {
    put_string("general.architecture");
    put(uint32_t{8});  // string
    put_string(entries.architecture);
  }
  for (int64_t i = 0; i < entries.keys; ++i) {
    put_string(name("key.", i, entries.keys - 1, entries.repeat_last_key));
    put(uint32_t{0});  // uint8
    out.push_back(static_cast<char>(i));
  }
  for (int64_t i = 0; i < entries.tensors; ++i) {
    put_string(name("t.", i, entries.tensors - 1, entries.repeat_last_tensor));
    put(uint32_t{1});  // dimensions
    put(int64_t{8});   // elements
    put(uint32_t{0});  // F32
    put(uint64_t{0});  // offset in the data
  }
  out.resize((out.size() + 31) / 32 * 32 + 32, '\0');
  return out;
}

}  // namespace tavro::zezuz::testing
