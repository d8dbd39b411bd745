// A number bound to what follows it and spoken as one phrase: a decade
// ("1990s"), a section ("12. §"), a year and its era ("44 BC") and a range
// of clock times ("9:30–12:00").

#include "lang/hu/numbers.h"
#include "lang/hu/taggers/taggers.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::hu {
namespace {

struct Era {
    std::u32string_view written;
    std::string_view spoken;
};
constexpr std::array<Era, 7> eras = {{
    {U"B.C.E.", "időszámításunk előtt"}, {U"BCE", "időszámításunk előtt"}, {U"B.C.", "Krisztus előtt"},
    {U"BC", "Krisztus előtt"}, {U"A.D.", "időszámításunk szerint"}, {U"AD", "időszámításunk szerint"},
    {U"C.E.", "időszámításunk szerint"},
}};

// The decade suffix by the tens digit of the year.
constexpr std::array<std::string_view, 10> decade_suffixes = {"es", "es", "as", "as", "es", "es", "as", "es", "as", "es"};

struct ClockTime {
    unsigned hours = 0, minutes = 0;
    std::size_t end = 0;
};

// One to three digits of the hour, ":" and exactly two digits of the minutes.
std::optional<ClockTime> clock_time(std::span<const char32_t> chars, std::size_t p)
{
    std::size_t i = p;
    unsigned hours = 0;
    while (i < chars.size() && i < p + 3 && is_ascii_digit(chars[i]))
        hours = hours * 10 + (chars[i++] - '0');
    if (i == p || i + 2 >= chars.size() || chars[i] != ':' || !is_ascii_digit(chars[i + 1]) || !is_ascii_digit(chars[i + 2]) ||
        (i + 3 < chars.size() && is_ascii_digit(chars[i + 3])))
        return std::nullopt;
    const unsigned minutes = (chars[i + 1] - '0') * 10 + (chars[i + 2] - '0');
    if (hours > 24 || minutes > 59)
        return std::nullopt;
    return ClockTime{hours, minutes, i + 3};
}

bool is_range_dash(char32_t c) { return c == '-' || c == 0x2013 || c == 0x2014; }

// The hours before "óra", "kettő" said "két" there ("tizenkét óra").
std::string hour_words(unsigned hours)
{
    constexpr std::string_view two = "kettő";
    std::string words = number_words(hours);
    if (words.ends_with(two))
        words.replace(words.size() - two.size(), two.size(), "két");
    return words;
}

std::string clock_words(const ClockTime& t, std::string_view hour_only, std::string_view with_minutes)
{
    if (t.minutes == 0)
        return hour_words(t.hours) + " " + std::string(hour_only);
    return hour_words(t.hours) + " óra " + number_words(t.minutes) + " " + std::string(with_minutes);
}

// "nyolc óra harminc", "tizenhat óra": a clock time without a case ending.
std::string plain_clock_words(const ClockTime& t)
{
    std::string words = hour_words(t.hours) + " óra";
    if (t.minutes != 0)
        words += " " + number_words(t.minutes);
    return words;
}

// Whether "között" (or "közötti", "közé") follows the space at `at`: the
// two ends of a range are then joined by "és" and neither takes a case
// ending ("8 és 16 óra között").
bool before_between(std::span<const char32_t> chars, std::size_t at)
{
    if (at >= chars.size() || chars[at] != ' ')
        return false;
    return std::any_of(between_words.begin(), between_words.end(), [&](std::u32string_view word) {
        return holds_at(chars, at + 1, word) &&
               (at + 1 + word.size() == chars.size() || !is_hu_letter(chars[at + 1 + word.size()]));
    });
}

} // namespace

void composite_tag(std::span<const char32_t> chars, std::size_t p, ReadingSink& sink)
{
    if (p >= chars.size() || !is_ascii_digit(chars[p]))
        return;
    if (p + 4 < chars.size() && all_digits(chars, p, p + 4)) {
        const unsigned y = (chars[p] - '0') * 1000 + (chars[p + 1] - '0') * 100 + (chars[p + 2] - '0') * 10;
        const bool decade = chars[p + 3] == '0' && y >= 1800 && y <= 2090;
        const std::size_t s = chars[p + 4] == '\'' ? p + 5 : p + 4;
        if (decade && s < chars.size() && chars[s] == 's') {
            sink.emit(s + 1, composite_weight, 0, [&] {
                const std::string_view suffix = decade_suffixes[(y / 10) % 10];
                return *name_field(fix_suffixed_stem(number_words(y) + std::string(suffix)) + " évek");
            });
            return;
        }
    }
    std::size_t i = p;
    std::uint64_t v = 0;
    bool fits = true;
    for (; i < chars.size() && is_ascii_digit(chars[i]); ++i)
        fits = fits && !__builtin_mul_overflow(v, 10u, &v) && !__builtin_add_overflow(v, chars[i] - '0', &v);
    if (i < chars.size() && fits) {
        const std::size_t j = i + (chars[i] == ' ' ? 1 : 0);
        if (j + 2 < chars.size() && chars[j] == '.' && chars[j + 1] == ' ' && chars[j + 2] == U'§') {
            sink.emit(j + 3, composite_weight, 0,
                      [&] { return *name_field(ordinal_word(number_words(v)) + " paragrafus"); });
            return;
        }
        if (chars[i] == ' ')
            for (const Era& era : eras)
                if (holds_at(chars, i + 1, era.written)) {
                    sink.emit(i + 1 + era.written.size(), composite_weight, 0,
                              [&] { return *name_field(std::string(era.spoken) + " " + number_words(v)); });
                    return;
                }
    }
    const auto first = clock_time(chars, p);
    if (!first)
        return;
    std::size_t k = first->end + (first->end < chars.size() && chars[first->end] == ' ' ? 1 : 0);
    if (k >= chars.size() || !is_range_dash(chars[k]))
        return;
    const std::size_t l = k + 1 + (k + 1 < chars.size() && chars[k + 1] == ' ' ? 1 : 0);
    const auto second = clock_time(chars, l);
    if (!second)
        return;
    sink.emit(second->end, composite_weight, 0, [&] {
        if (before_between(chars, second->end))
            return *name_field(plain_clock_words(*first) + " és " + plain_clock_words(*second));
        return *name_field(clock_words(*first, "órától", "perctől") + " " + clock_words(*second, "óráig", "percig"));
    });
}

} // namespace tavro::normaliser::hu
