#pragma once
// The Punjabi word tables: table texts looked up by key (the 25 texts of
// the registry parsed once for all threads, any other text once per
// thread), a direct array for one- and two-digit keys, prefix sets for
// readers that grow a span, and the magnitude rows by last character.

#include "lang/pa/affix_tables.h"

#include <array>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tavro::normaliser::pa {

// The table texts, each the identity under which it is looked up.
namespace table {
std::string_view abbreviations();
std::string_view roman_numerals();
std::string_view roman_ordinals();
std::string_view ordinal_suffixes();
std::string_view ordinals();
std::string_view latin_letters();
std::string_view powers();
std::string_view symbols();
std::string_view gurmukhi_chars();
std::string_view domain_endings();
std::string_view file_extensions();
std::string_view electronic_symbols();
std::string_view subscript_digits();
std::string_view url_prefixes();
std::string_view day_numbers();
std::string_view day_words();
std::string_view month_numbers();
std::string_view month_names();
std::string_view month_abbreviations();
std::string_view hours();
std::string_view minutes();
std::string_view minor_currencies();
std::string_view fractions();
std::string_view next_numbers();
} // namespace table

// The registry's texts in the order it parses them.
std::vector<std::string_view> pa_registry_texts();

// The value of key in a table text: the first row of the key wins; a row
// without a tab is its own key and value; "#" starts no comment.
std::optional<std::string_view> pa_lookup_word(std::string_view table_text, std::string_view key);

// One- and two-digit keys of either script, each its own slot: "5", "05",
// "੫" and "੦੫" are four.
std::optional<std::size_t> pa_small_number_key(std::string_view text);

struct SmallNumberTable {
    std::array<std::optional<std::string_view>, 420> slots;
    std::string_view text;
};
SmallNumberTable pa_build_small_number_table(std::string_view table_text);
std::optional<std::string_view> pa_small_number_lookup(const SmallNumberTable& table, std::string_view key);

struct PrefixKeySets {
    std::unordered_set<std::string_view> prefixes;
    std::unordered_set<std::string_view> keys;
};
PrefixKeySets pa_build_prefix_key_sets(std::initializer_list<std::string_view> table_texts);
// Whether the text is a key or may grow into one, or a key ends inside it.
bool pa_prefix_key_match(const PrefixKeySets& sets, std::string_view text);

// The magnitude rows whose written form ends with the character before byte
// position at.
const std::vector<AffixEntry>& pa_magnitudes_ending_at(std::string_view text, std::size_t at);

} // namespace tavro::normaliser::pa
