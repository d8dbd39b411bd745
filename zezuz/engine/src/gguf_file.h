// A GGUF model file checked against its own size before anything is allocated
// from its counts: read whole into memory, or only its header and tensor table
// so that a loader reads each tensor's data straight into its own buffer.
#pragma once

#include <ggml.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::zezuz {

enum GgufValueType : uint32_t {
  kGgufUint8 = 0,
  kGgufInt8,
  kGgufUint16,
  kGgufInt16,
  kGgufUint32,
  kGgufInt32,
  kGgufFloat32,
  kGgufBool,
  kGgufString,
  kGgufArray,
  kGgufUint64,
  kGgufInt64,
  kGgufFloat64,
};

struct GgufKeyValue {
  std::string key;
  uint32_t type = 0;
  std::string raw;  // the value's bytes as stored after its type

  std::optional<std::string_view> as_string() const;
  std::optional<uint32_t> as_uint32() const;
  std::optional<float> as_float32() const;
  // Arrays of exactly this element type; nullopt for any other value.
  std::optional<std::vector<int32_t>> as_int32_array() const;
  std::optional<std::vector<float>> as_float32_array() const;
  std::optional<std::vector<std::string>> as_string_array() const;
};

struct GgufTensor {
  std::string name;
  uint32_t n_dims = 0;
  int64_t ne[4] = {1, 1, 1, 1};
  ggml_type type = GGML_TYPE_F32;
  std::string_view data;  // into the file's bytes, or the owner's buffer when writing
  uint64_t offset = 0;    // where its data starts in the file (when in_file)
  bool in_file = false;   // its data lies wholly inside the file

  int64_t elements() const { return ne[0] * ne[1] * ne[2] * ne[3]; }
  int64_t rows() const { return ne[1] * ne[2] * ne[3]; }
};

struct GgufFile {
  uint32_t alignment = 32;
  std::vector<GgufKeyValue> values;
  std::vector<GgufTensor> tensors;
  std::string bytes;  // the whole file, which the tensors' data point into

  const GgufKeyValue* find(std::string_view key) const;
};

// Parses a whole file's bytes; false with the reason when anything is out of
// bounds, or when cancel (an int32 flag another thread may set; null for
// none) is set while the table is read.
bool parse_gguf(std::string bytes, GgufFile& file, std::string& why, const int32_t* cancel = nullptr);
bool read_gguf(const std::string& path, GgufFile& file, std::string& why, const int32_t* cancel = nullptr);

// Reads only the header and the tensor table, from the file's start as far as
// they reach; every tensor's type, shape and alignment is checked, its data is
// left unread (data stays empty) and in_file says whether the data fits.
bool read_gguf_table(const std::string& path, GgufFile& file, std::string& why);

// The same from a file of file_size bytes that read(offset, out, size)
// copies from (false when it cannot).
using ReadFileBytes = std::function<bool(uint64_t offset, char* out, uint64_t size)>;
bool read_gguf_table(const ReadFileBytes& read, uint64_t file_size, GgufFile& file, std::string& why);

// The same from head, the first bytes of a file of file_size bytes; need_more
// is set when the table reaches past head and may fit in the rest of the file.
bool parse_gguf_table(std::string_view head, uint64_t file_size, GgufFile& file, std::string& why, bool& need_more,
                      const int32_t* cancel = nullptr);

// Bytes of a tensor of this type and shape; nullopt when the shape does not fit the type.
std::optional<uint64_t> tensor_bytes(ggml_type type, const int64_t ne[4]);

// Writes a version 3 GGUF file; false when writing fails.
bool write_gguf(const std::string& path, const std::vector<GgufKeyValue>& values,
                const std::vector<GgufTensor>& tensors, uint32_t alignment);

}  // namespace tavro::zezuz
