/*
 * Opens a model file, reads its tensor table and maps it whole, all through one descriptor. That
 * descriptor stays open as long as the object, because later copies and size checks go through it
 * rather than the path. Callers either use mapped bytes in place, after a check that they can be
 * paged in, or have them copied out by pread.
 */
#include "mapped_model_file.h"

#include <ggml-cpu.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace tavro::zezuz {
namespace {

// pread may deliver less than asked, so the loop goes on until size is used up. A return of 0
// means the file ended early and counts as failure.
bool read_all(int descriptor, uint64_t offset, char* out, uint64_t size) {
  while (size > 0) {
    const ssize_t got = pread(descriptor, out, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    offset += static_cast<uint64_t>(got);
    size -= static_cast<uint64_t>(got);
  }
  return true;
}

}  // namespace

std::shared_ptr<MappedModelFile> MappedModelFile::open(const std::string& path, GgufFile& table, std::string& why) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    why = "cannot open";
    return nullptr;
  }
  struct stat status {};
  // An empty file is refused here, as mmap rejects a length of 0.
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) {
    why = "not a readable file";
    close(descriptor);
    return nullptr;
  }
  const auto size = static_cast<uint64_t>(status.st_size);
  const auto read = [&](uint64_t offset, char* out, uint64_t count) {
    // Compares without adding, since offset + count could wrap around. For size 100, offset 90 and
    // count 20 the test is 20 <= 10, which fails.
    return offset <= size && count <= size - offset && read_all(descriptor, offset, out, count);
  };
  if (!read_gguf_table(read, size, table, why)) {
    close(descriptor);
    return nullptr;
  }
  void* base = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
  if (base == MAP_FAILED) {
    why = "cannot map";
    close(descriptor);
    return nullptr;
  }
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<MappedModelFile>(new MappedModelFile(descriptor, base, size));
}

MappedModelFile::~MappedModelFile() {
  munmap(base_, size_);
  close(descriptor_);
}

const void* MappedModelFile::at(uint64_t offset, uint64_t size) const {
  if (offset > size_ || size > size_ - offset || !intact()) return nullptr;
  const auto page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  // madvise needs a page-aligned start. With 4096-byte pages, offset 10000 and size 100 give first
  // 8192 and length 1908.
  const uint64_t first = offset / page * page;
  char* const start = static_cast<char*>(base_) + first;
  const uint64_t length = offset + size - first;
  // Reading the pages in now reports a file cut short as a failure
  // (EFAULT) here, where a plain read of the mapping would raise SIGBUS.
  if (length > 0 && madvise(start, length, MADV_POPULATE_READ) != 0) {
    if (errno != EINVAL) return nullptr;
    // A kernel before 5.14 cannot populate: it is asked to read ahead.
    madvise(start, length, MADV_WILLNEED);
  }
  return static_cast<const char*>(base_) + offset;
}

bool MappedModelFile::read(uint64_t offset, void* out, uint64_t size) const {
  return offset <= size_ && size <= size_ - offset && read_all(descriptor_, offset, static_cast<char*>(out), size);
}

bool MappedModelFile::intact() const {
  struct stat status {};
  // A file that has grown still passes, as only the mapped bytes matter.
  return fstat(descriptor_, &status) == 0 && static_cast<uint64_t>(status.st_size) >= size_;
}

ggml_backend_buffer_t MappedModelFile::make_cpu_buffer() const {
  // The buffer wraps the mapping without copying or owning it, so it must not be used after this
  // object is destroyed.
  ggml_backend_buffer_t buffer = ggml_backend_cpu_buffer_from_ptr(base_, size_);
  if (buffer) ggml_backend_buffer_set_usage(buffer, GGML_BACKEND_BUFFER_USAGE_WEIGHTS);
  return buffer;
}

void place_in_mapping(void* context) {
  auto* call = static_cast<PlaceInMappingCall*>(context);
  // ggml's tensors hold mutable pointers; nothing writes to weights.
  call->ok =
      ggml_backend_tensor_alloc(call->buffer, call->tensor, const_cast<void*>(call->address)) == GGML_STATUS_SUCCESS;
}

}  // namespace tavro::zezuz
