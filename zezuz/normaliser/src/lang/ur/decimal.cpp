/*
 * Reads an optional minus and a run of ASCII digits, then a scale word, a point with more digits,
 * or both, and reports each match to the sink with its end, weight and token text. The integer
 * part is worded first, and without those words nothing is reported. A plain whole number yields
 * nothing here either, since a reading needs a scale word or a fraction.
 */
#include "lang/ur/decimal.h"

#include "lang/ur/kinds.h"
#include "lang/ur/number_words.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ur {
namespace {

constexpr std::int64_t decimal_weight = 1'100'000;
constexpr std::array<std::u32string_view, 5> quantity_words = {U"ہزار", U"لاکھ", U"کروڑ", U"ارب", U"کھرب"};

std::size_t digits_from(std::span<const char32_t> chars, std::size_t i)
{
    while (i < chars.size() && is_ascii_digit(chars[i]))
        ++i;
    return i;
}

// The scale words that the text continues with at pos.
template <class Visit>
void quantities_at(std::span<const char32_t> chars, std::size_t pos, Visit visit)
{
    // The word must stand at pos itself, so a space after the digits prevents a match. The size
    // test comes first to keep std::equal inside the span.
    for (const std::u32string_view word : quantity_words)
        if (pos + word.size() <= chars.size() && std::equal(word.begin(), word.end(), chars.begin() + pos))
            visit(word, pos + word.size());
}

std::string utf8_word(std::u32string_view word)
{
    std::string out;
    for (const char32_t c : word)
        append_utf8(out, c);
    return out;
}

} // namespace

void ur_decimal_tagger(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    if (pos >= chars.size())
        return;
    const bool negative = chars[pos] == U'-';
    const std::size_t start = negative ? pos + 1 : pos;
    if (start >= chars.size() || !is_ascii_digit(chars[start]))
        return;
    const std::size_t int_end = digits_from(chars, start);
    const auto integer = ur_cardinal_readings(chars.subspan(start, int_end - start));
    if (!integer)
        return;
    // Shared by the readings below: neither a fraction nor a scale word changes the weight.
    const std::int64_t weight = decimal_weight + integer->weight;
    const std::string head = negative ? "decimal { negative: \"true\" integer_part: \"" : "decimal { integer_part: \"";
    quantities_at(chars, int_end, [&](std::u32string_view word, std::size_t end) {
        sink.emit(end, weight, rank_of(UrKind::decimal),
                  [&] { return head + integer->words + "\" quantity: \"" + utf8_word(word) + "\" }"; });
    });
    // A point counts only with a digit after it, so "12." gives no fraction.
    if (int_end + 1 >= chars.size() || chars[int_end] != U'.' || !is_ascii_digit(chars[int_end + 1]))
        return;
    const std::size_t frac_end = digits_from(chars, int_end + 1);
    // The digit words are dereferenced untested because the span holds at least one character and
    // nothing but ASCII digits.
    const auto fraction = [&] {
        return head + integer->words + "\" fractional_part: \"" +
               *ur_digit_words(chars.subspan(int_end + 1, frac_end - int_end - 1)) + "\"";
    };
    sink.emit(frac_end, weight, rank_of(UrKind::decimal), [&] { return fraction() + " }"; });
    // For "2.5لاکھ" the sink gets two readings of equal weight, one ending at 3 after the 5 and
    // one at 7 after the word.
    quantities_at(chars, frac_end, [&](std::u32string_view word, std::size_t end) {
        sink.emit(end, weight, rank_of(UrKind::decimal),
                  [&] { return fraction() + " quantity: \"" + utf8_word(word) + "\" }"; });
    });
}

} // namespace tavro::normaliser::ur
