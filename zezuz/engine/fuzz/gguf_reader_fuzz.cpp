// Reads arbitrary bytes as a model file: every count, size and offset must be
// checked against the data before it is used or allocated.
#include "gguf_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavro::zezuz::GgufFile file;
  std::string why;
  if (tavro::zezuz::parse_gguf(std::string(reinterpret_cast<const char*>(data), size), file, why)) {
    for (const auto& t : file.tensors) {
      if (t.data.size() != *tavro::zezuz::tensor_bytes(t.type, t.ne)) __builtin_trap();
    }
    for (const auto& kv : file.values) (void)kv.as_string();
  }
  return 0;
}
