#pragma once
// Spanish ordinal words from the cardinal words: "veintiún" gives
// "vigesimoprimero", "doscientos cinco" "ducentésimo quinto", "tres mil"
// "tresmilésimo".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::es {

std::optional<std::string> es_ordinal_under_hundred(std::string_view words);
std::optional<std::string> es_ordinal_words(std::string_view words);
// An exact number of thousands below a million: "dos mil" → "dosmilésimo".
std::optional<std::string> es_thousandth_words(std::string_view words);

struct EsOrdinalWords {
    std::string words;
    std::int64_t adjustment = 0;
};

// The masculine ordinal words of a digit string, with the cardinal's weight
// adjustment; none where the conversions have no words.
std::optional<EsOrdinalWords> es_ordinal_words_of_digits(std::string_view digits);

} // namespace tavro::normaliser::es
