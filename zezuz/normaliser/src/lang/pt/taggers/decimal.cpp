/*
 * Reads decimal numbers and numbers followed by a quantity word, and writes them as decimal token
 * text. The comma form is tried on the whole text first; failing that, the text is cut after its
 * last digit and the rest must be a listed quantity word, with the number before it read as a
 * comma form or a whole number. The tagger offers each span end separately, so "1,5" and "1,5
 * milhões" can both become candidates.
 */
#include "lang/pt/taggers/decimal.h"

#include "lang/common/span_white.h"
#include "lang/pt/tables.h"
#include "lang/pt/taggers/cardinal.h"
#include "lang/pt/taggers/taggers.h"
#include "text/ascii_chars.h"

#include <algorithm>

namespace tavro::normaliser::pt {
namespace {

constexpr std::size_t longest_fraction = 15;
constexpr std::size_t longest_integer = 12;

} // namespace

std::optional<PtReading> pt_decimal_comma_fields(Chars text)
{
    const auto comma = std::find(text.begin(), text.end(), U',');
    if (comma == text.end())
        return std::nullopt;
    const std::size_t i = static_cast<std::size_t>(comma - text.begin());
    const Chars integer = text.subspan(0, i), fraction = text.subspan(i + 1);
    // The split is at the first comma, so a second comma lands in the fraction and is refused
    // here, as is a text ending in its comma.
    if (fraction.empty() || fraction.size() > longest_fraction ||
        !std::all_of(fraction.begin(), fraction.end(), is_ascii_digit))
        return std::nullopt;
    PtReading integer_words;
    if (i == 0)
        return std::nullopt;
    // A lone zero is the one integer part that may begin with 0: "0,5" is read, "05,3" and ",5"
    // are not.
    if (i == 1 && integer[0] == '0') {
        integer_words = {pt_cardinal_words().zero_word, 0};
    } else {
        if (i > longest_integer || integer[0] == '0')
            return std::nullopt;
        // Takes digits alone, so a grouped "1.234,5" is refused. "3,14" gives "três" and then "um
        // quatro", one word per digit.
        auto read = pt_spell_plain_digits(integer);
        if (!read)
            return std::nullopt;
        integer_words = std::move(*read);
    }
    std::string out = "integer_part: \"" + integer_words.words + "\"  fractional_part: \"";
    for (std::size_t k = 0; k < fraction.size(); ++k) {
        if (k > 0)
            out += ' ';
        out += pt_digit_words()[fraction[k] - '0'];
    }
    out += '"';
    return PtReading{std::move(out), integer_words.adjustment};
}

std::optional<PtReading> pt_decimal_fields(Chars text)
{
    if (auto comma = pt_decimal_comma_fields(text))
        return comma;
    const auto last_digit = std::find_if(text.rbegin(), text.rend(), is_ascii_digit);
    if (last_digit == text.rend())
        return std::nullopt;
    // The distance from a reverse iterator to rend is the index just after that digit: 1 for "3
    // mil", 3 for "1,5 milhões".
    const std::size_t e = static_cast<std::size_t>(text.rend() - last_digit);
    const std::size_t suffix_start = pt_skip_space(text, e);
    if (suffix_start == text.size())
        return std::nullopt;
    const auto quantity = pt_table_lookup(pt_decimal_quantities(), pt_utf8(text.subspan(suffix_start)));
    if (!quantity)
        return std::nullopt;
    const Chars number = text.subspan(0, e);
    // The quantity follows the comma fields with no space between, unlike the whole-number form
    // below; both are part of the emitted text.
    if (auto comma = pt_decimal_comma_fields(number))
        return PtReading{comma->words + "quantity: \"" + *quantity + "\"", comma->adjustment};
    if (number.size() > longest_integer)
        return std::nullopt;
    const auto integer = pt_spell_plain_digits(number);
    if (!integer)
        return std::nullopt;
    return PtReading{"integer_part: \"" + integer->words + "\" quantity: \"" + *quantity + "\"", integer->adjustment};
}

std::optional<PtReading> pt_decimal_token(Chars text)
{
    // One minus is removed; a second stays in the integer part, where the digit speller refuses
    // it.
    const bool negative = !text.empty() && text[0] == '-';
    const auto fields = pt_decimal_fields(negative ? text.subspan(1) : text);
    if (!fields)
        return std::nullopt;
    return PtReading{std::string("decimal { ") + (negative ? "negative: \"true\" " : "") + fields->words + " }",
                     fields->adjustment};
}

void PtDecimalTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const char32_t c = chars[pos];
    if (is_span_white(c) || !(is_ascii_digit(c) || c == '-'))
        return;
    // One word more than the numeric count leaves room for the quantity word, as in "3 mil".
    const std::size_t spans = 1 + pt_count_numeric_words(chars, pos, 1);
    for (std::size_t end : pt_word_ends(chars, pos, spans))
        if (auto token = pt_decimal_token(chars.subspan(pos, end - pos)))
            out.push_back({std::move(token->words), static_cast<std::uint32_t>(end), weight_ + token->adjustment, 0});
}

} // namespace tavro::normaliser::pt
