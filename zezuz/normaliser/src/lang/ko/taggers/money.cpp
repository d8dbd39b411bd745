/*
 * Reads money amounts with a currency symbol in front or a currency name behind, and reports each
 * through push with a writer for its fields. An amount is a run of digits and commas, which may be
 * followed by a large unit or by a point and two minor digits. After a symbol the currency is
 * already known, so every amount shape is reported. Without one, a look past the run comes first,
 * and an amount is reported only where a name follows it. On both paths the amount with a large
 * unit is reported before the others.
 */
#include "lang/ko/tables.h"
#include "lang/ko/taggers/taggers.h"

#include "text/ascii_chars.h"
#include "text/utf8.h"

namespace tavro::normaliser::ko {
namespace {

bool is_large_unit(char32_t c) { return c == U'만' || c == U'억' || c == U'조'; }

// Positions are indexes into the text, and end is exclusive. For 1,234.50 read from 0, end is 5
// and minor is 6. The readers here set unit or minor, but not both.
struct Amount {
    std::size_t start;
    std::size_t end; // digits and commas
    char32_t unit = 0;
    std::optional<std::size_t> minor; // first of the two minor digits
};

// The integer digits without commas; empty when they are not all digits.
std::string amount_digits(Chars text, const Amount& a)
{
    std::string digits;
    for (std::size_t i = a.start; i < a.end; ++i) {
        if (text[i] == U',')
            continue;
        if (!is_ascii_digit(text[i]))
            return {};
        digits += static_cast<char>(text[i]);
    }
    return digits;
}

// Gives the flag that goes with each push. A digit directly after end makes it false whatever the
// amount is. Otherwise an amount starting with 0 is doubtful, and so is one whose count stays
// below 3, where a large unit starts the count at 1. The minor digits play no part.
bool is_doubtful(Chars text, std::size_t end, const Amount& a)
{
    if (end < text.size() && is_ascii_digit(text[end]))
        return false;
    const std::string digits = amount_digits(text, a);
    if (digits.empty() || digits[0] == '0')
        return true;
    std::size_t count = a.unit != 0 ? 1 : 0;
    ko_sino_reading_length(digits, count);
    return count < 3;
}

// Ends with a space, so that push_words can write the currency field straight after it. An amount
// that starts with 0 is that single digit, because both readers take a leading 0 alone.
void write_amount(std::string& out, Chars text, const Amount& a)
{
    ko_write_field(out, "integer_part", [&](std::string& o) {
        const std::string digits = amount_digits(text, a);
        if (digits == "0")
            o += "영";
        else if (!digits.empty() && digits[0] != '0')
            ko_sino_reading(digits, o);
        if (a.unit != 0)
            append_utf8(o, a.unit);
    });
    out += ' ';
    if (a.minor) {
        ko_write_field(out, "minor_part", KoDigitsWriter{text, *a.minor, *a.minor + 2});
        out += ' ';
    }
}

// The first digit after the point must not be 0, so 3.50 has a minor part and 3.05 has none. A
// match covers three characters from q, which is why callers put the end at q + 3.
bool minor_at(Chars text, std::size_t q)
{
    return q + 2 < text.size() && text[q] == U'.' && text[q + 1] >= U'1' && text[q + 1] <= U'9' &&
           is_ascii_digit(text[q + 2]);
}

// The last position of the digits-and-commas run at h, up to 17 digits.
std::size_t run_last(Chars text, std::size_t h)
{
    std::size_t k = h;
    std::size_t digits = 1;
    while (k + 1 < text.size() && (text[k + 1] == U',' || is_ascii_digit(text[k + 1]))) {
        // Commas do not count toward the limit. The digit at h is already counted before the loop,
        // and the result is the last position itself, not one past it: h + 4 for 1,234.
        if (is_ascii_digit(text[k + 1]) && ++digits > ko_longest_number)
            break;
        ++k;
    }
    return k;
}

// The amounts at h, in the order the readers report them, each with its end.
template <class Each>
void number_shapes(Chars text, std::size_t h, const Each& each)
{
    const std::size_t n = text.size();
    if (text[h] == U'0') {
        if (h + 1 < n && is_large_unit(text[h + 1]))
            each(Amount{h, h + 1, text[h + 1], {}}, h + 2);
        each(Amount{h, h + 1, 0, {}}, h + 1);
        if (minor_at(text, h + 1))
            each(Amount{h, h + 1, 0, h + 2}, h + 4);
        return;
    }
    const std::size_t last = run_last(text, h);
    // Within the run the next character is a digit or a comma, so this finds at most one amount,
    // at the run's end. For 12만 the reports are 12만, then 1, then 12.
    for (std::size_t k = h; k <= last; ++k)
        if (k + 1 < n && is_large_unit(text[k + 1]))
            each(Amount{h, k + 1, text[k + 1], {}}, k + 2);
    for (std::size_t k = h; k <= last; ++k) {
        each(Amount{h, k + 1, 0, {}}, k + 1);
        if (minor_at(text, k + 1))
            each(Amount{h, k + 1, 0, k + 2}, k + 4);
    }
}

// This is also the bounds check for the large-unit loop in ko_money_candidates, which reads text[k
// + 1] only after this has returned true.
bool continues_at(Chars text, std::size_t q)
{
    if (q >= text.size())
        return false;
    return text[q] == U'.' || is_large_unit(text[q]) || ko_shortest_key_at(ko_currency_words(), text, q);
}

void push_words(Chars text, std::size_t q, const Amount& a, KoPush& push)
{
    PrefixWalk walk = word_table_prefix_walk(ko_currency_words(), text, q);
    while (const auto word = word_table_prefix_next(walk)) {
        const std::size_t end = q + word->consumed;
        const WordTableEntry& entry = *word->entry;
        // The writer holds the amount and the text by reference, so it must not be run after this
        // function has returned.
        push(end, 0, is_doubtful(text, end, a), [&](std::string& out) {
            write_amount(out, text, a);
            ko_write_field(out, "currency_maj", entry.spoken);
            out += ' ';
        });
    }
}

} // namespace

// q must lie inside the text, because text[q] is read at once. A true result only opens the way
// for the readers; they look up the names again for each amount.
bool ko_money_may_start(Chars text, std::size_t q)
{
    std::size_t a = q;
    if (text[q] == U'0')
        a = q + 1;
    else
        a = kept_run_end<KoAmountRunEnd>(text, q, [&](std::size_t at) { return is_ascii_digit(text[at]) || text[at] == U','; });
    if (ko_shortest_key_at(ko_currency_words(), text, a))
        return true;
    if (a >= text.size())
        return false;
    // Only the distance is tested, a point and two characters; minor_at checks the digits later.
    // For 3.50달러 read from 0 the name is looked up at 4.
    if (text[a] == U'.')
        return ko_shortest_key_at(ko_currency_words(), text, a + 3).has_value();
    if (is_large_unit(text[a]))
        return ko_shortest_key_at(ko_currency_words(), text, a + 1).has_value();
    return false;
}

void ko_money_candidates(Chars text, std::size_t p, KoPush& push)
{
    const std::size_t n = text.size();
    if (p >= n)
        return;
    PrefixWalk symbols = word_table_prefix_walk(ko_currency_symbols(), text, p);
    while (const auto symbol = word_table_prefix_next(symbols)) {
        const std::size_t s = p + symbol->consumed;
        const std::size_t w = ko_skip_space(text, s);
        const WordTableEntry& entry = *symbol->entry;
        // Positions before w hold whitespace and are passed over, so an amount can start only at
        // w. The test against n covers a symbol that ends the text.
        for (std::size_t h = s; h <= w && h < n; ++h) {
            if (!is_ascii_digit(text[h]))
                continue;
            number_shapes(text, h, [&](const Amount& a, std::size_t end) {
                push(end, 0, is_doubtful(text, end, a), [&](std::string& out) {
                    ko_write_field(out, "currency_maj", entry.spoken);
                    out += ' ';
                    write_amount(out, text, a);
                });
            });
        }
    }
    if (!is_ascii_digit(text[p]) || !ko_money_may_start(text, p))
        return;
    if (text[p] == U'0') {
        if (p + 1 < n && is_large_unit(text[p + 1]))
            push_words(text, p + 2, Amount{p, p + 1, text[p + 1], {}}, push);
        push_words(text, p + 1, Amount{p, p + 1, 0, {}}, push);
        if (minor_at(text, p + 1))
            push_words(text, p + 4, Amount{p, p + 1, 0, p + 2}, push);
        return;
    }
    const std::size_t last = run_last(text, p);
    for (std::size_t k = p; k <= last; ++k)
        if (continues_at(text, k + 1) && is_large_unit(text[k + 1]))
            push_words(text, k + 2, Amount{p, k + 1, text[k + 1], {}}, push);
    for (std::size_t k = p; k <= last; ++k) {
        // Skips ends inside the digit run, where neither a name nor a point can follow, before any
        // names are walked.
        if (!continues_at(text, k + 1))
            continue;
        push_words(text, k + 1, Amount{p, k + 1, 0, {}}, push);
        if (minor_at(text, k + 1))
            push_words(text, k + 4, Amount{p, k + 1, 0, k + 2}, push);
    }
}

} // namespace tavro::normaliser::ko
