#include "tavro_cancel/tavro_cancel.h"

extern "C" bool tavro_cancel_requested(const int32_t* flag) {
  // The owner only ever moves the flag from 0 to non-zero, so a relaxed load
  // suffices: the caller acts on the value, not on memory published with it.
  return __atomic_load_n(flag, __ATOMIC_RELAXED) != 0;
}
