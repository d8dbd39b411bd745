#pragma once
// Ordinal words from cardinal words: "vinte e um" is "vigésimo primeiro".

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::pt {

// Cardinal words below one hundred.
std::optional<std::string> pt_ordinal_words(std::string_view cardinal);
// Cardinal words below one thousand, hundreds included.
std::optional<std::string> pt_ordinal_words_below_thousand(std::string_view cardinal);

} // namespace tavro::normaliser::pt
