/*
 * Reads a decimal number at one position, the integer part as a cardinal and the fraction digit by
 * digit; ko_decimal_tagger adds the readings that begin with a minus sign or the minus word.
 */
#include "lang/ko/taggers/taggers.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::ko {

KoList ko_decimal_candidates(Chars text, std::size_t p)
{
    KoList list;
    if (p >= text.size() || !is_ascii_digit(text[p]))
        return list;
    // A leading zero must be the whole integer part: "0.5" is read, but in "05.2" a digit follows
    // the zero and the list stays empty.
    const std::size_t e = text[p] == U'0' ? p + 1 : ko_digit_run_end(text, p);
    if (e - p > ko_longest_number || e >= text.size() || text[e] != U'.')
        return list;
    const std::size_t f = ko_digit_run_end(text, e + 1);
    std::string integer;
    ko_read_cardinal_digits(text, p, e, integer);
    std::string fraction;
    // Each longer fraction is a candidate too: "3.14" gives 3.1 ending at 3 and 3.14 ending at 4.
    for (std::size_t k = e + 1; k < f; ++k) {
        fraction += ko_spoken_digit(text[k]);
        std::string inner;
        ko_write_field(inner, "integer_part", integer);
        inner += ' ';
        ko_write_field(inner, "fractional_part", fraction);
        ko_add_candidate(list, k + 1, std::move(inner), 0);
    }
    return list;
}

std::string_view ko_spoken_digit(char32_t digit)
{
    static constexpr std::array<std::string_view, 10> words{"영", "일", "이", "삼", "사", "오", "육", "칠", "팔", "구"};
    // The digit must be ASCII 0 to 9, since it is the index.
    return words[digit - U'0'];
}

KoList ko_decimal_tagger(Chars text, std::size_t p)
{
    if (p < text.size() && is_ascii_digit(text[p])) {
        const std::size_t r = ko_digit_run_end(text, p);
        if (r >= text.size() || text[r] != U'.')
            return {};
    }
    KoList result = ko_decimal_candidates(text, p);
    std::size_t s = 0;
    if (p < text.size() && text[p] == U'-')
        s = p + 1;
    else if (ko_starts_with(text, p, ko_minus_word))
        s = p + ko_minus_word.size();
    else
        return result;
    for (KoListCandidate& item : ko_decimal_candidates(text, s))
        ko_add_candidate(result, item.end, "negative: \"마이너스\" " + item.text, item.weight);
    return result;
}

} // namespace tavro::normaliser::ko
