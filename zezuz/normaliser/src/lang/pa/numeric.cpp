/*
 * Reads cardinals, decimals, ordinals and fractions into tagged records of Punjabi words,
 * returning a cost or none. The readers take off a sign where they accept one, try table entries
 * and patterns in a fixed order, and leave the digit parts to the shared number reader. The order
 * matters, because the first match settles both the wording and the cost. Words are gathered in
 * local strings and written out once the whole text has been read, so a failed reading adds
 * nothing to the caller's output.
 */
#include "lang/pa/numeric.h"

#include "lang/common/code_points.h"
#include "lang/common/spaces.h"
#include "lang/pa/graph_utils.h"
#include "lang/pa/number_words.h"
#include "lang/pa/table_lines.h"
#include "lang/pa/tables.h"
#include "text/replace.h"
#include "text/utf8.h"
#include "text/whitespace.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::pa {
namespace {

constexpr std::array<std::string_view, 3> ordinal_endings{"ਵਾਂ", "ਵੇਂ", "ਵੀਂ"};
constexpr std::array<std::string_view, 4> english_endings{"st", "nd", "rd", "th"};
constexpr std::int64_t table_fraction_cost = -pa_cost_step;

// Matches lower-case endings and does not compare them with the number: 22th is taken like 22nd.
bool has_english_ending(std::string_view text)
{
    if (text.size() < 2)
        return false;
    for (std::string_view ending : english_endings)
        if (text.ends_with(ending))
            return true;
    return false;
}

bool head_fits(std::string_view head)
{
    // Counts code points, not bytes, so three Gurmukhi digits have length 3 although they take
    // nine bytes.
    const std::size_t length = code_point_count(head);
    return length >= 2 && length <= 5;
}

// The words carry their own spaces because they are written straight between two operands. Hyphen
// and en dash share one word.
std::optional<std::string_view> operator_word(char32_t c)
{
    switch (c) {
    case U'+':
        return " ਜੋੜ ";
    case U'-':
    case U'–':
        return " ਤੋਂ ";
    case U'=':
        return " ਬਰਾਬਰ ";
    case U'×':
        return " ਗੁਣਾ ";
    case U'÷':
        return " ਵੰਡ ";
    default:
        return std::nullopt;
    }
}

std::string utf8_of(std::u32string_view chars)
{
    std::string text;
    pa_append(text, chars);
    return text;
}

std::u32string_view trim_end(std::u32string_view chars)
{
    while (!chars.empty() && chars.back() == U' ')
        chars.remove_suffix(1);
    return chars;
}

std::size_t next_operator(std::u32string_view chars, std::size_t from)
{
    // Gives the size of the text when no operator is left, which callers use as the end of the
    // last operand.
    while (from < chars.size() && !operator_word(chars[from]))
        ++from;
    return from;
}

// An operand, then operators each with at most one space after it; the
// first operand may have one space before its operator, later ones any.
PaCost read_chain(std::u32string_view rest, std::string* words)
{
    std::size_t end = next_operator(rest, 0);
    std::size_t from = 0;
    while (from < end && rest[from] == U' ')
        ++from;
    const std::u32string_view first = trim_end(rest.substr(from, end - from));
    PaCost total = pa_number_words(utf8_of(first), words);
    if (!total)
        return std::nullopt;
    // Without an operator this is a single number whose outer spaces were trimmed, which the plain
    // reading does not accept.
    if (end == rest.size())
        return total;
    std::size_t at = from + first.size();
    // end holds an operator here, so at can be read without a size check. In "10 + 5" the first
    // operand ends at 2, the space moves at to 3, and that is where the plus stands; a second
    // space would leave at short of end and fail below.
    if (rest[at] == U' ')
        ++at;
    while (at < rest.size()) {
        if (at != end)
            return std::nullopt;
        pa_write(words, *operator_word(rest[at]));
        ++at;
        // One space is skipped. A second would stay at the front of the operand and make the
        // number reader refuse it.
        if (at < rest.size() && rest[at] == U' ')
            ++at;
        end = next_operator(rest, at);
        const std::u32string_view operand = trim_end(rest.substr(at, end - at));
        // Catches an operator at the end of the text, as in "10+", and two operators in a row.
        if (operand.empty())
            return std::nullopt;
        const PaCost cost = pa_number_words(utf8_of(operand), words);
        if (!cost)
            return std::nullopt;
        *total += *cost;
        // Jumps straight to the next operator, over the spaces trimmed from the operand, so their
        // number does not matter here.
        at = end;
    }
    return total;
}

PaCost cardinal_words(std::string_view rest, std::string* words)
{
    if (const PaCost plain = pa_number_words(rest, words))
        return plain;
    // The failed attempt may have left a head and scale word behind. words must belong to this
    // call alone, since clearing drops everything in it.
    if (words != nullptr)
        words->clear();
    const std::u32string chars = code_point_string(rest);
    std::size_t dashes = 0;
    bool other_operator = false;
    for (char32_t c : chars) {
        dashes += c == U'-' || c == U'–';
        other_operator = other_operator || c == U'+' || c == U'=' || c == U'×' || c == U'÷';
    }
    // A single dash is read only when no other operator stands beside it. "10-12" and "2+3=5" are
    // chains; "12-05-24" and "5-3=2" are not.
    if (dashes == 0 || (dashes == 1 && !other_operator)) {
        if (const PaCost chain = read_chain(chars, words))
            return chain;
        if (words != nullptr)
            words->clear();
    }
    // Each ordinal ending takes nine bytes in UTF-8, so a shorter text cannot hold one.
    if (rest.size() < 9)
        return std::nullopt;
    for (std::string_view ending : ordinal_endings)
        if (rest.ends_with(ending)) {
            // The ending is joined to the number words without a space. The endings exclude one
            // another, so the first match can return even when the number fails.
            const PaCost cost = pa_number_words(rest.substr(0, rest.size() - ending.size()), words);
            if (cost)
                pa_write(words, ending);
            return cost;
        }
    return std::nullopt;
}

struct FractionEnding {
    std::string_view written;
    enum Kind { half, quarter, three_quarters } kind;
};
// The slash forms start with a space so that the whole number is set apart: "11/2" does not match
// as 1 and a half. The single-character forms need no space.
constexpr std::array<FractionEnding, 9> fraction_endings{{
    {" 1/2", FractionEnding::half},
    {" ੧/੨", FractionEnding::half},
    {"½", FractionEnding::half},
    {" 1/4", FractionEnding::quarter},
    {" ੧/੪", FractionEnding::quarter},
    {"¼", FractionEnding::quarter},
    {" 3/4", FractionEnding::three_quarters},
    {" ੩/੪", FractionEnding::three_quarters},
    {"¾", FractionEnding::three_quarters},
}};

std::optional<std::string_view> slash_form(char32_t c)
{
    // In code point order from U+2150 to U+215E, because the character's offset is the index: ⅓ is
    // U+2153 and gives entry 3, "1/3". Halves and quarters lie outside this range and are covered
    // by the endings above.
    static constexpr std::array<std::string_view, 15> forms{"1/7", "1/9", "1/10", "1/3", "2/3", "1/5", "2/5", "3/5",
                                                            "4/5", "1/6", "5/6", "1/8", "3/8", "5/8", "7/8"};
    if (c < U'\u2150' || c > U'\u215E')
        return std::nullopt;
    return forms[c - U'\u2150'];
}

// A phrase for halves, quarters and three quarters after a whole number.
PaCost mixed_fraction(std::string_view rest, std::string* phrase)
{
    for (const FractionEnding& ending : fraction_endings) {
        if (!rest.ends_with(ending.written))
            continue;
        // Both "3½" and "3 ½" leave "3". A bare "½" leaves nothing, which the number reader
        // refuses.
        std::string_view number = rest.substr(0, rest.size() - ending.written.size());
        if (!number.empty() && number.back() == ' ')
            number.remove_suffix(1);
        std::string words;
        const PaCost cost = pa_number_words(number, &words);
        if (!cost)
            return std::nullopt;
        switch (ending.kind) {
        case FractionEnding::half:
            // One and two have half words of their own that replace the number words; from three
            // on, a prefix goes before them. "2 1/2" costs 0 for the 2 and -100000 in the end.
            if (number == "1" || number == "੧")
                pa_write(phrase, "ਡੇਢ");
            else if (number == "2" || number == "੨")
                pa_write(phrase, "ਢਾਈ");
            else
                pa_write(phrase, "ਸਾਢੇ " + words);
            return *cost - pa_cost_step;
        case FractionEnding::quarter:
            pa_write(phrase, "ਸਵਾ " + words);
            return *cost - pa_cost_step;
        case FractionEnding::three_quarters: {
            // Three quarters are counted back from the following number, so "5 3/4" needs the
            // table entry for 5. A number without an entry has no reading here, and the cost is
            // fixed, whatever the number reader gave.
            const auto next = pa_lookup_word(table::next_numbers(), number);
            if (!next)
                return std::nullopt;
            pa_write(phrase, "ਪੌਣੇ ");
            pa_write(phrase, *next);
            return table_fraction_cost;
        }
        }
    }
    return std::nullopt;
}

// Numerator over denominator, with a whole number before them.
PaCost fraction_parts(std::string_view rest, std::string* out)
{
    std::string text(rest);
    // Rewrites a single-character fraction in slash form so that one path handles both: "2⅓"
    // becomes "2 1/3", and "⅓" alone becomes "1/3".
    if (!text.empty())
        if (const auto form = slash_form(pa_last_char(text))) {
            const std::string before(trim_trailing_spaces(std::string_view(text).substr(0, pa_last_char_start(text))));
            text = before + (before.empty() ? "" : " ") + std::string(*form);
        }
    replace_all(text, " / ", "/");
    // Spaces must stand on both sides of the slash or on neither. "3 / 5" has become "3/5" by now,
    // while "3 /5" is refused.
    if (text.find(" /") != std::string::npos || text.find("/ ") != std::string::npos)
        return std::nullopt;
    std::string_view whole;
    std::string_view fraction = text;
    bool has_whole = false;
    const std::size_t space = text.rfind(' ');
    // The last space parts a whole number from the fraction only if a slash follows it. "2 1/3"
    // gives the whole 2 and the fraction 1/3. These views point into text, which must not change
    // from here on.
    if (space != std::string::npos && text.find('/', space) != std::string::npos && (space == 0 || text[space - 1] != '/')) {
        whole = trim_whitespace(std::string_view(text).substr(0, space));
        has_whole = true;
        fraction = std::string_view(text).substr(space + 1);
    }
    const std::size_t slash = fraction.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    std::string numerator;
    std::string denominator;
    std::string integer;
    const PaCost over = pa_number_words(trim_whitespace(fraction.substr(0, slash)), &numerator);
    // The denominator is tried only after the numerator was read, so an empty under stands for a
    // failure of either. In "1/2/3" the denominator would be "2/3", which is refused.
    const PaCost under = over ? pa_number_words(trim_whitespace(fraction.substr(slash + 1)), &denominator) : std::nullopt;
    if (!under)
        return std::nullopt;
    std::int64_t cost = *over + *under;
    if (has_whole) {
        const PaCost integer_cost = pa_number_words(whole, &integer);
        if (!integer_cost)
            return std::nullopt;
        // The whole number is checked before the first field is written, so out never holds half a
        // fraction.
        cost += *integer_cost;
        pa_write_field(out, "integer_part", integer);
        pa_write(out, " ");
    }
    pa_write_field(out, "numerator", numerator);
    pa_write(out, " ");
    pa_write_field(out, "denominator", denominator);
    return cost;
}

} // namespace

