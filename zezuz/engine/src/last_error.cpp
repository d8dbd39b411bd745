/*
 * Keeps one error text per thread; a pointer from last_error() lasts only until that thread sets
 * another.
 */
#include "last_error.h"

#include <string>

namespace tavro::zezuz {
namespace {
thread_local std::string t_last_error;
}

void set_last_error(std::string_view text) { t_last_error.assign(text); }

const char* last_error() { return t_last_error.c_str(); }

}  // namespace tavro::zezuz
