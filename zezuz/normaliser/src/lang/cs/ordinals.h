#pragma once
// Czech ordinals: ordinal words, Roman numerals, regnal names, section
// headings, centuries, floors, places and classes, bare ordinals.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::cs {

std::optional<std::string> cs_ordinal_words(std::uint64_t v);
std::optional<std::string> cs_ordinal_words_neuter(std::uint64_t v);
std::optional<std::string> cs_ordinal_words_feminine(std::uint64_t v);
// The first character in its full upper-case mapping.
std::string capitalize_first(std::string_view text);
std::optional<unsigned> cs_roman_value(std::string_view text);
bool cs_is_roman_or_title_word(std::string_view text);
// before: the word one space before the token, which may ask a case of an
// ordinal before its noun ("v 19. století"), or empty.
std::optional<std::string> cs_ordinal_phrase_reading(std::string_view token, std::string_view before = {});

} // namespace tavro::normaliser::cs