PaCost pa_read_cardinal(std::string_view text, std::string* out)
{
    const PaSign sign = pa_split_sign(text);
    std::string words;
    // The sign is already gone, so the minus of "-5" is not taken for an operator. Without out,
    // the words are not collected and only the cost is worked out.
    const PaCost cost = cardinal_words(sign.rest, out != nullptr ? &words : nullptr);
    if (!cost)
        return std::nullopt;
    pa_write(out, "cardinal { ");
    pa_write(out, sign.field);
    pa_write_field(out, "integer", words);
    pa_write(out, " }");
    return cost;
}

PaCost pa_read_decimal(std::string_view text, std::string* out)
{
    const PaSign sign = pa_split_sign(text);
    const std::string_view rest = sign.rest;
    std::optional<std::string_view> quantity;
    std::string_view number = rest;
    for (const AffixEntry& row : pa_magnitudes_ending_at(rest, rest.size())) {
        // A magnitude word alone has no number before it and is passed over. This also ensures
        // that before is not empty when its last character is read.
        if (!rest.ends_with(row.written) || rest.size() == row.written.size())
            continue;
        std::string_view before = rest.substr(0, rest.size() - row.written.size());
        if (before.back() == ' ') {
            before.remove_suffix(1);
            // After a space the magnitude counts only with a point in the number. With W for such
            // a word, "1.5 W" and "5W" are read, but "5 W" is not.
            if (before.find('.') == std::string_view::npos)
                continue;
        }
        quantity = row.spoken;
        number = before;
        break;
    }
    std::string_view integer = number;
    std::optional<std::string> fraction;
    if (const std::size_t point = number.find('.'); point != std::string_view::npos) {
        // A point needs digits on both sides: "5." stops here and ".5" fails later on its empty
        // integer part. The digits after it are read one by one, so "3.14" ends in the words for 1
        // and 4.
        if (point + 1 == number.size())
            return std::nullopt;
        integer = number.substr(0, point);
        fraction = pa_read_digits(number.substr(point + 1));
        if (!fraction)
            return std::nullopt;
    } else if (!quantity) {
        // With neither a point nor a magnitude this is a plain number, which is no decimal.
        return std::nullopt;
    }
    std::string words;
    // The cost comes from the integer part alone; fraction digits and magnitude add nothing.
    const PaCost cost = pa_cardinal_words(integer, &words);
    if (!cost)
        return std::nullopt;
    pa_write(out, "decimal { ");
    pa_write(out, sign.field);
    pa_write_field(out, "integer_part", words);
    if (fraction) {
        pa_write(out, " ");
        pa_write_field(out, "fractional_part", *fraction);
    }
    if (quantity) {
        pa_write(out, " ");
        pa_write_field(out, "quantity", *quantity);
    }
    pa_write(out, " }");
    return cost;
}

