#pragma once
// Rows that several languages list alike, kept once: the chemical symbols,
// the file name endings, the domain endings and the web address prefixes
// their electronic-address readers know, and the abbreviations that close a
// list. Each is a table file in tables/shared/, read once on first
// use.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser {

// In file order.
const std::vector<std::string>& chemical_symbols();
bool is_chemical_symbol(std::string_view text);

const std::vector<std::string>& file_extensions();
bool is_file_extension(std::string_view text);

// Languages that know more endings keep them besides.
const std::vector<std::string>& top_level_domains();
bool is_top_level_domain(std::string_view text);

struct UrlPrefix {
    std::string written;      // "https://www."
    std::string protocol_key; // "httpswww": the key of the language's spoken protocol words
    std::int64_t weight_over_first; // millionths added to the language's weight of the first row
};
// In the order they are tried.
const std::vector<UrlPrefix>& url_prefixes();

// Abbreviations after which a capitalised word begins a new sentence, in
// the language of the code.
bool is_closing_abbreviation(std::string_view text, std::string_view code);

} // namespace tavro::normaliser
