#pragma once
// E-mail addresses, domain names, URLs, slash-joined words and card numbers
// after a card phrase, as electronic items whose fields hold the address
// speller's text. The form filter picks one of the five forms.

#include "lang/en/text_scan.h"
#include "language.h"

#include <string>
#include <vector>

namespace tavro::normaliser::en {

inline constexpr std::int64_t electronic_base_weight = 1110000;

struct UrlPrefix {
    std::string text; // spoken protocol, ending in a space
    std::size_t domain_start;
    std::int64_t cost;
};

std::vector<UrlPrefix> en_url_prefixes(Chars chars, std::size_t start);

} // namespace tavro::normaliser::en
