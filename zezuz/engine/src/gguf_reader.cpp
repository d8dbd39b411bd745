/*
 * Reads GGUF metadata and tensor tables through a bounds-checked cursor, then works out where each
 * tensor's data lies in the file. parse_gguf_table does the checking for all the readers:
 * parse_gguf runs it over a whole file in memory and attaches data views, while read_gguf_table
 * runs it over a growing head until the table fits. Metadata values are first stored as raw bytes,
 * and the as_ methods decode them on request. Failures return false with a reason, and the file
 * struct may then be partly filled.
 */
#include "gguf_file.h"

#include "cancel_flag.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_set>

namespace tavro::zezuz {
namespace {

constexpr uint64_t kMaxAlignment = 1u << 20;
// Entries read between two looks at the cancel flag: a hostile table holds
// hundreds of thousands of them.
constexpr int64_t kEntriesPerCancelPoll = 4096;

// Fixed sizes of the scalar value types; 0 for strings and arrays.
size_t scalar_size(uint32_t type) {
  // Unknown type numbers also give 0, and skip_value then refuses them.
  switch (type) {
    case kGgufUint8:
    case kGgufInt8:
    case kGgufBool: return 1;
    case kGgufUint16:
    case kGgufInt16: return 2;
    case kGgufUint32:
    case kGgufInt32:
    case kGgufFloat32: return 4;
    case kGgufUint64:
    case kGgufInt64:
    case kGgufFloat64: return 8;
    default: return 0;
  }
}

// Reads from the first bytes of a file of file_size bytes. A read that runs
// past the bytes at hand but not past the file's end marks the cursor short:
// more of the file would answer it.
class Cursor {
 public:
  // file_size must be at least bytes.size(), which parse_gguf_table checks first. As pos_ never
  // passes the end of bytes_, the subtractions in this class cannot wrap.
  Cursor(std::string_view bytes, uint64_t file_size) : bytes_(bytes), file_size_(file_size) {}

  size_t position() const { return pos_; }
  uint64_t left_in_file() const { return file_size_ - pos_; }
  bool short_of_bytes() const { return short_; }

