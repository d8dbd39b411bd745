#pragma once
// Small text pieces the Indonesian readers share: a quoted field, spaces
// made no-break, a text split at every separator, ASCII lower case, digits.

#include "text/ascii_chars.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::id {

// key: "value"
std::string id_field(std::string_view key, std::string_view value);
inline bool starts_with_digit(std::string_view text) { return !text.empty() && is_ascii_digit(text.front()); }

struct IdSides {
    std::string_view left;
    std::string_view right;
};
// The text at the first dash, one space dropped on each side of it.
std::optional<IdSides> id_split_at_dash(std::string_view text, std::string_view dash);

} // namespace tavro::normaliser::id
