#pragma once
// What the span proposer and the other readers use of the numeric tagger.

#include <set>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::te {

// The thirteen quantity words that may follow a number, in the order they
// are tried, and the set of their last code points.
std::span<const std::string_view> te_scale_words();
const std::set<char32_t>& te_scale_word_endings();
// cardinal { [negative: "true"] integer: "words" }
std::string te_cardinal_token_text(bool negative, std::string_view words);

} // namespace tavro::normaliser::te
