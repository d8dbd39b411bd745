/*
 * Reads ordinals written as digits and 번째, with an optional particle and 부터 or 까지 behind. The end
 * of the digit run is tested for 번째 before any reading is made. Readings then come from a table or
 * from the cardinal reader, and each is used only if 번째 stands at its own end. Every reading that
 * passes gives one candidate for each possible end of the suffix.
 */
#include "lang/ko/tables.h"
#include "lang/ko/taggers/taggers.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ko {
namespace {

constexpr std::u32string_view ordinal_suffix = U"번째";
constexpr std::array<char32_t, 9> particles{U'가', U'이', U'은', U'는', U'를', U'을', U'로', U'도', U'다'};

struct Reading {
    std::string words;
    std::size_t end;
    std::int64_t weight;
};

// Native readings for 0 to 39, Sino-Korean ones from 40 on.
std::vector<Reading> number_readings(Chars text, std::size_t p, std::size_t digits_end)
{
    std::vector<Reading> readings;
    PrefixWalk walk = word_table_prefix_walk(ko_ordinal_numbers(), text, p);
    while (const auto match = word_table_prefix_next(walk))
        readings.push_back({match->entry->spoken, p + match->consumed, match->entry->weight});
    // A run of more than 17 digits gets no reading from this loop, because 번째 then lies beyond
    // last.
    const std::size_t last = text[p] == U'0' ? p + 1 : std::min(digits_end, p + ko_longest_number);
    for (std::size_t t = p + 1; t <= last; ++t) {
        const std::size_t n = t - p;
        // One-digit numbers and 10 to 39 are left to the table, so 21번째 gets no second reading
        // here, while 40번째 and 100번째 do get one.
        if (!ko_starts_with(text, t, ordinal_suffix) || n == 1 || (n == 2 && text[p] <= U'3'))
            continue;
        std::string words;
        ko_read_cardinal_digits(text, p, t, words);
        readings.push_back({std::move(words), t, 0});
    }
    return readings;
}

} // namespace

KoList ko_ordinal_candidates(Chars text, std::size_t p)
{
    KoList result;
    if (p >= text.size() || !is_ascii_digit(text[p]))
        return result;
    const std::size_t digits_end = ko_digit_run_end(text, p);
    if (!ko_starts_with(text, digits_end, ordinal_suffix))
        return result;
    for (const Reading& reading : number_readings(text, p, digits_end)) {
        // The table walk can also match a shorter prefix, such as the 2 of 21번째. A 1 follows it,
        // not 번째, so it is dropped.
        if (!ko_starts_with(text, reading.end, ordinal_suffix))
            continue;
        // The ends after 번째: alone, with a particle, then each with 부터 or
        // 까지; the words copy 번째 and the suffix as written.
        const std::size_t e0 = reading.end + ordinal_suffix.size();
        std::vector<std::size_t> ends{e0};
        if (e0 < text.size() && std::find(particles.begin(), particles.end(), text[e0]) != particles.end())
            ends.push_back(e0 + 1);
        // The count is fixed before the loop because the loop appends to ends. For 3번째로부터 read
        // from 0 the ends are 3, 4 and 6: after 번째, after 로 and after 부터.
        const std::size_t plain = ends.size();
        for (std::size_t i = 0; i < plain; ++i)
            if (ko_starts_with(text, ends[i], U"부터") || ko_starts_with(text, ends[i], U"까지"))
                ends.push_back(ends[i] + 2);
        for (const std::size_t end : ends) {
            std::string inner;
            ko_write_field(inner, "integer", [&](std::string& out) {
                out += reading.words;
                ko_append_utf8(out, text, reading.end, end);
            });
            ko_add_candidate(result, end, std::move(inner), reading.weight);
        }
    }
    return result;
}

} // namespace tavro::normaliser::ko
