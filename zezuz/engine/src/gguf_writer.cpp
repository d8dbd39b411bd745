/*
 * Writes a GGUF file in one pass: header, key-value pairs, tensor descriptions, then the tensor
 * bytes. Offsets are computed from the data sizes before any tensor data is written, so both
 * tensor loops must keep the same order and pad alike. A failed write is remembered and surfaces
 * in the final result.
 */
#include "gguf_file.h"

#include <cstdio>
#include <memory>

namespace tavro::zezuz {
namespace {

class Output {
 public:
  explicit Output(const std::string& path) : file_(std::fopen(path.c_str(), "wb"), &std::fclose) {}
  bool ok() const { return file_ && ok_; }

  void bytes(const void* data, size_t size) {
    if (ok() && size && std::fwrite(data, 1, size, file_.get()) != size) ok_ = false;
    // Counts even after a failed write; otherwise pad_to would never reach its multiple and would
    // loop forever.
    written_ += size;
  }
  template <typename T>
  void value(T v) {
    bytes(&v, sizeof v);
  }
  void string(std::string_view s) {
    value<uint64_t>(s.size());
    bytes(s.data(), s.size());
  }
  void pad_to(uint64_t alignment) {
    static const char zeros[64] = {};
    while (written_ % alignment != 0) {
      bytes(zeros, std::min<uint64_t>(sizeof zeros, alignment - written_ % alignment));
    }
  }
  bool close() {
    if (!file_) return false;
    if (std::fflush(file_.get()) != 0) ok_ = false;
    // release() gives up ownership, so the destructor does not close the file a second time.
    return std::fclose(file_.release()) == 0 && ok_;
  }

 private:
  std::unique_ptr<FILE, int (*)(FILE*)> file_;
  bool ok_ = true;
  uint64_t written_ = 0;
};

}  // namespace

bool write_gguf(const std::string& path, const std::vector<GgufKeyValue>& values,
                const std::vector<GgufTensor>& tensors, uint32_t alignment) {
  Output out(path);
  if (!out.ok()) return false;
  out.bytes("GGUF", 4);
  out.value<uint32_t>(3);
  out.value<int64_t>(static_cast<int64_t>(tensors.size()));
  out.value<int64_t>(static_cast<int64_t>(values.size()));
  for (const GgufKeyValue& kv : values) {
    out.string(kv.key);
    out.value<uint32_t>(kv.type);
    out.bytes(kv.raw.data(), kv.raw.size());
  }
  uint64_t offset = 0;
  for (const GgufTensor& t : tensors) {
    out.string(t.name);
    out.value<uint32_t>(t.n_dims);
    for (uint32_t d = 0; d < t.n_dims; ++d) out.value<int64_t>(t.ne[d]);
    out.value<uint32_t>(static_cast<uint32_t>(t.type));
    out.value<uint64_t>(offset);
    // Rounds up as pad_to does: 100 bytes at alignment 32 take 128. Offsets count from the padded
    // start of the data, not of the file.
    offset += (t.data.size() + alignment - 1) / alignment * alignment;
  }
  out.pad_to(alignment);
  for (const GgufTensor& t : tensors) {
    out.bytes(t.data.data(), t.data.size());
    out.pad_to(alignment);
  }
  return out.close();
}

}  // namespace tavro::zezuz
