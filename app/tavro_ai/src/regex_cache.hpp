#pragma once

#include "fixed_patterns.hpp"
#include "tavro_platform/text/regex.hpp"

#include <string_view>

// The library's fixed expressions, compiled once for the whole process.
namespace tavro::ai::detail {

const platform::Regex& fixedRegex(const FixedPattern& pattern);

// Whether the expression matches somewhere in UTF-8 text.
bool matchesUtf8(const platform::Regex& regex, std::string_view utf8);

}  // namespace tavro::ai::detail
