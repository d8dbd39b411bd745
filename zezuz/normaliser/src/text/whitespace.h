#pragma once
// The one whitespace set every stage agrees on, and the collapsing of unusual
// whitespace that every incoming text goes through.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser {

// The 29 whitespace code points of Unicode 15.0.0, ascending.
const std::vector<char32_t>& unicode_whitespace_points();
bool is_whitespace(char32_t cp);

// Each whitespace run holding anything but U+0020 becomes one space; runs of
// plain spaces stay. None when the text holds no such run.
std::optional<std::string> collapse_whitespace_runs(std::string_view text);
// The text itself when collapsing reports no change.
std::string collapsed(std::string_view text);

// Runs of U+0020 become one.
std::string collapse_spaces(std::string_view text);

std::string_view trim_whitespace(std::string_view text);
std::string_view leading_whitespace(std::string_view text);
std::string_view trailing_whitespace(std::string_view text);

// Text steps report no change with none; a chain keeps the current text then.
template <class Step>
void chain_text_step(std::string& current, Step&& step)
{
    if (std::optional<std::string> next = step(std::string_view(current)))
        current = std::move(*next);
}

} // namespace tavro::normaliser
