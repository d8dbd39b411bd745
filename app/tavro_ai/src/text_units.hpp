#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text lengths as the editor counts them (UTF-16 code units) over UTF-8
// strings, and ECMAScript-style trimming.
namespace tavro::ai {

std::size_t utf16Length(std::string_view utf8);
// The longest prefix of at most units UTF-16 code units that splits no character.
std::string utf16Prefix(std::string_view utf8, std::size_t units);
// Removes ECMAScript white space and line terminators at both ends.
std::string trimBlanks(std::string_view text);
// Removes them at the end only.
std::string trimBlanksEnd(std::string_view text);

}  // namespace tavro::ai
