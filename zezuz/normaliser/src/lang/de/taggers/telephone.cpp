/*
 * Tries the telephone number forms that can begin at a position and offers the sink one telephone
 * token for each possible end. The tag method picks the prefixes that fit there (two-digit country
 * code, single zero, area code with a leading zero) and passes each to de_match_subscriber with
 * the position just after it. That function requires a space, measures the digits behind it and
 * emits every end that gives a long enough number. All these readings carry the same weight, so
 * nothing here ranks them.
 */
#include "lang/de/taggers/taggers.h"

#include "lang/de/taggers/cardinal.h"

#include <algorithm>
#include <stdexcept>

namespace tavro::normaliser::de {
namespace {

constexpr std::int64_t telephone_weight = 1100000;

struct DeTelephonePrefix {
    enum class Kind { country_code, trunk_zero, area_code } kind;
    bool plus;
    std::size_t start;
    std::size_t end;
};

std::string country_code_words(Text text, const DeTelephonePrefix& prefix)
{
    std::string out = prefix.plus ? "plus " : "";
    switch (prefix.kind) {
    case DeTelephonePrefix::Kind::country_code:
        if (!de_small_number_words(text.subspan(prefix.start, 2), out))
            throw std::logic_error("country code");
        break;
    case DeTelephonePrefix::Kind::trunk_zero:
        out += de_number_word_set().zero;
        break;
    case DeTelephonePrefix::Kind::area_code:
        out += de_digit_words(text.subspan(prefix.start, prefix.end - prefix.start));
        break;
    }
    return out;
}

void de_match_subscriber(Text text, std::size_t p, const DeTelephonePrefix& prefix, ReadingSink& sink)
{
    if (p >= text.size() || text[p] != ' ')
        return;
    const std::size_t i = digit_run_end(text, p + 1);
    // An empty second range, as in token(e, e, e), means one group of digits. Otherwise the two
    // groups are joined with a space and the written separator is dropped.
    const auto token = [&](std::size_t first_end, std::size_t second_start, std::size_t second_end) {
        std::string out = "telephone { country_code: \"" + country_code_words(text, prefix) + "\" number_part: \"";
        out += de_digit_words(text.subspan(p + 1, first_end - p - 1));
        if (second_end > second_start)
            out += ' ' + de_digit_words(text.subspan(second_start, second_end - second_start));
        return out + "\" preserve_order: true }";
    };
    // p is the space, so p + 8 leaves seven digits after it. In "030 1234567" p is 3 and the only
    // end is 11.
    if (i >= p + 8)
        for (std::size_t e = p + 8; e <= i; ++e)
            sink.emit(e, telephone_weight, [&] { return token(e, e, e); });
    if (i > p + 1 && i < text.size() && (text[i] == '-' || text[i] == ' ')) {
        const std::size_t j = digit_run_end(text, i + 1);
        // The separator counts towards the seven characters, but the second group still needs a
        // digit, hence the larger of two bounds. In "(030) 123-4567" p is 5 and i is 9, so the
        // ends are 13 and 14.
        for (std::size_t e = std::max(p + 8, i + 2); e <= j; ++e)
            sink.emit(e, telephone_weight, [&] { return token(i, i + 1, e); });
    }
}

} // namespace

bool DeTelephoneTagger::can_start(char32_t c) const
{
    return is_ascii_digit(c) || c == '+' || c == '(';
}

void DeTelephoneTagger::tag(Text text, std::size_t pos, ReadingSink& sink) const
{
    // A number starts where its digits start: from inside "100 200 300" the
    // rest ("00 200 300") is no telephone number.
    if (pos > 0 && is_ascii_digit(text[pos - 1]))
        return;
    const char32_t ch = text[pos];
    const bool opens = ch == '+' || ch == '(';
    const std::size_t d = opens ? pos + 1 : pos;
    if (d >= text.size() || !is_ascii_digit(text[d]))
        return;
    const bool plus = ch == '+';
    if (ch != '(') {
        // A country code is two digits and does not start with zero, which keeps it apart from the
        // trunk zero below.
        if (text[d] != '0' && d + 1 < text.size() && is_ascii_digit(text[d + 1]))
            de_match_subscriber(text, d + 2, {DeTelephonePrefix::Kind::country_code, plus, d, d + 2}, sink);
        if (text[d] == '0')
            de_match_subscriber(text, d + 1, {DeTelephonePrefix::Kind::trunk_zero, plus, d, d + 1}, sink);
    }
    if (plus)
        return;
    const std::size_t a = d;
    if (text[a] != '0')
        return;
    const std::size_t i = digit_run_end(text, a);
    if (i < a + 2)
        return;
    // A bracketed area code must fill its brackets, and the space before the subscriber number is
    // looked for after the closing one.
    if (ch == '(') {
        if (i < text.size() && text[i] == ')')
            de_match_subscriber(text, i + 1, {DeTelephonePrefix::Kind::area_code, false, a, i}, sink);
        return;
    }
    for (std::size_t j = a + 2; j <= i; ++j)
        de_match_subscriber(text, j, {DeTelephonePrefix::Kind::area_code, false, a, j}, sink);
}

} // namespace tavro::normaliser::de
