#pragma once
// Hungarian "két" for "kettő" before the noun a number counts ("két
// macska", "huszonkét alma").

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::hu {

std::optional<std::string> hu_counted_form(std::string_view number, std::string_view noun);

} // namespace tavro::normaliser::hu
