// A model file mapped read-only, so that the CPU backend's weights lie in the
// page cache (shared, and given back under memory pressure without a write)
// instead of in copies of the process's own. The tensor table is read from
// the same open file, so it describes the bytes mapped; tensors that are
// converted or copied are read with pread, which a file cut short since it
// was mapped answers with a failure rather than SIGBUS.
#pragma once

#include "gguf_file.h"

#include <ggml-backend.h>

#include <cstdint>
#include <memory>
#include <string>

namespace tavro::zezuz {

class MappedModelFile {
 public:
  // Opens and maps the file and reads its tensor table into table (every
  // tensor's extent checked against the size mapped); null with the reason
  // in why when the file cannot be opened, mapped or read.
  static std::shared_ptr<MappedModelFile> open(const std::string& path, GgufFile& table, std::string& why);

  MappedModelFile(const MappedModelFile&) = delete;
  MappedModelFile& operator=(const MappedModelFile&) = delete;
  ~MappedModelFile();

  uint64_t size() const { return size_; }

  // The mapped bytes [offset, offset + size), read in ahead of use; null
  // when they are not all in the mapping or the file no longer holds them.
  // They start at an address of the offset's alignment up to a page's.
  const void* at(uint64_t offset, uint64_t size) const;

  // Whether the address lies in the mapping.
  bool holds(const void* address) const {
    const auto* byte = static_cast<const char*>(address);
    return byte >= static_cast<const char*>(base_) && byte < static_cast<const char*>(base_) + size_;
  }

  // Copies bytes of the file; false when the file no longer holds them.
  bool read(uint64_t offset, void* out, uint64_t size) const;

  // Whether the file still holds every byte mapped. A file cut short in
  // place after it was mapped (rather than replaced, which leaves the mapped
  // file whole) faults on its lost pages when they are read.
  bool intact() const;

  // A CPU buffer over the whole mapping for tensors to be placed in with
  // ggml_backend_tensor_alloc; ggml must never write to it. Null on failure.
  ggml_backend_buffer_t make_cpu_buffer() const;

 private:
  MappedModelFile(int descriptor, void* base, uint64_t size) : descriptor_(descriptor), base_(base), size_(size) {}

  int descriptor_;
  void* base_;
  uint64_t size_;
};

// A tensor to be placed at address, which lies in buffer's mapping; for the
// abort guard, place_in_mapping sets ok when ggml placed it.
struct PlaceInMappingCall {
  ggml_backend_buffer_t buffer;
  ggml_tensor* tensor;
  const void* address;
  bool ok;
};
void place_in_mapping(void* call);

}  // namespace tavro::zezuz
