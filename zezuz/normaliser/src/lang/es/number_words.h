#pragma once
// Spanish number words in the long scale (millón, billón = 10^12, trillón =
// 10^18), up to 24 digits, with the short forms "un", "veintiún", "ciento
// un": the verbalisers make "uno" or "una" of them where the noun asks.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::es {

inline constexpr std::size_t es_most_digits = 24;

struct EsNumberWords {
    std::string words;
    std::int64_t adjustment = 0; // −1,000 for each scale group of exactly one
};

// 1..999 as spoken below a thousand; none for 0 or above.
std::optional<std::string> es_words_under_thousand(unsigned value);

// Whether a digit string is a cardinal (no leading zero, at most 24 digits)
// and its weight adjustment; no words are built.
std::optional<std::int64_t> es_cardinal_cost(std::string_view digits);

// The words of a digit string and its adjustment, or none.
std::optional<EsNumberWords> es_cardinal_words(std::string_view digits);


// The digits of a span grouped by spaces or full stops (a head of one to
// three digits, then groups of three), or none; at most 24 digits.
std::optional<std::string> es_grouped_digits(std::span<const char32_t> chars);

// The ends of a grouped number starting at start: the run of digits, then,
// for a run of at most three, each following group of three after a space
// or full stop while the number holds at most 24 digits (every reader takes
// a span's digits with es_grouped_digits, which has none for more; going
// on, each start of a long run of groups cost a walk to its end).
template <class Visit>
void es_cardinal_span_ends(std::span<const char32_t> chars, std::size_t start, Visit&& visit)
{
    const auto digit = [&](std::size_t i) { return i < chars.size() && chars[i] >= '0' && chars[i] <= '9'; };
    if (!digit(start))
        return;
    std::size_t r = start;
    while (digit(r) && r - start <= es_most_digits)
        ++r;
    visit(r);
    if (r - start > 3)
        return;
    std::size_t c = r;
    for (std::size_t digits = r - start; digits + 3 <= es_most_digits && c + 4 <= chars.size() &&
                                         (chars[c] == ' ' || chars[c] == '.') && digit(c + 1) && digit(c + 2) &&
                                         digit(c + 3) && !digit(c + 4);
         digits += 3) {
        c += 4;
        visit(c);
    }
}

} // namespace tavro::normaliser::es
