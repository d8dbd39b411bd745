#pragma once
// Roman numerals after a ruler's name ("Ludwig XIV", "Louis XIV"), for
// centuries ("XIXe siècle", "XIX. Jahrhundert", "século XIX") and after the
// words that count with them ("Chapter IV") written as the text a
// language's own readers read aloud ("Ludwig der 14.", "19e siècle",
// "Chapter 4"), before tagging.

#include "text/utf8.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser {

struct RomanContexts {
    // Lower-case words after (or before) a numeral that make it a century.
    std::span<const std::u32string_view> century_after;
    std::span<const std::u32string_view> century_before;
    // Capitalised words after which a numeral counts something, not a ruler.
    std::span<const std::u32string_view> not_rulers;
    // Marks written right after a numeral that it keeps ("e", "er", ".").
    std::span<const std::u32string_view> suffixes;
    // The text for a value: a century's ("19e"), a ruler's ("der 14."); the
    // mark written after the numeral, if any, is passed along.
    std::string (*century)(unsigned value, std::u32string_view suffix);
    std::string (*ruler)(unsigned value, std::u32string_view suffix);
    // Where given, the only names a ruler's numeral follows ("Henry VIII"),
    // for a language whose capitalised words before a numeral are mostly
    // titles ("Rocky II", "Malcolm X").
    std::span<const std::u32string_view> rulers = {};
    // Whether a ruler's "I" stands only before a mark, "'s" or the end
    // ("Charles I, king", not "Mary I love"), where the word "I" is common.
    bool lone_one_before_mark = false;
    // Lower-case words after which a numeral counts ("Chapter IV"), and the
    // text for its value there ("4").
    std::span<const std::u32string_view> counted_before = {};
    std::string (*counted)(unsigned value) = nullptr;
};

// The text with each numeral in such a context written so; none when none is.
std::optional<CodePoints> rewrite_roman_numerals(std::span<const char32_t> chars, const RomanContexts& contexts);

} // namespace tavro::normaliser
