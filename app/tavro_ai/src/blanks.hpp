#pragma once

#include <string>
#include <string_view>

// ECMAScript-style trimming of UTF-8 text, as the prompts and replies
// written for the language models expect.
namespace tavro::ai {

// Removes ECMAScript white space and line terminators at both ends.
std::string trimBlanks(std::string_view text);
// Removes them at the end only.
std::string trimBlanksEnd(std::string_view text);

}  // namespace tavro::ai
