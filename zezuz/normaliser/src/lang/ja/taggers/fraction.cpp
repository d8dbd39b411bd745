// Fractions: 1/2 (numerator first), 2分の1 (denominator first), a whole
// part before either (1と2分の1, 1 1/2), square roots written with √, and
// a minus sign before it all.

#include "lang/common/reading_sink.h"
#include "lang/ja/number_words.h"
#include "lang/ja/taggers/sentence_tagger.h"
#include "lang/ja/taggers/signs.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <vector>

namespace tavro::normaliser::ja {
namespace {

constexpr char32_t fraction_root_sign = U'√';

// A number of a fraction: an optional √, integer digits and, after a
// point, fraction digits spoken one by one.
struct FractionNumber {
    bool root = false;
    std::size_t int_begin = 0, int_end = 0;
    bool decimal = false;
    std::size_t end = 0; // one past the number; its fraction digits run from int_end + 1

    void write(Chars chars, std::string& out) const
    {
        if (root)
            out += "√";
        ja_kanji_number(chars.subspan(int_begin, int_end - int_begin), out);
        if (decimal) {
            out += "点";
            ja_spoken_digits(chars.subspan(int_end + 1, end - int_end - 1), out);
        }
    }
};

bool follows_fraction(char32_t c)
{
    return c == U' ' || c == U'/' || c == U'と' || c == U'分' || c == U'荷';
}

bool is_joiner(char32_t c)
{
    return c == U' ' || c == U'と' || c == U'荷';
}

// Whether a fraction can start at s: after an optional √, a digit run
// that a mark of fractions follows, directly or after a point and digits.
bool may_start(Chars chars, std::size_t s)
{
    if (s < chars.size() && chars[s] == fraction_root_sign)
        ++s;
    if (!ja_digit_at(chars, s))
        return false;
    // No number of a fraction takes more than twelve digits before its mark.
    std::size_t r = ja_run_end_within(chars, s, ja_most_digits);
    if (r >= chars.size())
        return false;
    if (follows_fraction(chars[r]))
        return true;
    if (chars[r] != U'.')
        return false;
    r = ja_run_end(chars, r + 1);
    return r < chars.size() && follows_fraction(chars[r]);
}

// Every number that starts at q: each digit prefix, and the whole prefix
// with a point and each count of its fraction digits.
template <class Visit>
void each_number(Chars chars, std::size_t q, Visit&& visit)
{
    FractionNumber n;
    if (q < chars.size() && chars[q] == fraction_root_sign) {
        n.root = true;
        ++q;
    }
    if (!ja_digit_at(chars, q))
        return;
    n.int_begin = q;
    const std::size_t limit = ja_number_limit(chars, q);
    for (std::size_t e = q + 1; e <= limit; ++e) {
        n.int_end = n.end = e;
        n.decimal = false;
        visit(n);
        if (e < chars.size() && chars[e] == U'.') {
            n.decimal = true;
            const std::size_t last = ja_run_end(chars, e + 1);
            for (std::size_t f = e + 1; f <= last; ++f) {
                n.end = f;
                visit(n);
            }
        }
    }
}

// The whole part before a joiner: the integer digits to the end of their
// run, with their fraction digits when a point follows.
std::optional<FractionNumber> whole_part(Chars chars, std::size_t s)
{
    FractionNumber w;
    if (s < chars.size() && chars[s] == fraction_root_sign) {
        w.root = true;
        ++s;
    }
    if (!ja_digit_at(chars, s))
        return std::nullopt;
    w.int_begin = s;
    w.int_end = w.end = ja_whole_number_end(chars, s);
    if (w.end == 0)
        return std::nullopt;
    if (w.end < chars.size() && chars[w.end] == U'.') {
        w.decimal = true;
        w.end = ja_run_end(chars, w.end + 1);
    }
    if (w.end >= chars.size() || !is_joiner(chars[w.end]))
        return std::nullopt;
    return w;
}

struct FractionReading {
    const FractionNumber* whole;
    char32_t joiner;
    const FractionNumber* first;
    bool slash;
    const FractionNumber* second;
};

std::string fraction_text(Chars chars, bool negative, const FractionReading& r)
{
    std::string text = "fraction { ";
    if (negative)
        text += "negative: \"マイナス\" ";
    if (r.whole != nullptr) {
        text += "integer_part: \"";
        r.whole->write(chars, text);
        if (r.joiner != U' ')
            append_utf8(text, r.joiner);
        text += "\" ";
    }
    text += r.slash ? "numerator: \"" : "denominator: \"";
    r.first->write(chars, text);
    text += r.slash ? "\" denominator: \"" : "\" morphosyntactic_features: \"分の\" numerator: \"";
    r.second->write(chars, text);
    return text + "\" }";
}

// Every fraction A/B or A分のB at q.
void fractions_at(Chars chars, std::size_t q, bool negative, const FractionNumber* whole, char32_t joiner,
                  ReadingSink& sink)
{
    each_number(chars, q, [&](const FractionNumber& a) {
        const std::size_t m = a.end;
        bool slash = false;
        std::size_t b_start = 0;
        if (m < chars.size() && chars[m] == U'/') {
            slash = true;
            b_start = m + 1;
        } else if (ja_text_at(chars, m, U"分の")) {
            b_start = m + 2;
        } else {
            return;
        }
        each_number(chars, b_start, [&](const FractionNumber& b) {
            if (slash && whole == nullptr && !negative && ja_month_and_day_after_date_word(chars, q, b.end))
                return;
            sink.emit(b.end, ja_w_fraction, negative ? 1 : 0,
                      [&] { return fraction_text(chars, negative, {whole, joiner, &a, slash, &b}); });
        });
    });
}

void readings_at(Chars chars, std::size_t s, bool negative, ReadingSink& sink)
{
    if (!may_start(chars, s))
        return;
    fractions_at(chars, s, negative, nullptr, 0, sink);
    if (const auto whole = whole_part(chars, s))
        fractions_at(chars, whole->end + 1, negative, &*whole, chars[whole->end], sink);
}

} // namespace

void ja_fraction_read(const JaSentenceTagger&, Chars chars, std::size_t p, ReadingSink& sink)
{
    const char32_t c = chars[p];
    if (!is_ascii_digit(c) && c != U'-' && c != U'マ' && c != fraction_root_sign)
        return;
    readings_at(chars, p, false, sink);
    const std::size_t s = ja_after_sign(chars, p);
    if (s != p)
        readings_at(chars, s, true, sink);
}

} // namespace tavro::normaliser::ja
