#pragma once
// The minus sign U+2212, which readers take for "-" before a number.

#include <optional>
#include <string_view>

namespace tavro::normaliser {

inline constexpr std::string_view minus_sign = "\u2212";

// A leading "-" or minus sign: the rest after it; none when there is no sign.
inline std::optional<std::string_view> after_minus(std::string_view text)
{
    if (text.starts_with('-'))
        return text.substr(1);
    if (text.starts_with(minus_sign))
        return text.substr(minus_sign.size());
    return std::nullopt;
}

} // namespace tavro::normaliser
