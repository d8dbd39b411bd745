#pragma once
// Chinese "两" for "二" before a measure word ("两个", "两本").

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::zh {

std::optional<std::string> zh_counted_form(std::string_view number, std::string_view noun);

} // namespace tavro::normaliser::zh