PaCost pa_ordinal_words(std::string_view text, std::string* out)
{
    constexpr std::int64_t table_cost = -3 * pa_cost_step;
    constexpr std::int64_t ending_cost = -2 * pa_cost_step;
    // The table is searched again below with bare heads as keys. Digits alone therefore skip this
    // lookup, so that a plain 5 is not read as an ordinal.
    if (pa_has_non_digit(text))
        if (const auto word = pa_lookup_word(table::ordinals(), text)) {
            pa_write(out, *word);
            return table_cost;
        }
    const bool english = has_english_ending(text);
    const std::string_view english_head = english ? text.substr(0, text.size() - 2) : std::string_view();
    if (english && head_fits(english_head) && pa_all_digits(english_head)) {
        std::string words;
        const PaCost cost = pa_cardinal_words(english_head, &words);
        // Heads that cost a step less than 0 or better are settled before the table. "21st" has
        // the head cost -100000 and ends at -200000, the same as ending_cost; "123rd" has the head
        // cost 0 and goes on to the lookups.
        if (cost && *cost <= -pa_cost_step) {
            pa_write(out, words + "ਵਾਂ");
            return *cost - pa_cost_step;
        }
    }
    // least_bytes is the length of the ending itself: nine bytes for three Gurmukhi code points,
    // six for two.
    const auto table_hit = [&](std::string_view ending, std::size_t least_bytes) -> std::optional<std::string_view> {
        if (text.size() < least_bytes || !text.ends_with(ending))
            return std::nullopt;
        return pa_lookup_word(table::ordinals(), text.substr(0, text.size() - ending.size()));
    };
    std::optional<std::string_view> hit = table_hit("ਵਾਂ", 9);
    if (!hit)
        hit = table_hit("ਵਾ", 6);
    // One-digit heads such as the 1 of "1st" depend on this lookup, since the later rules ask for
    // at least two characters.
    if (!hit && english)
        hit = pa_lookup_word(table::ordinals(), english_head);
    if (hit) {
        pa_write(out, *hit);
        return ending_cost;
    }
    // The first ending with a head of two to five characters decides.
    std::optional<PaCost> decided;
    pa_for_each_line(table::ordinal_suffixes(), [&](const PaTableLine& row) {
        if (row.written.empty() || !text.ends_with(row.written))
            return true;
        const std::string_view head = text.substr(0, text.size() - row.written.size());
        if (!head_fits(head))
            return true;
        // Sets the outer optional while the inner one stays empty: an ending has decided, but
        // there is no reading yet. Assigning std::nullopt here would clear the outer one and let
        // the English rule below run after a failed head.
        decided = PaCost();
        if (!pa_all_digits(head))
            return false;
        std::string words;
        *decided = pa_cardinal_words(head, &words);
        if (*decided)
            pa_write(out, words + std::string(row.spoken));
        return false;
    });
    if (decided)
        return *decided;
    if (english && head_fits(english_head) && pa_all_digits(english_head)) {
        std::string words;
        const PaCost cost = pa_cardinal_words(english_head, &words);
        // Reached by heads the first English rule found too dear or could not read. "123rd" costs
        // 0 - 100000, while "012th" fails on its leading zero.
        if (!cost)
            return std::nullopt;
        pa_write(out, words + "ਵਾਂ");
        return *cost - pa_cost_step;
    }
    return std::nullopt;
}

