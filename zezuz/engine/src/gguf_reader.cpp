#include "gguf_file.h"

#include <cstring>
#include <fstream>

namespace tavro::zezuz {
namespace {

constexpr uint64_t kMaxAlignment = 1u << 20;

// Fixed sizes of the scalar value types; 0 for strings and arrays.
size_t scalar_size(uint32_t type) {
  switch (type) {
    case kGgufUint8: case kGgufInt8: case kGgufBool: return 1;
    case kGgufUint16: case kGgufInt16: return 2;
    case kGgufUint32: case kGgufInt32: case kGgufFloat32: return 4;
    case kGgufUint64: case kGgufInt64: case kGgufFloat64: return 8;
    default: return 0;
  }
}

class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  size_t position() const { return pos_; }
  size_t left() const { return bytes_.size() - pos_; }

  template <typename T>
  bool read(T& value) {
    if (left() < sizeof(T)) return false;
    std::memcpy(&value, bytes_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }

  bool skip(uint64_t n) {
    if (n > left()) return false;
    pos_ += n;
    return true;
  }

  bool read_string(std::string& out) {
    uint64_t length = 0;
    if (!read(length) || length > left()) return false;
    out.assign(bytes_.substr(pos_, length));
    pos_ += length;
    return true;
  }

  // Skips one value of the type, arrays included (arrays of arrays are refused).
  bool skip_value(uint32_t type, bool in_array = false) {
    if (const size_t size = scalar_size(type)) return skip(size);
    if (type == kGgufString) {
      uint64_t length = 0;
      return read(length) && skip(length);
    }
    if (type != kGgufArray || in_array) return false;
    uint32_t element_type = 0;
    uint64_t count = 0;
    if (!read(element_type) || !read(count)) return false;
    if (const size_t size = scalar_size(element_type)) {
      return count <= left() / size && skip(count * size);
    }
    if (element_type != kGgufString || count > left() / sizeof(uint64_t)) return false;
    for (uint64_t i = 0; i < count; ++i) {
      if (!skip_value(element_type, true)) return false;
    }
    return true;
  }

  std::string_view slice(size_t from, size_t to) const { return bytes_.substr(from, to - from); }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

bool fail(std::string& why, std::string reason) {
  why = std::move(reason);
  return false;
}

}  // namespace

std::optional<std::string_view> GgufKeyValue::as_string() const {
  if (type != kGgufString || raw.size() < sizeof(uint64_t)) return std::nullopt;
  return std::string_view(raw).substr(sizeof(uint64_t));
}

std::optional<uint32_t> GgufKeyValue::as_uint32() const {
  if (type != kGgufUint32 || raw.size() != sizeof(uint32_t)) return std::nullopt;
  uint32_t value = 0;
  std::memcpy(&value, raw.data(), sizeof value);
  return value;
}

const GgufKeyValue* GgufFile::find(std::string_view key) const {
  for (const GgufKeyValue& kv : values) {
    if (kv.key == key) return &kv;
  }
  return nullptr;
}

std::optional<uint64_t> tensor_bytes(ggml_type type, const int64_t ne[4]) {
  if (type < 0 || type >= GGML_TYPE_COUNT) return std::nullopt;
  const int64_t block = ggml_blck_size(type);
  const int64_t block_bytes = static_cast<int64_t>(ggml_type_size(type));
  if (block <= 0 || block_bytes <= 0) return std::nullopt;  // a retired type
  if (ne[0] < 0 || ne[0] % block != 0) return std::nullopt;
  int64_t total = 0;
  if (__builtin_mul_overflow(ne[0] / block, block_bytes, &total)) return std::nullopt;
  for (int i = 1; i < 4; ++i) {
    if (ne[i] < 0 || __builtin_mul_overflow(total, ne[i], &total)) return std::nullopt;
  }
  return static_cast<uint64_t>(total);
}

bool parse_gguf(std::string bytes, GgufFile& file, std::string& why) {
  file = GgufFile{};
  file.bytes = std::move(bytes);
  Cursor in(file.bytes);
  char magic[4];
  uint32_t version = 0;
  int64_t tensor_count = 0, value_count = 0;
  if (!in.read(magic) || std::memcmp(magic, "GGUF", 4) != 0) return fail(why, "not a GGUF file");
  if (!in.read(version) || (version != 2 && version != 3)) return fail(why, "unsupported GGUF version");
  if (!in.read(tensor_count) || !in.read(value_count) || tensor_count < 0 || value_count < 0) {
    return fail(why, "bad counts");
  }
  // Every entry takes some bytes, so a count beyond the file is refused before reserving.
  if (static_cast<uint64_t>(value_count) > in.left() / 12 ||
      static_cast<uint64_t>(tensor_count) > in.left() / 24) {
    return fail(why, "counts beyond the file");
  }
  file.values.reserve(static_cast<size_t>(value_count));
  for (int64_t i = 0; i < value_count; ++i) {
    GgufKeyValue kv;
    if (!in.read_string(kv.key) || !in.read(kv.type)) return fail(why, "truncated key");
    const size_t start = in.position();
    if (!in.skip_value(kv.type)) return fail(why, "bad value of " + kv.key);
    kv.raw.assign(in.slice(start, in.position()));
    if (file.find(kv.key)) return fail(why, "duplicate key " + kv.key);
    file.values.push_back(std::move(kv));
  }
  if (const GgufKeyValue* alignment = file.find("general.alignment")) {
    const auto value = alignment->as_uint32();
    if (!value || *value == 0 || *value > kMaxAlignment || (*value & (*value - 1)) != 0) {
      return fail(why, "bad alignment");
    }
    file.alignment = *value;
  }

  std::vector<uint64_t> offsets;
  file.tensors.reserve(static_cast<size_t>(tensor_count));
  for (int64_t i = 0; i < tensor_count; ++i) {
    GgufTensor t;
    uint32_t type = 0;
    uint64_t offset = 0;
    if (!in.read_string(t.name) || !in.read(t.n_dims) || t.n_dims < 1 || t.n_dims > 4) {
      return fail(why, "bad tensor header");
    }
    for (uint32_t d = 0; d < t.n_dims; ++d) {
      if (!in.read(t.ne[d])) return fail(why, "truncated tensor header");
    }
    if (!in.read(type) || !in.read(offset)) return fail(why, "truncated tensor header");
    t.type = static_cast<ggml_type>(type);
    for (const GgufTensor& other : file.tensors) {
      if (other.name == t.name) return fail(why, "duplicate tensor " + t.name);
    }
    if (!tensor_bytes(t.type, t.ne)) return fail(why, "bad type or shape of " + t.name);
    if (offset % file.alignment != 0) return fail(why, "misaligned tensor " + t.name);
    offsets.push_back(offset);
    file.tensors.push_back(std::move(t));
  }
  const uint64_t data_start = (in.position() + file.alignment - 1) / file.alignment * file.alignment;
  if (data_start > file.bytes.size() && !file.tensors.empty()) return fail(why, "no tensor data");
  const uint64_t data_size = file.bytes.size() > data_start ? file.bytes.size() - data_start : 0;
  for (size_t i = 0; i < file.tensors.size(); ++i) {
    GgufTensor& t = file.tensors[i];
    const uint64_t size = *tensor_bytes(t.type, t.ne);
    if (offsets[i] > data_size || size > data_size - offsets[i]) {
      return fail(why, "tensor data of " + t.name + " beyond the file");
    }
    t.data = std::string_view(file.bytes).substr(data_start + offsets[i], size);
  }
  return true;
}

bool read_gguf(const std::string& path, GgufFile& file, std::string& why) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return fail(why, "cannot open");
  std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (stream.bad()) return fail(why, "cannot read");
  return parse_gguf(std::move(bytes), file, why);
}

}  // namespace tavro::zezuz