  template <typename T>
  bool read(T& value) {
    // Copied with memcpy because values in the file need not be aligned for T. The bytes are taken
    // in the host's order, and a failed read leaves both value and position alone.
    if (!have(sizeof(T))) return false;
    std::memcpy(&value, bytes_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }

  bool skip(uint64_t n) {
    if (!have(n)) return false;
    pos_ += n;
    return true;
  }

  // The view lies in the bytes the cursor reads.
  bool read_string(std::string_view& out) {
    uint64_t length = 0;
    // If the length reads but the text does not fit, the position has already moved past the
    // length, so callers give up at the first failure.
    if (!read(length) || !have(length)) return false;
    out = bytes_.substr(pos_, length);
    pos_ += length;
    return true;
  }

  bool read_string(std::string& out) {
    std::string_view view;
    if (!read_string(view)) return false;
    out.assign(view);
    return true;
  }

  // Skips one value of the type, arrays included (arrays of arrays are refused).
  bool skip_value(uint32_t type, bool in_array = false) {
    if (const size_t size = scalar_size(type)) return skip(size);
    if (type == kGgufString) {
      uint64_t length = 0;
      return read(length) && skip(length);
    }
    // in_array is true for the elements of an array, which limits the recursion to one level.
    if (type != kGgufArray || in_array) return false;
    uint32_t element_type = 0;
    uint64_t count = 0;
    if (!read(element_type) || !read(count)) return false;
    if (const size_t size = scalar_size(element_type)) {
      // Dividing first keeps count * size from overflowing: with 100 bytes left and 4-byte
      // elements, a count above 25 is refused before the product is formed.
      return count <= left_in_file() / size && skip(count * size);
    }
    // Every string takes at least its 8-byte length, so this bounds the loop by the file's size.
    if (element_type != kGgufString || count > left_in_file() / sizeof(uint64_t)) return false;
    for (uint64_t i = 0; i < count; ++i) {
      if (!skip_value(element_type, true)) return false;
    }
    return true;
  }

  std::string_view slice(size_t from, size_t to) const { return bytes_.substr(from, to - from); }

 private:
  bool have(uint64_t n) {
    // Compares with what is left rather than adding n to the position, which could wrap for a huge
    // n. With 100 of 1000 bytes at hand and the position at 90, asking for 20 fails but marks the
    // cursor short, while asking for 2000 just fails.
    if (n <= bytes_.size() - pos_) return true;
    if (n <= file_size_ - pos_) short_ = true;
    return false;
  }

  std::string_view bytes_;
  uint64_t file_size_;
  size_t pos_ = 0;
  bool short_ = false;
};

bool fail(std::string& why, std::string reason) {
  why = std::move(reason);
  return false;
}

bool cancel_due(int64_t entry, const int32_t* cancel) {
  // Entry 0 is polled too, so a flag set before the table starts is noticed at its first entry.
  return entry % kEntriesPerCancelPoll == 0 && cancel_requested(cancel);
}

}  // namespace

std::optional<std::string_view> GgufKeyValue::as_string() const {
  // raw starts with the string's 8-byte length, which is cut off here. The view points into raw,
  // so it lasts only while this value is alive and unchanged.
  if (type != kGgufString || raw.size() < sizeof(uint64_t)) return std::nullopt;
  return std::string_view(raw).substr(sizeof(uint64_t));
}

namespace {

// The elements of an array value of this element type, each handed to take
// with a cursor on it; false when the value is not such an array.
template <typename Take>
bool each_element(const GgufKeyValue& kv, uint32_t element_type, Take take) {
  if (kv.type != kGgufArray) return false;
  // The raw bytes count as the whole file here. take must consume exactly one element per call,
  // since the next call starts where it stopped.
  Cursor in(kv.raw, kv.raw.size());
  uint32_t stored_type = 0;
  uint64_t count = 0;
  if (!in.read(stored_type) || !in.read(count) || stored_type != element_type) return false;
  for (uint64_t i = 0; i < count; ++i) {
    if (!take(in)) return false;
  }
  return true;
}

template <typename T>
std::optional<std::vector<T>> scalar_array(const GgufKeyValue& kv, uint32_t element_type) {
  // Grown element by element rather than reserved from the stored count, so a count larger than
  // the data fails at the first absent element without a large allocation.
  std::vector<T> out;
  const bool ok = each_element(kv, element_type, [&](Cursor& in) {
    T value{};
    if (!in.read(value)) return false;
    out.push_back(value);
    return true;
  });
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace

std::optional<float> GgufKeyValue::as_float32() const {
  if (type != kGgufFloat32 || raw.size() != sizeof(float)) return std::nullopt;
  float value = 0;
  std::memcpy(&value, raw.data(), sizeof value);
  return value;
}

std::optional<std::vector<int32_t>> GgufKeyValue::as_int32_array() const {
  return scalar_array<int32_t>(*this, kGgufInt32);
}

std::optional<std::vector<float>> GgufKeyValue::as_float32_array() const {
  return scalar_array<float>(*this, kGgufFloat32);
}

std::optional<std::vector<std::string>> GgufKeyValue::as_string_array() const {
  std::vector<std::string> out;
  const bool ok = each_element(*this, kGgufString, [&](Cursor& in) {
    std::string value;
    if (!in.read_string(value)) return false;
    out.push_back(std::move(value));
    return true;
  });
  if (!ok) return std::nullopt;
  return out;
}

std::optional<uint32_t> GgufKeyValue::as_uint32() const {
  // There is no conversion from other integer types: an alignment stored as a 64-bit integer gives
  // nullopt and is refused as a bad alignment.
  if (type != kGgufUint32 || raw.size() != sizeof(uint32_t)) return std::nullopt;
  uint32_t value = 0;
  std::memcpy(&value, raw.data(), sizeof value);
  return value;
}

const GgufKeyValue* GgufFile::find(std::string_view key) const {
  for (const GgufKeyValue& kv : values) {
    // The pointer leads into values and is invalid once that vector is refilled or reallocated.
    if (kv.key == key) return &kv;
  }
  return nullptr;
}

std::optional<uint64_t> tensor_bytes(ggml_type type, const int64_t ne[4]) {
  // The range is checked before ggml is asked, because it looks the type up in a table by number.
  if (type < 0 || type >= GGML_TYPE_COUNT) return std::nullopt;
  const int64_t block = ggml_blck_size(type);
  const int64_t block_bytes = static_cast<int64_t>(ggml_type_size(type));
  if (block <= 0 || block_bytes <= 0) return std::nullopt;  // a retired type
  // Quantised rows are stored in whole blocks, so the row length must be a multiple of the block
  // size. Q4_0 packs 32 elements into 18 bytes: a row of 64 takes 36 bytes, and 3 such rows 108.
  if (ne[0] < 0 || ne[0] % block != 0) return std::nullopt;
  int64_t total = 0;
  if (__builtin_mul_overflow(ne[0] / block, block_bytes, &total)) return std::nullopt;
  for (int i = 1; i < 4; ++i) {
    // A dimension of zero is accepted and gives a size of 0; negative dimensions and overflowing
    // products are refused.
    if (ne[i] < 0 || __builtin_mul_overflow(total, ne[i], &total)) return std::nullopt;
  }
  return static_cast<uint64_t>(total);
}

bool parse_gguf_table(std::string_view head, uint64_t file_size, GgufFile& file, std::string& why, bool& need_more,
                      const int32_t* cancel) {
  // Only the parsed fields are reset. file.bytes must stay as it is, because parse_gguf passes a
  // view of it as head.
  file.values.clear();
  file.tensors.clear();
  file.alignment = 32;
  if (file_size < head.size()) return fail(why, "bad size");
  Cursor in(head, file_size);
  need_more = false;
  // For failures that more bytes might cure. If the bytes at hand were enough and merely wrong,
  // the cursor is not short and need_more stays false.
  const auto fail_short = [&](std::string reason) {
    need_more = in.short_of_bytes();
    return fail(why, std::move(reason));
  };
  char magic[4];
  uint32_t version = 0;
  int64_t tensor_count = 0, value_count = 0;
  if (!in.read(magic) || std::memcmp(magic, "GGUF", 4) != 0) return fail_short("not a GGUF file");
  if (!in.read(version) || (version != 2 && version != 3)) return fail_short("unsupported GGUF version");
  if (!in.read(tensor_count) || !in.read(value_count) || tensor_count < 0 || value_count < 0) {
    return fail_short("bad counts");
  }
  // Every entry takes some bytes, so a count beyond the file is refused before reserving.
  if (static_cast<uint64_t>(value_count) > in.left_in_file() / 12 ||
      static_cast<uint64_t>(tensor_count) > in.left_in_file() / 24) {
    return fail(why, "counts beyond the file");
  }
  // Names are checked for repeats as views into head, which outlives the sets.
  std::unordered_set<std::string_view> keys;
  // The check above bounds this allocation by the file's size: 1,200 bytes left allow at most 100
  // values.
  keys.reserve(static_cast<size_t>(value_count));
  file.values.reserve(static_cast<size_t>(value_count));
  for (int64_t i = 0; i < value_count; ++i) {
    if (cancel_due(i, cancel)) return fail(why, "cancelled");
    GgufKeyValue kv;
    std::string_view key;
    if (!in.read_string(key) || !in.read(kv.type)) return fail_short("truncated key");
    kv.key.assign(key);
    // Taken after the type, so raw holds the value alone, including a string's length or an
    // array's element type and count.
    const size_t start = in.position();
    if (!in.skip_value(kv.type)) return fail_short("bad value of " + kv.key);
    kv.raw.assign(in.slice(start, in.position()));
    // The set holds the view into head, not kv.key: moving kv into the vector can relocate a short
    // string's characters.
    if (!keys.insert(key).second) return fail(why, "duplicate key " + kv.key);
    file.values.push_back(std::move(kv));
  }
  // Settled before the tensors are read, because their offsets are checked against it. Without the
  // key it stays 32.
  if (const GgufKeyValue* alignment = file.find("general.alignment")) {
    const auto value = alignment->as_uint32();
    // A power of two shares no bit with the number below it: 64 & 63 is 0, but 48 & 47 is 32, so
    // 48 is refused.
    if (!value || *value == 0 || *value > kMaxAlignment || (*value & (*value - 1)) != 0) {
      return fail(why, "bad alignment");
    }
    file.alignment = *value;
  }

  std::unordered_set<std::string_view> names;
  names.reserve(static_cast<size_t>(tensor_count));
  file.tensors.reserve(static_cast<size_t>(tensor_count));
  for (int64_t i = 0; i < tensor_count; ++i) {
    if (cancel_due(i, cancel)) return fail(why, "cancelled");
    GgufTensor t;
    uint32_t type = 0;
    std::string_view name;
    if (!in.read_string(name) || !in.read(t.n_dims)) return fail_short("truncated tensor header");
    t.name.assign(name);
    // Must come before the loop, since ne has four slots. Dimensions that are not stored keep
    // their default of 1.
    if (t.n_dims < 1 || t.n_dims > 4) return fail(why, "bad tensor header");
    for (uint32_t d = 0; d < t.n_dims; ++d) {
      if (!in.read(t.ne[d])) return fail_short("truncated tensor header");
    }
    if (!in.read(type) || !in.read(t.offset)) return fail_short("truncated tensor header");
    t.type = static_cast<ggml_type>(type);
    if (!names.insert(name).second) return fail(why, "duplicate tensor " + t.name);
    // Refusing the tensor here is what lets the later passes dereference tensor_bytes without a
    // check.
    if (!tensor_bytes(t.type, t.ne)) return fail(why, "bad type or shape of " + t.name);
    if (t.offset % file.alignment != 0) return fail(why, "misaligned tensor " + t.name);
    file.tensors.push_back(std::move(t));
  }
  // The data begins at the next multiple of the alignment after the table: a table ending at 100
  // with alignment 32 gives 128.
  const uint64_t data_start = (in.position() + file.alignment - 1) / file.alignment * file.alignment;
  // Rounding up can pass the end of a file that holds no data, hence the guard against wrapping.
  const uint64_t data_size = file_size > data_start ? file_size - data_start : 0;
  for (GgufTensor& t : file.tensors) {
    const uint64_t size = *tensor_bytes(t.type, t.ne);
    // Subtracts rather than adding offset and size, which could overflow. With 1000 data bytes, a
    // tensor of 64 at offset 960 is outside, as only 40 remain.
    t.in_file = data_start <= file_size && t.offset <= data_size && size <= data_size - t.offset;
    // The offset changes here from relative to the data section to absolute in the file. Tensors
    // that do not fit get UINT64_MAX and do not fail the table, so callers must look at in_file
    // first.
    t.offset = t.in_file ? data_start + t.offset : UINT64_MAX;
  }
  return true;
}

bool parse_gguf(std::string bytes, GgufFile& file, std::string& why, const int32_t* cancel) {
  file = GgufFile{};
  // Moved into place before parsing, so that the views made below point into the struct's own
  // bytes. A copy of the struct would hold tensors that still view the first one's bytes.
  file.bytes = std::move(bytes);
  bool need_more = false;
  if (!parse_gguf_table(file.bytes, file.bytes.size(), file, why, need_more, cancel)) return false;
  for (GgufTensor& t : file.tensors) {
    if (!t.in_file) return fail(why, "tensor data of " + t.name + " beyond the file");
    t.data = std::string_view(file.bytes).substr(t.offset, *tensor_bytes(t.type, t.ne));
  }
  return true;
}

bool read_gguf_table(const ReadFileBytes& read, uint64_t file_size, GgufFile& file, std::string& why) {
  file = GgufFile{};
  // Reads a growing head of the file until the table fits: a tokenizer
  // document in the metadata can take megabytes, the tensor data far more.
  uint64_t head_size = std::min<uint64_t>(file_size, 1u << 20);
  std::string head;
  for (;;) {
    // Each round reads and parses again from the start. Nothing in file refers to head afterwards,
    // since keys, values and names are copied and data stays empty.
    head.resize(static_cast<size_t>(head_size));
    if (!read(0, head.data(), head.size())) return fail(why, "cannot read");
    bool need_more = false;
    if (parse_gguf_table(head, file_size, file, why, need_more)) return true;
    // Stops on a fault that more bytes cannot cure, or when the whole file has been tried.
    if (!need_more || head_size == file_size) return false;
    // The head goes from 1 MiB to 4 and then 16, capped at the file's size: a 10 MiB file is tried
    // at 1, 4 and 10.
    head_size = std::min(file_size, head_size * 4);
  }
}

bool read_gguf_table(const std::string& path, GgufFile& file, std::string& why) {
  file = GgufFile{};
  std::ifstream stream(path, std::ios::binary | std::ios::ate);
  if (!stream) return fail(why, "cannot open");
  // The stream was opened at its end, so this position is the file's size.
  const std::streamoff end = stream.tellg();
  if (end < 0) return fail(why, "cannot read");
  // Borrows the local stream, which is enough because the reader is used only during the call
  // below.
  const auto read = [&](uint64_t offset, char* out, uint64_t size) {
    return static_cast<bool>(stream.seekg(static_cast<std::streamoff>(offset)) &&
                             stream.read(out, static_cast<std::streamsize>(size)));
  };
  return read_gguf_table(read, static_cast<uint64_t>(end), file, why);
}

bool read_gguf(const std::string& path, GgufFile& file, std::string& why, const int32_t* cancel) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return fail(why, "cannot open");
  // Through the stream's buffer in one go, not a character at a time.
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  // An empty file is not caught here: it yields an empty string, which the parser refuses as not
  // being a GGUF file.
  if (stream.bad()) return fail(why, "cannot read");
  return parse_gguf(std::move(bytes).str(), file, why, cancel);
}

}  // namespace tavro::zezuz
