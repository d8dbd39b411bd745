#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small text helpers for reading the binder's values.
namespace tavro::scriv {

bool isWhiteSpace(char c);
std::string trim(std::string_view text);
// Parts between runs of white space; empty parts are not made.
std::vector<std::string_view> splitOnSpace(std::string_view text);
// Trimmed, an optional sign, then decimal digits or hexadecimal ones after
// 0x or 0X; anything else is absent.
std::optional<std::int64_t> parseInteger(std::string_view text);
// "Yes" and "No" after trimming, exactly; anything else is absent.
std::optional<bool> parseYesNo(std::string_view text);
// A value of the package as a sentence may quote it: a backslash doubled,
// line feed, carriage return and tab as \n, \r and \t, the other control
// characters and the line and paragraph separators as \u and four hex
// digits, so that no value breaks or shifts the sentence's lines.
std::string escapedForSentence(std::string_view text);

}  // namespace tavro::scriv
