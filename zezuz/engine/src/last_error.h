// The calling thread's last error text of the C interface.
#pragma once

#include <string_view>

namespace tavro::zezuz {

void set_last_error(std::string_view text);
const char* last_error();

}  // namespace tavro::zezuz
