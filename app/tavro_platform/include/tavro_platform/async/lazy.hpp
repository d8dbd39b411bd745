#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

// A value made on first use, for services that are costly to build and may
// never be needed. For the main loop's thread. When making it fails, the
// next use tries again.
namespace tavro::platform {

template <typename T>
class Lazy {
 public:
  explicit Lazy(std::function<T()> make) : make_(std::move(make)) {}
  Lazy(const Lazy&) = delete;
  Lazy& operator=(const Lazy&) = delete;

  T& get() {
    if (!value_) {
      if (making_) throw std::logic_error("a lazy value was needed while it was being made");
      making_ = true;
      try {
        value_.emplace(make_());
      } catch (...) {
        making_ = false;
        throw;
      }
      making_ = false;
    }
    return *value_;
  }
  T& operator*() { return get(); }
  T* operator->() { return &get(); }

  bool isMade() const { return value_.has_value(); }

 private:
  std::function<T()> make_;
  std::optional<T> value_;
  bool making_ = false;
};

}  // namespace tavro::platform
