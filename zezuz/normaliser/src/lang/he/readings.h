#pragma once
// What every Hebrew reader returns: its readings of one span text in a
// fixed order, each spoken words and a weight (lower is preferred). The
// order is binding: a candidate names its reading by its place in it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::he {

struct HeReading {
    std::string words;
    std::int64_t weight;
};
using HeReadings = std::vector<HeReading>;

// The length in bytes of a dash ("-", maqaf, en dash, em dash) at byte i, or 0.
std::size_t he_dash_length(std::string_view text, std::size_t i);
// The length of "-" or the minus sign at the start of the text, or 0.
std::size_t he_sign_length(std::string_view text);
// "מינוס " for a text that starts with a sign, else nothing.
inline std::string_view he_sign_words(std::string_view text) { return he_sign_length(text) > 0 ? "מינוס " : ""; }
// Whether the text is written "3" to "10": the counts that take a plural noun.
inline bool he_is_three_to_ten(std::string_view text)
{
    return (text.size() == 1 && text[0] >= '3' && text[0] <= '9') || text == "10";
}

} // namespace tavro::normaliser::he
