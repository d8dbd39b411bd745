/*
 * Offers cardinal and decimal readings of a number, signed or not, that starts at a given
 * position. Both readers step over one leading minus, find the possible ends of the number through
 * shared helpers, and emit one reading per end with a weight and the text to write for it.
 */
#include "lang/it/number_words.h"
#include "lang/it/taggers/decimal_readings.h"
#include "lang/it/taggers/taggers.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::it {

inline constexpr std::int32_t it_negative_rank = 500;

namespace {

// Bare runs leave one digit, 10 to 20 and 22 to 24 to the time reader,
// which speaks them with the same words.
bool bare_run_offered(std::string_view d)
{
    if (d.size() == 1)
        return false;
    if (d.size() == 2) {
        const int v = (d[0] - '0') * 10 + (d[1] - '0');
        return d[0] != '0' && (v >= 25 || v == 21);
    }
    return d[0] != '0';
}

} // namespace

void ItCardinalTagger::read(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink) const
{
    const bool negative = chars[pos] == '-';
    const std::size_t start = pos + (negative ? 1 : 0);
    if (start >= chars.size() || !is_ascii_digit(chars[start]))
        return;
    it_walk_integer(chars, start, [&](std::size_t end, std::string_view digits) {
        const bool bare = !negative && end - start == digits.size();
        const bool leading_zero = digits.size() > 1 && digits[0] == '0';
        // Returning here drops one end only; the walk goes on to longer ones. "1.234" is not bare,
        // since five characters hold four digits, so only a leading zero could stop it, as in
        // "0.123".
        if (bare ? !bare_run_offered(digits) : leading_zero)
            return;
        const auto weight = it_cardinal_weight(digits);
        if (!weight)
            return;
        // digits is a view of the walker's own buffer, which grows at the next step, so the writer
        // may run only before this callback returns.
        sink.emit(end, it_number_weight + *weight, negative ? it_negative_rank : 0, [&] {
            std::string text = negative ? "cardinal { negative: \"true\" integer: \"" : "cardinal { integer: \"";
            it_spell_cardinal(digits, text);
            return text + "\" }";
        });
    });
}

void ItDecimalTagger::read(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink) const
{
    const bool negative = chars[pos] == '-';
    const std::size_t start = pos + (negative ? 1 : 0);
    if (start >= chars.size())
        return;
    // Readings are looked up past the minus, so "-3,5" uses the list kept for "3,5"; the local
    // pointer keeps that list alive through the loop.
    const ItDecimalReadings readings = it_decimal_readings(chars, start);
    for (const ItDecimalReading& r : *readings)
        sink.emit(r.end, it_number_weight + r.weight, negative ? it_negative_rank : 0, [&] {
            std::string text = negative ? "decimal { negative: \"true\" " : "decimal { ";
            it_write_decimal_fields(r, chars, text);
            return text + " preserve_order: true }";
        });
}

} // namespace tavro::normaliser::it
