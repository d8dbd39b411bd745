#pragma once

#include <cstdlib>
#include <memory>
#include <new>

namespace tavro::voices {

// A zero-filled buffer from the C allocator, for handing to native
// libraries; freed when it goes.
template <typename T>
class CBuffer {
 public:
  explicit CBuffer(std::size_t count) : data_(static_cast<T*>(std::calloc(count == 0 ? 1 : count, sizeof(T)))) {
    if (!data_) throw std::bad_alloc();
  }
  T* data() const { return data_.get(); }
  T& operator[](std::size_t i) const { return data_.get()[i]; }

 private:
  struct Free {
    void operator()(T* p) const { std::free(p); }
  };
  std::unique_ptr<T, Free> data_;
};

}  // namespace tavro::voices
