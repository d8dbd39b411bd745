#pragma once

#include "tavro_platform/text/regex.hpp"

#include <string_view>

// The library's fixed expressions, compiled once for the whole process.
namespace tavro::ai::detail {

const platform::Regex& fixedRegex(std::u16string_view pattern, platform::RegexOptions options = {});

// Whether the expression matches somewhere in UTF-8 text.
bool matchesUtf8(const platform::Regex& regex, std::string_view utf8);

}  // namespace tavro::ai::detail
