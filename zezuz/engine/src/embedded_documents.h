// The constant settings documents compiled into the library.
#pragma once

#include <string_view>

namespace tavro::zezuz {

std::string_view languages_document();
std::string_view generation_document();
std::string_view short_text_document();

}  // namespace tavro::zezuz