PaCost pa_read_ordinal(std::string_view text, std::string* out)
{
    std::string word;
    const PaCost cost = pa_ordinal_words(text, out != nullptr ? &word : nullptr);
    if (!cost)
        return std::nullopt;
    pa_write(out, "ordinal { ");
    pa_write_field(out, "integer", word);
    pa_write(out, " }");
    return cost;
}

PaCost pa_read_fraction(std::string_view text, std::string* out)
{
    std::string_view rest = text;
    std::string_view sign;
    // Only the two minus signs are taken off here; ~ and ± stay in the text.
    for (std::string_view minus : {std::string_view("-"), std::string_view("−")})
        if (rest.starts_with(minus)) {
            rest.remove_prefix(minus.size());
            sign = "negative: \"true\" ";
            break;
        }
    std::string body;
    std::string* const body_out = out != nullptr ? &body : nullptr;
    PaCost cost;
    // A fraction listed in the table as a whole comes before the rules, which would build its
    // words from the parts.
    if (const auto phrase = pa_lookup_word(table::fractions(), rest)) {
        pa_write_field(body_out, "morphosyntactic_features", *phrase);
        cost = table_fraction_cost;
    } else {
        std::string words;
        cost = mixed_fraction(rest, &words);
        // A text that ends like a mixed fraction but failed as one is not tried as numerator over
        // denominator. "1/2" without a number before it does not count as such, because that
        // ending starts with a space.
        if (cost)
            pa_write_field(body_out, "morphosyntactic_features", words);
        else if (!rest.empty() && !std::any_of(fraction_endings.begin(), fraction_endings.end(),
                                               [&](const FractionEnding& e) { return rest.ends_with(e.written); }))
            cost = fraction_parts(rest, body_out);
    }
    if (!cost)
        return std::nullopt;
    pa_write(out, "fraction { ");
    pa_write(out, sign);
    pa_write(out, body);
    pa_write(out, " }");
    return cost;
}

} // namespace tavro::normaliser::pa
