// The token parsers: a token the fast paths do not speak is written back as
// token text and read again here, class by class, in the shapes Chinese
// speaks, appending the spoken form.

#include "lang/common/span_white.h"
#include "lang/zh/tables.h"
#include "lang/zh/verbalizers/verbalize.h"
#include "text/utf8.h"

#include <array>
#include <string_view>

namespace tavro::normaliser::zh {
namespace {

using Chars = std::u32string_view;

// Moves the cursor only on a full match. The subtraction relies on pos never being beyond the end
// of chars.
bool literal(TokenCursor& c, Chars text)
{
    if (c.chars.size() - c.pos < text.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (c.chars[c.pos + i] != text[i])
            return false;
    c.pos += text.size();
    return true;
}

// The characters after the literal up to the next double quote.
std::optional<Chars> quoted(TokenCursor& c, Chars prefix)
{
    const std::size_t saved = c.pos;
    if (!literal(c, prefix))
        return std::nullopt;
    const std::size_t from = c.pos;
    while (c.pos < c.chars.size() && c.chars[c.pos] != U'"')
        ++c.pos;
    // A value with no closing quote counts as no match and puts the cursor back before the prefix.
    // There is no escape for a quote, so a value ends at the first one.
    if (c.pos == c.chars.size()) {
        c.pos = saved;
        return std::nullopt;
    }
    const Chars value(c.chars.data() + from, c.pos - from);
    ++c.pos;
    return value;
}

// key: "v" written exactly so.
std::optional<Chars> field(TokenCursor& c, Chars key)
{
    // The colon in the prefix keeps keys apart: integer does not match the start of integer_part.
    // Exactly one space must follow it, while key_value takes any whitespace or none.
    std::u32string prefix(key);
    prefix += U": \"";
    return quoted(c, prefix);
}

// key: with any whitespace before the quoted value.
std::optional<Chars> key_value(TokenCursor& c, Chars key)
{
    const std::size_t saved = c.pos;
    if (!literal(c, key) || !literal(c, U":")) {
        c.pos = saved;
        return std::nullopt;
    }
    zh_skip_whitespace(c);
    const auto value = quoted(c, U"\"");
    if (!value)
        c.pos = saved;
    return value;
}

void put(std::string& out, Chars text)
{
    for (char32_t ch : text)
        append_utf8(out, ch);
}

// Appends the value of key: "v" when it comes next.
bool put_field(TokenCursor& c, std::string& out, Chars key)
{
    // An empty value still counts as read and gives true. Callers that need text have to test for
    // it themselves, as decimal_body does.
    const auto value = field(c, key);
    if (value)
        put(out, *value);
    return value.has_value();
}

// Appends the value of key: with any whitespace before it, when it comes next.
bool put_key_value(TokenCursor& c, std::string& out, Chars key)
{
    const auto value = key_value(c, key);
    if (value)
        put(out, *value);
    return value.has_value();
}

bool only_of(Chars v, char32_t c)
{
    // An empty value is refused, or a range field with nothing in it would pass as a word.
    if (v.empty())
        return false;
    for (char32_t x : v)
        if (x != c)
            return false;
    return true;
}

// Undoes the output and the position of a failed attempt.
struct Attempt {
    // Remembers the cursor and the length of the output when it is made. Nothing is undone by
    // itself: only fail() goes back, and it gives false so that a parser can return it directly.
    TokenCursor& cursor;
    std::string& out;
    std::size_t pos;
    std::size_t mark;
    Attempt(TokenCursor& c, std::string& o) : cursor(c), out(o), pos(c.pos), mark(o.size()) {}
    bool fail()
    {
        cursor.pos = pos;
        out.resize(mark);
        return false;
    }
};

bool cardinal_body(TokenCursor& c, std::string& out)
{
    Attempt a(c, out);
    // Only this exact sign is taken. With another one the integer field is not found next and the
    // whole body fails.
    if (literal(c, U"negative: \"-\"")) {
        out += "负";
        zh_skip_whitespace(c);
    }
    if (!put_field(c, out, U"integer"))
        return a.fail();
    zh_skip_whitespace(c);
    // The quantity is optional, so the result is not looked at.
    put_field(c, out, U"quantity");
    return true;
}

bool decimal_body(TokenCursor& c, std::string& out)
{
    Attempt a(c, out);
    // Takes one sign field after another, since a decimal may carry several, each spoken as 负. A
    // sign with another value is put back; integer_part is then not found and the body fails.
    for (;;) {
        const std::size_t before = c.pos;
        const auto sign = key_value(c, U"negative");
        if (!sign)
            break;
        if (*sign != U"负") {
            c.pos = before;
            break;
        }
        out += "负";
        zh_skip_whitespace(c);
    }
    const auto integer = field(c, U"integer_part");
    // Both sides of 点 must have text, so an empty part fails the decimal and takes back the signs
    // already written.
    if (!integer || integer->empty())
        return a.fail();
    put(out, *integer);
    zh_skip_whitespace(c);
    out += "点";
    const auto fraction = field(c, U"fractional_part");
    if (!fraction || fraction->empty())
        return a.fail();
    put(out, *fraction);
    zh_skip_whitespace(c);
    put_key_value(c, out, U"quantity");
    return true;
}

bool fraction_body(TokenCursor& c, std::string& out)
{
    Attempt a(c, out);
    // A whole part comes first and is spoken first; without one, the
    // numerator may be written as an integer part.
    const bool whole = put_key_value(c, out, U"integer_part");
    if (whole) {
        out += "又";
        zh_skip_whitespace(c);
    }
    // The denominator must come before the numerator, which is also the spoken order, so values
    // can be appended as they are read. Whole part 一, denominator 二 and numerator 一 give 一又二分之一.
    if (!put_key_value(c, out, U"denominator"))
        return a.fail();
    zh_skip_whitespace(c);
    out += "分之";
    // An integer_part can stand for the numerator only if none was taken as the whole part at the
    // start.
    if (put_key_value(c, out, U"numerator") || (!whole && put_field(c, out, U"integer_part")))
        return true;
    return a.fail();
}

bool signed_fraction_body(TokenCursor& c, std::string& out)
{
    Attempt a(c, out);
    auto sign = key_value(c, U"positive");
    if (!sign)
        sign = key_value(c, U"negative");
    if (!sign)
        return fraction_body(c, out);
    // The value is spoken as it stands, unlike in cardinal_body, where a hyphen turns into 负. The
    // token must therefore hold the spoken word.
    put(out, *sign);
    zh_skip_whitespace(c);
    // fraction_body undoes only its own output; the outer attempt is needed to remove the sign as
    // well.
    return fraction_body(c, out) || a.fail();
}

bool ordinal_integer(TokenCursor& c, std::string& out) { return put_key_value(c, out, U"integer"); }

// 从 and 到 as written; the dashes and 至 as the connectors they read.
bool range_word(TokenCursor& c, std::string& out)
{
    const std::size_t saved = c.pos;
    const auto v = field(c, U"range");
    if (!v)
        return false;
    // 从 and 到 may be repeated within the value, while 至 must stand alone. A value that is none of
    // the accepted words leaves the cursor before the field.
    if (only_of(*v, U'从') || only_of(*v, U'到') || *v == U"至") {
        put(out, *v);
        return true;
    }
    if (*v == U"-" || *v == U"~" || *v == U"—" || *v == U"——") {
        out += "到";
        return true;
    }
    c.pos = saved;
    return false;
}

// class { body }.
template <class Body>
bool frame(TokenCursor& c, std::string& out, Chars name, Body body)
{
    // Undoes all the body wrote if the body or the closing brace fails, so a body may return false
    // without cleaning up after itself.
    Attempt a(c, out);
    if (!literal(c, name))
        return a.fail();
    zh_skip_whitespace(c);
    if (!literal(c, U"{"))
        return a.fail();
    zh_skip_whitespace(c);
    if (!body(c, out))
        return a.fail();
    zh_skip_whitespace(c);
    if (!literal(c, U"}"))
        return a.fail();
    return true;
}

// One number of a measure, ended by its unit.
bool measure_piece(TokenCursor& c, std::string& out)
{
    Attempt a(c, out);
    bool number = false;
    if (literal(c, U"cardinal { ")) {
        number = cardinal_body(c, out);
        // Skips first and then looks back one character: any amount of whitespace may stand before
        // the brace, but at least one is required.
        zh_skip_whitespace(c);
        // The closing: a space, "}" and a space; whitespace may come before.
        number = number && c.pos > 0 && is_span_white(c.chars[c.pos - 1]) && literal(c, U"} ");
    } else if (literal(c, U"decimal {")) {
        zh_skip_whitespace(c);
        number = decimal_body(c, out) && (zh_skip_whitespace(c), literal(c, U"}"));
    } else if (literal(c, U"fraction {")) {
        zh_skip_whitespace(c);
        number = signed_fraction_body(c, out) && (zh_skip_whitespace(c), literal(c, U"}"));
    }
    if (!number)
        return a.fail();
    zh_skip_whitespace(c);
    // A number without units is not a measure piece, and its spoken number is taken back.
    return put_field(c, out, U"units") || a.fail();
}

// Reads amounts each followed by a currency, then perhaps one amount without. It must end right
// before the closing brace, which it leaves for frame. A body with no fields also passes and
// speaks nothing.
bool money_pairs(TokenCursor& c, std::string& out)
{
    for (;;) {
        Attempt pair(c, out);
        if (!put_field(c, out, U"integer_part"))
            break;
        zh_skip_whitespace(c);
        if (!put_field(c, out, U"currency") && !put_field(c, out, U"currency_maj") &&
            !put_field(c, out, U"currency_min")) {
            // Gives the amount back when no currency follows, so that the step after the loop can
            // read it as the bare last one.
            pair.fail();
            break;
        }
        zh_skip_whitespace(c);
    }
    // A bare amount after the path: 三元五.
    if (put_field(c, out, U"integer_part"))
        zh_skip_whitespace(c);
    return c.pos < c.chars.size() && c.chars[c.pos] == U'}';
}

bool money_decimal(TokenCursor& c, std::string& out)
{
    if (!decimal_body(c, out))
        return false;
    zh_skip_whitespace(c);
    return put_field(c, out, U"currency");
}

bool money_quantity(TokenCursor& c, std::string& out)
{
    if (!put_field(c, out, U"integer_part"))
        return false;
    zh_skip_whitespace(c);
    if (!put_field(c, out, U"quantity"))
        return false;
    zh_skip_whitespace(c);
    return put_field(c, out, U"currency");
}

// Whether the suffix is made of am and pm markers, one after another.
bool am_pm_markers(Chars suffix)
{
    // reached[i] says that the first i characters split into whole markers. Each reached place is
    // extended by every key that fits, so keys that begin alike cannot lead to a wrong choice. If
    // am and pm are keys, ampm reaches 0, 2 and 4 and passes. An empty suffix passes too.
    std::vector<bool> reached(suffix.size() + 1, false);
    reached[0] = true;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (!reached[i])
            continue;
        for (const std::u32string& key : zh_am_pm_keys())
            if (suffix.substr(i).starts_with(key))
                reached[i + key.size()] = true;
    }
    return reached[suffix.size()];
}

// A token with more date or time fields than this fails: the ninth stays unread and frame does not
// find its closing brace.
constexpr std::size_t most_fields = 8;

} // namespace

void zh_skip_whitespace(TokenCursor& c)
{
    while (c.pos < c.chars.size() && is_span_white(c.chars[c.pos]))
        ++c.pos;
}

bool zh_parse_cardinal(TokenCursor& c, std::string& out) { return frame(c, out, U"cardinal", cardinal_body); }
bool zh_parse_decimal(TokenCursor& c, std::string& out) { return frame(c, out, U"decimal", decimal_body); }
bool zh_parse_fraction(TokenCursor& c, std::string& out) { return frame(c, out, U"fraction", signed_fraction_body); }

bool zh_parse_ordinal(TokenCursor& c, std::string& out)
{
    return frame(c, out, U"ordinal", [](TokenCursor& cur, std::string& o) {
        {
            Attempt single(cur, o);
            // A single ordinal must be followed by the closing brace. Otherwise the number may be
            // the first of a range, so it is given back and read again below.
            if (ordinal_integer(cur, o)) {
                zh_skip_whitespace(cur);
                if (cur.pos < cur.chars.size() && cur.chars[cur.pos] == U'}')
                    return true;
            }
            single.fail();
        }
        Attempt a(cur, o);
        // The leading word is optional, the one in the middle is not: 从, number, 到, number passes,
        // and so does number, dash, number, which is spoken with 到.
        if (range_word(cur, o))
            zh_skip_whitespace(cur);
        if (!ordinal_integer(cur, o))
            return a.fail();
        zh_skip_whitespace(cur);
        if (!range_word(cur, o))
            return a.fail();
        zh_skip_whitespace(cur);
        return ordinal_integer(cur, o) || a.fail();
    });
}

// A number and its unit, or several one after another (1米80厘米).
bool zh_parse_measure(TokenCursor& c, std::string& out)
{
    return frame(c, out, U"measure", [](TokenCursor& cur, std::string& o) {
        if (!measure_piece(cur, o))
            return false;
        for (;;) {
            const std::size_t before = cur.pos;
            zh_skip_whitespace(cur);
            if (!measure_piece(cur, o)) {
                // measure_piece has already undone its own output and position; this also gives
                // back the whitespace before it. What is left must be the closing brace, or frame
                // fails the whole measure.
                cur.pos = before;
                return true;
            }
        }
    });
}

bool zh_parse_money(TokenCursor& c, std::string& out)
{
    return frame(c, out, U"money", [](TokenCursor& cur, std::string& o) {
        // Each body starts from the same place. An amount with a fractional_part fails in
        // money_pairs, which then is not at the brace, and goes to money_decimal. One with a
        // quantity and no fraction fails in both and goes to money_quantity.
        for (auto body : {money_pairs, money_decimal, money_quantity}) {
            Attempt a(cur, o);
            if (body(cur, o))
                return true;
            a.fail();
        }
        return false;
    });
}

namespace {

// Reads the fields that follow while each is named by one of the keys, at
// most most_fields of them, and gives how many it read; the cursor stays
// before the first field it did not take.
template <class Kind, std::size_t KeyCount>
std::size_t read_keyed_fields(TokenCursor& cur, const std::array<std::pair<Chars, Kind>, KeyCount>& keys,
                              std::array<Kind, most_fields>& kinds, std::array<Chars, most_fields>& values)
{
    std::size_t n = 0;
    while (n < most_fields) {
        const std::size_t before = cur.pos;
        zh_skip_whitespace(cur);
        bool found = false;
        // The order of the keys does not matter, as at most one can match at the cursor. Fields
        // are kept in text order and may repeat; whether that order makes sense is left to the
        // caller.
        for (const auto& [key, kind] : keys) {
            if (const auto v = field(cur, key)) {
                // The kind goes in before the value, because the next line moves n on.
                kinds[n] = kind;
                values[n++] = *v;
                found = true;
                break;
            }
        }
        if (!found) {
            cur.pos = before;
            break;
        }
    }
    return n;
}

} // namespace

bool zh_parse_date(TokenCursor& c, std::string& out)
{
    return frame(c, out, U"date", [](TokenCursor& cur, std::string& o) {
        std::array<ZhDateKind, most_fields> kinds{};
        std::array<Chars, most_fields> values{};
        static constexpr std::array<std::pair<Chars, ZhDateKind>, 5> keys{{{U"era", ZhDateKind::era},
                                                                            {U"year", ZhDateKind::year},
                                                                            {U"month", ZhDateKind::month},
                                                                            {U"day", ZhDateKind::day},
                                                                            {U"range", ZhDateKind::range}}};
        const std::size_t n = read_keyed_fields(cur, keys, kinds, values);
        // A date without any field is accepted and speaks nothing.
        if (n == 0)
            return true;
        std::array<std::string, most_fields> written;
        std::array<std::string_view, most_fields> views;
        for (std::size_t i = 0; i < n; ++i) {
            // Each string is finished before its view is taken, and the array must stay alive
            // until zh_speak_date returns, as the views point into it.
            put(written[i], values[i]);
            views[i] = written[i];
        }
        return zh_speak_date(std::span(kinds.data(), n), std::span(views.data(), n), o);
    });
}

bool zh_parse_time(TokenCursor& c, std::string& out)
{
    return frame(c, out, U"time", [](TokenCursor& cur, std::string& o) {
        enum Kind : std::uint8_t { H, M, S, F, X };
        std::array<Kind, most_fields> kinds{};
        std::array<Chars, most_fields> values{};
        static constexpr std::array<std::pair<Chars, Kind>, 5> keys{{{U"hours", H},
                                                                     {U"minutes", M},
                                                                     {U"seconds", S},
                                                                     {U"morphosyntactic_features", F},
                                                                     {U"suffix", X}}};
        const std::size_t n = read_keyed_fields(cur, keys, kinds, values);
        std::size_t checked = n;
        // A suffix is allowed only as the last field. It is left out of the order check by
        // lowering checked, and one found earlier makes the token fail in the loop below.
        if (n > 0 && kinds[n - 1] == X) {
            if (!am_pm_markers(values[n - 1]))
                return false;
            --checked;
        }
        std::array<ZhTimeKind, most_fields> order{};
        for (std::size_t i = 0; i < checked; ++i) {
            if (kinds[i] == X)
                return false;
            // The only feature that can be spoken is 差.
            if (kinds[i] == F && values[i] != U"差")
                return false;
            order[i] = kinds[i] == H ? ZhTimeKind::hours
                       : kinds[i] == M ? ZhTimeKind::minutes
                       : kinds[i] == S ? ZhTimeKind::seconds
                                       : ZhTimeKind::feature;
        }
        if (!zh_time_order_valid(std::span<const ZhTimeKind>(order.data(), checked)))
            return false;
        // Runs to n and not to checked, so the suffix is spoken too. Nothing is written before all
        // checks have passed.
        for (std::size_t i = 0; i < n; ++i) {
            put(o, values[i]);
            // Only a 差 at the very start gets a space after it: 差, 三点 and 五分 give "差 三点五分", while
            // a later 差 is joined to its neighbours.
            if (i == 0 && kinds[0] == F)
                o.push_back(' ');
        }
        return true;
    });
}

bool zh_name_char(TokenCursor& c, std::string& out)
{
    const std::size_t saved = c.pos;
    const auto v = field(c, U"name");
    // The size counts code points, so a Han character is one. An empty or longer name leaves the
    // cursor where it was.
    if (!v || v->size() != 1) {
        c.pos = saved;
        return false;
    }
    put(out, *v);
    return true;
}

bool zh_name_or_erhua(TokenCursor& c, std::string& out)
{
    // The erhua field is used up without writing anything, so true does not mean that the output
    // has grown.
    return literal(c, U"erhua: \"儿\"") || put_field(c, out, U"name");
}

} // namespace tavro::normaliser::zh
