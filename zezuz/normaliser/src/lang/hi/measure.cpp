/*
 * Reads a span as a quantity with a unit, as a product such as "3x4", or, when it holds an address
 * word or place name, as an address through hi_read_address. hi_read_measure takes off a leading
 * sign, tries each unit that ends the rest, and hands the number before it to a MeasureReader,
 * which emits zero or more weighted readings. Ordinary units go through number_with_unit, count
 * units through fraction_words. Two unit lists, each built once on first use, serve both this
 * reader and hi_ends_with_unit. The token text is built inside callbacks given to the sink, so
 * proposing stays cheap.
 */
#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/common/span_white.h"
#include "lang/hi/hindi.h"
#include "text/utf8.h"

namespace tavro::normaliser::hi {
namespace {

// The symbol is an own copy, but spoken points into a table row or a static word. Those strings
// must stay in place for as long as the unit lists are used.
struct Unit {
    std::u32string symbol;
    const std::string* spoken;
};
using UnitsByLastChar = std::unordered_map<char32_t, std::vector<Unit>>;

const UnitsByLastChar& units_by_last_char()
{
    static const BuiltOnce<UnitsByLastChar> index(+[] {
        UnitsByLastChar out;
        for (const HindiPair& row : hi_units()) {
            std::u32string symbol = code_point_string(row.written);
            // Taken before the symbol is moved into the list below; back() also needs every
            // written form to be non-empty.
            const char32_t last = symbol.back();
            out[last].push_back({std::move(symbol), &row.spoken});
        }
        return out;
    });
    return index.get();
}

const std::vector<Unit>& count_units()
{
    static const BuiltOnce<std::vector<Unit>> units(+[] {
        std::vector<Unit> out;
        for (const HindiPair& row : hi_count_units())
            out.push_back({code_point_string(row.written), &row.spoken});
        // Words that are their own unit.
        static const std::array<std::string, 4> own_words{"हफ़्ते", "सप्ताह", "सदियां", "सदियों"};
        // The address of each word is kept, so the loop must run by reference over the static
        // array; a copy or a local array would leave spoken dangling once the builder returns.
        for (const std::string& word : own_words)
            out.push_back({code_point_string(word), &word});
        return out;
    });
    return units.get();
}

// Every prefix of a unit symbol, for the tagger's test while a span grows.
const std::vector<std::u32string>& unit_symbols()
{
    // Holds whole symbols; the prefix test comes from walking the HindiTrie that hi_unit_trie
    // builds from them.
    static const BuiltOnce<std::vector<std::u32string>> symbols(+[] {
        std::vector<std::u32string> out;
        for (const HindiPair& row : hi_units())
            out.push_back(code_point_string(row.written));
        for (const Unit& unit : count_units())
            out.push_back(unit.symbol);
        return out;
    });
    return symbols.get();
}

struct MeasureSign {
    std::string_view value; // empty: none
    std::u32string_view rest;
};

// Splits off at most one sign. Whitespace is skipped after "~", "≈" and "±" but not after a minus
// or plus, so "~ 5" leaves "5" while "- 5" leaves " 5", which then fails as a number.
MeasureSign measure_sign(std::u32string_view text)
{
    const auto skip_white = [](std::u32string_view rest) {
        while (!rest.empty() && is_span_white(rest[0]))
            rest.remove_prefix(1);
        return rest;
    };
    if (text.empty())
        return {{}, text};
    switch (text[0]) {
    case U'-':
    case U'\u2212':
        return {"true", text.substr(1)};
    case U'+':
        return {"plus", text.substr(1)};
    case U'~':
    case U'\u2248':
        return {"approx", skip_white(text.substr(1))};
    case U'\u00B1':
        return {"plus_minus", skip_white(text.substr(1))};
    default:
        return {{}, text};
    }
}

// Gives the number text before the unit, without the whitespace between: "5 kg" less "kg" is "5".
// A bare unit gives none, so callers never get an empty number.
std::optional<std::u32string_view> strip_unit(std::u32string_view text, std::u32string_view unit)
{
    if (!text.ends_with(unit))
        return std::nullopt;
    text.remove_suffix(unit.size());
    while (!text.empty() && is_span_white(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    return text;
}

// Tighter than hi_number_words, which takes up to 19 digits: a quantity here has at most seven
// characters before its point. The "yr" path calls hi_number_words directly and is not held to
// this.
std::optional<NumberWords> short_number(std::u32string_view text)
{
    if (text.size() > 7)
        return std::nullopt;
    return hi_number_words(text);
}

// One side of a range: integer words, or integer "दशमलव" spelled digits.
struct Side {
    // Number words hold static text, while point_digits is a view into the span, so a Side must
    // not outlive it. Empty point_digits means the side had no point.
    NumberWords words;
    std::u32string_view point_digits;
    std::string text() const
    {
        return point_digits.empty() ? words.text() : words.text() + " दशमलव " + hi_spell_digits(point_digits);
    }
};

// Both parts around a point must be there: "2." fails because hi_all_digits refuses the empty
// text, and ".5" because there is no integer to read. The digits after the point have no length
// limit.
std::optional<Side> side_reading(std::u32string_view text)
{
    const std::size_t point = text.find(U'.');
    if (point == std::u32string_view::npos) {
        const auto words = short_number(text);
        return words ? std::optional<Side>(Side{*words, {}}) : std::nullopt;
    }
    const std::u32string_view digits = text.substr(point + 1);
    if (!hi_all_digits(digits))
        return std::nullopt;
    const auto words = short_number(text.substr(0, point));
    return words ? std::optional<Side>(Side{*words, digits}) : std::nullopt;
}

class MeasureReader {
public:
    MeasureReader(std::size_t end, std::string_view sign, ReadingSink& sink) : end_(end), sign_(sign), sink_(sink) {}

    void emit(std::int64_t weight, std::string_view number_class, std::string_view unit, auto fields) const
    {
        // The callback holds references to this call's arguments, so it is valid only while emit
        // runs. The sign goes in first, ahead of the number fields, and under the key "negative"
        // whatever its value, "plus" and "approx" included.
        sink_.emit(end_, weight, rank_measure, [&] {
            std::string body;
            if (!sign_.empty())
                push_field(body, "negative", sign_);
            fields(body);
            return "measure { " + std::string(number_class) + " { " + body + " } units: \"" + std::string(unit) +
                   "\" }";
        });
    }

    // With year set, ranges are not tried and a whole number may get two readings; otherwise a
    // whole number gets one at 1,050,000 plus its score.
    void number_with_unit(std::u32string_view number, std::string_view unit, bool year) const
    {
        // "2-3" gives left "2" and right "3", read as the two numbers joined by "से". The range is
        // offered before the point test because "2-3.5" holds a point too; there the decimal
        // branch finds "2-3" is no number and adds nothing.
        if (!year)
            hi_each_range(number, [&](std::u32string_view left, std::u32string_view right) {
                const auto l = side_reading(left);
                const auto r = side_reading(right);
                if (l && r)
                    emit(l->words.score + 1050000 + r->words.score, "cardinal", unit, [&](std::string& body) {
                        push_field(body, "integer", l->text() + " से " + r->text());
                    });
            });
        // A number with a point ends here whether or not it could be read, so it never reaches the
        // cardinal readings. "2.5" gives integer part "2" and the digit "5" spelled, at 1,200,000
        // plus the score of "2".
        const std::size_t point = number.find(U'.');
        if (point != std::u32string_view::npos) {
            const std::u32string_view digits = number.substr(point + 1);
            if (!hi_all_digits(digits))
                return;
            if (const auto words = short_number(number.substr(0, point)))
                emit(words->score + 1200000, "decimal", unit, [&](std::string& body) {
                    push_field(body, "integer_part", words->text());
                    push_field(body, "fractional_part", hi_spell_digits(digits));
                });
            return;
        }
        const auto plain = [&](const NumberWords& words, std::int64_t weight, std::string_view word) {
            emit(words.score + weight, "cardinal", word,
                 [&](std::string& body) { push_field(body, "integer", words.text()); });
        };
        if (!year) {
            if (const auto words = short_number(number))
                plain(*words, 1050000, unit);
            return;
        }
        if (const auto words = hi_number_words(number)) {
            // Up to three digits also get "साल" at 1,000,000, which undercuts the 1,200,000 of the
            // passed unit by 200,000. "5 yr" gets both readings, "1990 yr" only the second.
            if (number.size() < 4)
                plain(*words, 1000000, "साल");
            plain(*words, 1200000, unit);
        }
    }

    // Idiomatic words for halves and quarters, matched on the text itself, so "1.50" matches none
    // of them. The tests are independent: "1.5" is offered as "डेढ़" and again by the quarter loop
    // as "साढ़े" with the word for one.
    void fraction_words(std::u32string_view number, std::string_view unit) const
    {
        const auto feature = [&](std::int64_t weight, auto words) {
            emit(weight, "cardinal", unit, [&](std::string& body) { push_field(body, "integer", words()); });
        };
        if (number == U"1.5" || number == U"१.५")
            feature(900000, [] { return std::string("डेढ़"); });
        if (number == U"2.5" || number == U"२.५")
            feature(900000, [] { return std::string("ढाई"); });
        struct Quarter {
            std::u32string_view suffix;
            std::string_view word;
        };
        static constexpr std::array<Quarter, 4> quarters{
            {{U".25", "सवा"}, {U".२५", "सवा"}, {U".5", "साढ़े"}, {U".५", "साढ़े"}}};
        for (const Quarter& quarter : quarters)
            if (number.ends_with(quarter.suffix))
                if (const auto words = short_number(number.substr(0, number.size() - quarter.suffix.size())))
                    feature(words->score + 1000000,
                            [&] { return std::string(quarter.word) + " " + words->text(); });
        // "पौने" means a quarter less than the number it precedes, so "2.75" needs the word for
        // three, not two. The weight is a flat 600,000 with no score added.
        for (const std::u32string_view suffix : {std::u32string_view(U".75"), std::u32string_view(U".७५")})
            if (number.ends_with(suffix))
                if (const auto next = hi_next_number_word(number.substr(0, number.size() - suffix.size())))
                    feature(600000, [&] { return "पौने " + std::string(*next); });
    }

private:
    std::size_t end_;
    std::string_view sign_;
    ReadingSink& sink_;
};

// "90s", "'90s", "1990s": a decade, whose "s" is no unit.
bool names_decade(std::u32string_view span)
{
    if (span.empty() || span.back() != U's')
        return false;
    std::u32string_view d = span.substr(0, span.size() - 1);
    const bool apostrophe = !d.empty() && d[0] == U'\'';
    if (apostrophe)
        d.remove_prefix(1);
    if (!hi_all_digits(d))
        return false;
    if (d.size() == 2)
        return hi_is_zero_digit(d[1]);
    // Reading hi_digit without a check is sound only because hi_all_digits has already passed and
    // the length is tested first.
    return d.size() == 4 && !apostrophe && hi_digit(d[0])->value >= 1 && hi_digit(d[0])->value <= 2 &&
           hi_is_zero_digit(d[3]);
}

// Each mark is tried as the split, and each side may carry its own sign. "3x4x5" gives nothing,
// since one side always still holds a mark; "3 x 4" fails on the space left after the 3.
void read_dimensions(std::u32string_view span, std::size_t end, ReadingSink& sink)
{
    for (std::size_t at = 0; at < span.size(); ++at) {
        const char32_t mark = span[at];
        if (mark != U'*' && mark != U'x' && mark != U'X')
            continue;
        const MeasureSign a = measure_sign(span.substr(0, at));
        const MeasureSign b = measure_sign(span.substr(at + 1));
        if (a.rest.size() > 7 || b.rest.size() > 7 || !hi_all_digits(b.rest))
            continue;
        const auto left = hi_number_words(a.rest);
        const auto right = hi_number_words(b.rest);
        if (!left || !right)
            continue;
        sink.emit(end, left->score + 1200000 + right->score, rank_measure, [&] {
            std::string first;
            std::string second;
            if (!a.value.empty())
                push_field(first, "negative", a.value);
            push_field(first, "integer", left->text());
            if (!b.value.empty())
                push_field(second, "negative", b.value);
            push_field(second, "integer", right->text());
            // The braces are uneven on purpose: the third closing one ends the enclosing token,
            // and the new "tokens {" is left open for that token's own closing brace. One span
            // thus becomes two tokens, the first number with "बाई" and then the second number.
            return "measure { cardinal { " + first + " } units: \"बाई\" } } tokens { cardinal { " + second + " }";
        });
    }
}

} // namespace

const HindiTrie& hi_unit_trie()
{
    static const BuiltOnce<HindiTrie> trie(+[] { return HindiTrie(unit_symbols()); });
    return trie.get();
}

// Tests only the ending, not whether a number comes before it, so a bare unit also passes.
bool hi_ends_with_unit(std::u32string_view text)
{
    if (text.empty())
        return false;
    const auto& index = units_by_last_char();
    const auto group = index.find(text.back());
    if (group != index.end())
        for (const Unit& unit : group->second)
            if (text.ends_with(unit.symbol))
                return true;
    for (const Unit& unit : count_units())
        if (text.ends_with(unit.symbol))
            return true;
    return false;
}

void hi_read_measure(std::u32string_view span, std::size_t end, ReadingSink& sink, const HindiMeasureWalk* walk)
{
    // A walk already knows whether an address key lies in the span, which saves searching the
    // whole span again at each end, and its cuts let the address reader go on from earlier work.
    // Without a walk the trie is searched here.
    if (walk != nullptr ? walk->holds_address_key : hi_address_trie().contains_key(span))
        hi_read_address(span, end, sink, walk != nullptr ? walk->cuts : nullptr);
    read_dimensions(span, end, sink);
    const MeasureSign sign = measure_sign(span);
    const MeasureReader reader(end, sign.value, sink);
    const std::u32string_view rest = sign.rest;
    // A span that is only a sign leaves nothing, and rest.back() below needs at least one
    // character.
    if (rest.empty())
        return;
    const auto& index = units_by_last_char();
    // Several symbols may match one ending; wrong ones drop out at the number. Stripping "g" from
    // "5kg" leaves "5k", which is not a number.
    if (const auto group = index.find(rest.back()); group != index.end())
        for (const Unit& unit : group->second) {
            // "yr" has its own call below and would otherwise be read twice. The decade test looks
            // at the whole span, sign included, so "90s" is skipped but "-90s" is still read with
            // the unit.
            if (unit.symbol == U"yr" || (unit.symbol == U"s" && names_decade(span)))
                continue;
            if (const auto number = strip_unit(rest, unit.symbol))
                reader.number_with_unit(*number, *unit.spoken, false);
        }
    if (const auto number = strip_unit(rest, U"yr"))
        reader.number_with_unit(*number, "वर्ष", true);
    // These units get the fraction idioms alone: "1.5 सप्ताह" is read here, while "2 सप्ताह" gets
    // nothing from this loop.
    for (const Unit& unit : count_units())
        if (const auto number = strip_unit(rest, unit.symbol))
            reader.fraction_words(*number, *unit.spoken);
}

} // namespace tavro::normaliser::hi
