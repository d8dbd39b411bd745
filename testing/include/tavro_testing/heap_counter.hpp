#pragma once

// Counts the heap a benchmark's work takes through operator new, so that the
// peak of one call can be read apart from its input and from whatever the
// process held before. Include this header in exactly one source file of a
// program: it replaces the global operator new and delete. Blocks that C
// libraries take with malloc are not counted.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace tavro::testing {

inline std::atomic<std::size_t> heapLiveBytes{0};
inline std::atomic<std::size_t> heapPeakBytes{0};

inline void noteHeapAllocation(std::size_t size) {
  const std::size_t now = heapLiveBytes.fetch_add(size) + size;
  std::size_t peak = heapPeakBytes.load();
  while (now > peak && !heapPeakBytes.compare_exchange_weak(peak, now)) {
  }
}

// The most the call took at once beyond what was live when it began.
template <typename Work>
std::size_t peakHeapOf(Work&& work) {
  const std::size_t before = heapLiveBytes.load();
  heapPeakBytes.store(before);
  work();
  return heapPeakBytes.load() - before;
}

}  // namespace tavro::testing

// Each block carries its size in front, so that freeing can subtract it.
void* operator new(std::size_t size) {
  auto* block = static_cast<std::size_t*>(std::malloc(size + sizeof(std::max_align_t)));
  if (!block) throw std::bad_alloc();
  *block = size;
  tavro::testing::noteHeapAllocation(size);
  return reinterpret_cast<char*>(block) + sizeof(std::max_align_t);
}

// GCC cannot see that the block came from malloc in operator new above.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* pointer) noexcept {
  if (!pointer) return;
  char* block = static_cast<char*>(pointer) - sizeof(std::max_align_t);
  tavro::testing::heapLiveBytes.fetch_sub(*reinterpret_cast<std::size_t*>(block));
  std::free(block);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }
