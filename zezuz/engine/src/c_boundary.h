// Keeps exceptions from crossing the C interface: an escaping exception
// becomes a failure with the thread's last error set.
#pragma once

#include "last_error.h"

#include <exception>
#include <new>

namespace tavro::zezuz {

template <typename Result, typename Body>
Result at_c_boundary(Result failure, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    set_last_error("tavro_zezuz: out of memory");
  } catch (const std::exception& e) {
    set_last_error(e.what());
  } catch (...) {
    set_last_error("tavro_zezuz: internal error");
  }
  return failure;
}

}  // namespace tavro::zezuz
