/*
 * Reads clock times written with colons and offers each reading to a sink as a time token. A span
 * with a second colon gets a reading with seconds or none at all. With one colon, the idiomatic
 * Hindi forms for half and quarter hours are tried first and the plain hour and minutes after
 * them, so one span can yield several readings with different weights.
 */
#include "lang/hi/hindi.h"

namespace tavro::normaliser::hi {
namespace {

constexpr std::int64_t whole_word_weight = 1200000;
constexpr std::int64_t quarter_past_weight = 1300000;
constexpr std::int64_t quarter_to_weight = 1200000;
constexpr std::int64_t clock_weight = 1400000;
constexpr std::int64_t seconds_weight = 1100000;

// A digit of either script with the given value.
bool digit_is(char32_t c, std::uint8_t value)
{
    const auto digit = hi_digit(c);
    return digit && digit->value == value;
}

// "h:30" in any mix of scripts, for the hour h.
bool half_past(std::u32string_view text, std::uint8_t hour)
{
    // The length test guards the four indexed reads and also keeps out forms such as "01:30".
    return text.size() == 4 && digit_is(text[0], hour) && text[1] == U':' && digit_is(text[2], 3) &&
           digit_is(text[3], 0);
}

std::optional<std::string_view> lookup(const HindiMap& table, std::u32string_view key)
{
    // The table is keyed by UTF-8. The result is a view into the table, so nothing is copied.
    const auto found = table.find(to_text(key));
    if (found == table.end())
        return std::nullopt;
    return std::string_view(found->second);
}

// Compares whole strings, so two digits of different scripts do not match, unlike in half_past.
bool is_one_of(std::u32string_view text, std::u32string_view ascii, std::u32string_view devanagari)
{
    return text == ascii || text == devanagari;
}

std::string time_token(std::initializer_list<std::pair<std::string_view, std::string_view>> fields)
{
    std::string body;
    for (const auto& [key, value] : fields)
        push_field(body, key, value);
    return "time { " + body + " }";
}

} // namespace

void hi_read_time(std::u32string_view span, std::size_t end, ReadingSink& sink)
{
    const std::size_t colon = span.find(U':');
    if (colon == std::u32string_view::npos)
        return;
    // words() returns a temporary string, which lives until time_token has built its own text from
    // it.
    const auto feature = [&](std::int64_t weight, auto words) {
        sink.emit(end, weight, rank_time, [&] { return time_token({{"morphosyntactic_features", words()}}); });
    };
    if (half_past(span, 1))
        feature(whole_word_weight, [] { return std::string("डेढ़"); });
    if (half_past(span, 2))
        feature(whole_word_weight, [] { return std::string("ढाई"); });
    const std::u32string_view hour = span.substr(0, colon);
    const std::u32string_view rest = span.substr(colon + 1);
    // A missing hour word does not end the function yet, because the quarter and half forms below
    // take their hour from other lookups.
    const auto hour_word = lookup(hi_hour_words(), hour);
    if (const std::size_t second_colon = rest.find(U':'); second_colon != std::u32string_view::npos) {
        const std::u32string_view minutes = rest.substr(0, second_colon);
        const std::u32string_view seconds = rest.substr(second_colon + 1);
        // Seconds share the word table of the minutes.
        const auto minute_word = lookup(hi_minute_words(), minutes);
        const auto second_word = lookup(hi_minute_words(), seconds);
        if (hour_word && minute_word && second_word)
            sink.emit(end, seconds_weight, rank_time, [&] {
                return time_token({{"hours", *hour_word}, {"minutes", *minute_word}, {"seconds", *second_word}});
            });
        return;
    }
    // At 15 and 30 past, the word of the current hour follows the prefix, and that word's own
    // weight is added to the base. For "1:30" this can come on top of the special word emitted
    // above.
    const bool quarter = is_one_of(rest, U"15", U"१५");
    if (quarter || is_one_of(rest, U"30", U"३०"))
        if (const auto word = hi_digit_text_word(hour))
            feature(quarter_past_weight + word->second,
                    [&] { return std::string(quarter ? "सवा " : "साढ़े ") + std::string(word->first); });
    // The form for a quarter to is built on the coming hour: 3:45 is said as a quarter less than
    // four.
    if (is_one_of(rest, U"45", U"४५"))
        if (const auto next = hi_next_number_word(hour))
            feature(quarter_to_weight, [&] { return "पौने " + std::string(*next); });
    if (!hour_word)
        return;
    // A full hour gives the hour alone; the return keeps "00" from being read as minutes as well.
    if (is_one_of(rest, U"00", U"००")) {
        sink.emit(end, clock_weight, rank_time, [&] { return time_token({{"hours", *hour_word}}); });
        return;
    }
    if (const auto minute_word = lookup(hi_minute_words(), rest))
        sink.emit(end, clock_weight, rank_time,
                  [&] { return time_token({{"hours", *hour_word}, {"minutes", *minute_word}}); });
}

} // namespace tavro::normaliser::hi
