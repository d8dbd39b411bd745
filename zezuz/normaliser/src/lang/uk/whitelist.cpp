// Abbreviations, a sign before a number, cents, the ampersand, a pair of
// Latin letters joined by "&", and titles.

#include "lang/uk/number_words.h"
#include "lang/common/one_space.h"
#include "lang/uk/readers.h"
#include "text/ascii_chars.h"

#include <charconv>

namespace tavro::normaliser::uk {

// Appends a reading for every rule that matches and never returns early, so one text can get
// several; a text that matches none leaves out as it was.
void uk_whitelist_readings(std::string_view text, WeightedTexts& out)
{
    if (const auto spoken = uk_lookup(uk_whitelist_rows(), text))
        out.push_back({std::string(*spoken), 106});
    for (const TsvRow& sign : uk_number_sign_rows()) {
        if (sign.size() != 3 || !text.starts_with(sign[0]))
            continue;
        const std::string_view number = drop_one_leading_space(text.substr(sign[0].size()));
        // Stays 0 if the third column does not start with a number, as from_chars then leaves it
        // alone; a rank of 2 gives weight 103.
        std::int32_t rank = 0;
        std::from_chars(sign[2].data(), sign[2].data() + sign[2].size(), rank);
        if (is_ascii_digits(number))
            if (const auto words = uk_grouped_cardinal_words(number))
                out.push_back({sign[1] + " " + *words, 101 + rank});
    }
    if (text.ends_with("¢")) {
        // "¢" takes two bytes in UTF-8, so the cut uses the length of the literal.
        const std::string_view number = drop_one_trailing_space(text.substr(0, text.size() - std::string_view("¢").size()));
        if (is_ascii_digits(number))
            if (const auto words = uk_grouped_cardinal_words(number))
                out.push_back({*words + " центів", 104});
    }
    if (text == "&")
        out.push_back({"і", 111});
    if (const std::size_t amp = text.find('&'); amp != std::string_view::npos) {
        const std::string_view left = drop_one_trailing_space(text.substr(0, amp));
        const std::string_view right = drop_one_leading_space(text.substr(amp + 1));
        // One byte on each side lets through ASCII characters only. "R & D" loses its spaces and
        // passes; "&" alone has two empty sides and does not.
        if (left.size() == 1 && right.size() == 1)
            if (const auto l = uk_letter_name(left[0]))
                if (const auto r = uk_letter_name(right[0]))
                    out.push_back({std::string(*l) + " і " + std::string(*r), 102});
    }
    if (const auto spoken = uk_lookup(uk_title_rows(), text))
        out.push_back({std::string(*spoken), 105});
}

} // namespace tavro::normaliser::uk
