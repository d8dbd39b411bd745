// The caller's cancel flag: an int32 another thread may set at any time.
#pragma once

#include <atomic>
#include <cstdint>

namespace tavro::zezuz {

// True when the flag is set; a null flag is never set.
inline bool cancel_requested(const int32_t* flag) {
  return flag && std::atomic_ref<int32_t>(*const_cast<int32_t*>(flag)).load(std::memory_order_relaxed) != 0;
}

}  // namespace tavro::zezuz
