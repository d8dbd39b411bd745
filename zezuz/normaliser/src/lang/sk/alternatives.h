#pragma once
// The ordered readings a Slovak class offers for one span. The proposer
// builds each list while the thread only proposes, when every text stays
// empty; the writer builds it again and takes the reading at the chosen
// candidate's place, so both modes must add the same readings, in the same
// order, with the same weights.

#include "lang/common/spaces.h"
#include "lang/sk/number.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser::sk {

struct Alternative {
    std::string text; // empty while proposing
    double weight = 0.0;
};
using Alternatives = std::vector<Alternative>;

// Adds a reading; its words are built only when the thread writes.
template <class Build>
void add_alternative(Alternatives& list, double weight, Build&& build)
{
    list.push_back({sk_recognise_only() ? std::string() : std::string(std::forward<Build>(build)()), weight});
}

// Text helpers the class readers share: spaces are U+0020 only.
// An ASCII letter or one of the 34 Slovak accented letters.
bool sk_is_letter(char32_t c);
// Non-empty, ASCII letters and the Slovak accented letters only.
bool sk_is_letter_word(std::string_view text);
// The byte positions of the dashes of the text, left to right.
std::vector<std::size_t> sk_dash_positions(std::string_view text, std::u32string_view dashes);
// The length in bytes of the character at i.
std::size_t sk_char_length(std::string_view text, std::size_t i);

std::string join_words(std::string_view a, std::string_view b);

} // namespace tavro::normaliser::sk
