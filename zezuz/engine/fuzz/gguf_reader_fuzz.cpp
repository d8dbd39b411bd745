// Reads arbitrary bytes as a model file: every count, size and offset must be
// checked against the data before it is used or allocated, whether the file
// is read whole or only its table, and typed reads of any key stay in bounds.
#include "gguf_file.h"

#include <cstddef>
#include <cstdint>

namespace {

void read_every_key(const tavro::zezuz::GgufFile& file) {
  for (const auto& kv : file.values) {
    (void)kv.as_string();
    (void)kv.as_uint32();
    (void)kv.as_float32();
    (void)kv.as_int32_array();
    (void)kv.as_float32_array();
    (void)kv.as_string_array();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavro::zezuz;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  GgufFile whole;
  std::string why;
  const bool whole_ok = parse_gguf(bytes, whole, why);
  if (whole_ok) {
    for (const auto& t : whole.tensors) {
      if (t.data.size() != *tensor_bytes(t.type, t.ne)) __builtin_trap();
    }
    read_every_key(whole);
  }

  GgufFile table;
  bool need_more = false;
  const bool table_ok = parse_gguf_table(bytes, size, table, why, need_more);
  if (need_more || (whole_ok && !table_ok)) __builtin_trap();
  if (table_ok) {
    for (const auto& t : table.tensors) {
      if (t.in_file && (t.offset > size || *tensor_bytes(t.type, t.ne) > size - t.offset)) __builtin_trap();
    }
    read_every_key(table);
  }

  // A table read from the first half alone either asks for more or agrees
  // with the reading of the whole file.
  GgufFile half;
  const bool half_ok = parse_gguf_table(std::string_view(bytes).substr(0, size / 2), size, half, why, need_more);
  if (!need_more && half_ok != table_ok) __builtin_trap();
  if (half_ok && half.tensors.size() != table.tensors.size()) __builtin_trap();
  return 0;
}
