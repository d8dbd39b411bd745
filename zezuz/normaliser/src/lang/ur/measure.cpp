/*
 * Finds the measures that start at one position and emits each as a weighted reading with a
 * callback that writes its token text. The reader tries a leading percent sign, then a number with
 * what follows it, then a range, and last, on request, an address. Finding one does not stop the
 * next, so a text can yield several readings, told apart by a base weight plus the weights of the
 * numbers. Positions index the whole span, and both the range and the address attempt rely on its
 * end being the end of the text under test.
 */
#include "lang/ur/measure.h"

#include "lang/common/span_white.h"
#include "lang/ur/address.h"
#include "lang/ur/chars.h"
#include "lang/ur/kinds.h"
#include "lang/ur/measure_tables.h"
#include "lang/ur/number_words.h"
#include "lang/ur/state.h"
#include "lang/ur/text_match.h"
#include "text/ascii_chars.h"

#include <array>
#include <functional>

namespace tavro::normaliser::ur {
namespace {

constexpr std::int64_t unit_weight = 1'200'000;
constexpr std::int64_t word_unit_weight = 1'100'000;
constexpr std::int64_t measure_range_weight = 1'050'000;
// Added to word_unit_weight when the run before "yr" has four or more characters, and taken off
// when it is shorter: "1990 yr" starts from 1,200,000 and "5 yr" from 1,000,000, before the
// number's own weight.
constexpr std::int64_t years_step = 100'000;

std::string negative_field(bool negative)
{
    return negative ? "negative: \"true\" " : "";
}

std::string quoted(std::string_view value)
{
    return "\"" + std::string(value) + "\"";
}

// Commas count wherever they stand, even first or doubled, so the run need not be a valid number;
// ur_cardinal_words settles that by returning a reading or nothing.
std::size_t number_run_end(std::span<const char32_t> chars, std::size_t i)
{
    while (i < chars.size() && (is_ascii_digit(chars[i]) || chars[i] == U','))
        ++i;
    return i;
}

std::size_t skip_space(std::span<const char32_t> chars, std::size_t i)
{
    while (i < chars.size() && is_span_white(chars[i]))
        ++i;
    return i;
}

// The "پونے" form names the next whole number: 2.75 passes 2 and gets the word for 3. 99 becomes
// 100 and takes the last branch, as would anything larger, so the caller must keep value to two
// digits.
std::string_view one_more_word(unsigned value)
{
    const unsigned n = value + 1;
    return n < 10 ? ur_digit_word(n) : n < 100 ? ur_two_digit_word(n) : std::string_view("ایک سو");
}

class MeasureReader {
public:
    MeasureReader(std::span<const char32_t> chars, std::size_t s0, ReadingSink& sink)
        : chars_(chars), s0_(s0), sink_(sink)
    {
    }

    void read(bool address)
    {
        percent_first();
        const bool negative = chars_[s0_] == U'-';
        const std::size_t s = negative ? s0_ + 1 : s0_;
        if (s >= chars_.size())
            return;
        // Only numbers gets the index past the minus; the other attempts start from s0_ and see
        // the sign themselves.
        numbers(negative, s);
        range();
        if (address)
            ur_address_readings(chars_, s0_, sink_, [&](std::size_t end) { return end == chars_.size(); });
    }

private:
    // The callbacks capture their caller's locals by reference, so text is valid only until this
    // call returns.
    void emit(std::size_t end, std::int64_t weight, const std::function<std::string()>& text)
    {
        sink_.emit(end, weight, rank_of(UrKind::measure), text);
    }

    std::span<const char32_t> part(std::size_t start, std::size_t end) const
    {
        return chars_.subspan(start, end - start);
    }

    // "٪50", "% 12.5", "٪-5".
    void percent_first()
    {
        if (chars_[s0_] != U'\u066A' && chars_[s0_] != U'%')
            return;
        std::size_t i = skip_space(chars_, s0_ + 1);
        if (i >= chars_.size())
            return;
        // The minus stands after the percent sign and must touch its number: "٪ -5" is read, "٪-
        // 5" is not.
        const bool negative = chars_[i] == U'-';
        if (negative)
            ++i;
        if (i >= chars_.size() || !is_ascii_digit(chars_[i]))
            return;
        const std::size_t j = number_run_end(chars_, i);
        const auto reading = ur_cardinal_words(part(i, j));
        if (j < chars_.size() && chars_[j] == U'.') {
            // A point with no digit after it ends the attempt, so "%5." does not fall back to five
            // percent.
            if (j + 1 >= chars_.size() || !is_ascii_digit(chars_[j + 1]))
                return;
            const std::size_t m = j + 1 + ur_digit_run(chars_, j + 1);
            if (reading)
                emit(m, unit_weight + reading->weight, [&] {
                    return "measure { units: \"فیصد\" decimal { " + negative_field(negative) +
                           "integer_part: " + quoted(reading->words) +
                           " fractional_part: " + quoted(*ur_digit_words(part(j + 1, m))) + " } }";
                });
            return;
        }
        if (reading)
            emit(j, unit_weight + reading->weight, [&] {
                return "measure { units: \"فیصد\" cardinal { " + negative_field(negative) +
                       "integer: " + quoted(reading->words) + " } }";
            });
    }

    std::string whole_text(bool negative, std::string_view integer, std::string_view unit) const
    {
        return "measure { cardinal { " + negative_field(negative) + "integer: " + quoted(integer) +
               " } units: " + quoted(unit) + " }";
    }

    std::string decimal_text(bool negative, std::string_view integer, std::string_view fraction,
                             std::string_view unit) const
    {
        return "measure { decimal { " + negative_field(negative) + "integer_part: " + quoted(integer) +
               " fractional_part: " + quoted(fraction) + " } units: " + quoted(unit) + " }";
    }

    // A fraction word T before a time unit ("ڈیڑھ گھنٹہ").
    void word_with_time_unit(std::size_t end0, const std::string& words, std::int64_t offset, bool negative)
    {
        // end0 is the index just past the fraction digits; whitespace before the unit is optional.
        // The offset shifts the weight against the plain decimal: "1.5 hr" as ڈیڑھ comes to
        // 1,100,000 - 200,000 = 900,000.
        const std::size_t p = skip_space(chars_, end0);
        if (p >= chars_.size())
            return;
        if (const UrUnitList* units = ur_time_unit_lookup(chars_[p]))
            for (const UrUnit* unit : *units)
                if (holds_at(chars_, p, unit->written))
                    emit(p + unit->written.size(), word_unit_weight + offset,
                         [&] { return whole_text(negative, words, unit->spoken); });
    }

    // Each measure unit written at u: visit(unit).
    template <class Visit>
    void units_at(std::size_t u, Visit visit) const
    {
        if (u >= chars_.size())
            return;
        // The index narrows the search to units that share the first character. Every unit that
        // matches is visited, so one that begins a longer one is reported beside it, and what
        // follows the unit in the text is not checked.
        if (const UrUnitList* units = ur_unit_index_lookup(chars_[u]))
            for (const UrUnit* unit : *units)
                if (holds_at(chars_, u, unit->written))
                    visit(*unit);
    }

    void numbers(bool negative, std::size_t s)
    {
        const std::size_t t = number_run_end(chars_, s);
        const std::size_t n = t - s;
        if (n == 0)
            return;
        // May be empty, and is passed on all the same: some forms further down, such as "1.5"
        // before a time unit, do not need it.
        const auto reading = ur_cardinal_words(part(s, t));
        const char32_t c = t < chars_.size() ? chars_[t] : U'\0';
        if (c == U'x' || c == U'X' || c == U'*')
            dimension(negative, t, reading);
        if (c == U'.' && t + 1 < chars_.size() && is_ascii_digit(chars_[t + 1]))
            decimals(negative, s, t, reading);
        // Runs after the other two as well; there a unit would have to begin right at the "x" or
        // the point.
        whole(negative, s, t, reading);
    }

    // "3x5", "2*-4".
    void dimension(bool negative, std::size_t t, const std::optional<UrReading>& first)
    {
        std::size_t b = t + 1;
        const bool second_negative = b < chars_.size() && chars_[b] == U'-';
        if (second_negative)
            ++b;
        const std::size_t e = number_run_end(chars_, b);
        if (e == b || !first)
            return;
        // The text closes the token it is placed in and opens a second one, so it needs an
        // enclosing "tokens { … }" to supply the outer braces. "3x5" becomes a measure with 3 and
        // "بائی", then a cardinal 5.
        if (const auto second = ur_cardinal_words(part(b, e)))
            emit(e, unit_weight + first->weight + second->weight, [&] {
                return "measure { cardinal { " + negative_field(negative) + "integer: " + quoted(first->words) +
                       " } units: \"بائی\" } } tokens { cardinal { " + negative_field(second_negative) +
                       "integer: " + quoted(second->words) + " }";
            });
    }

    // Whether the digits after the point begin with prefix and no digit
    // follows it.
    bool fraction_is(std::size_t t, std::u32string_view prefix) const
    {
        // t is the index of the point. The check on the next character keeps "1.55" and "1.50"
        // from passing as "1.5".
        const std::size_t after = t + 1 + prefix.size();
        return holds_at(chars_, t + 1, prefix) && (after >= chars_.size() || !is_ascii_digit(chars_[after]));
    }

    void decimals(bool negative, std::size_t s, std::size_t t, const std::optional<UrReading>& reading)
    {
        // 1.5 and 2.5 have words of their own, so they are kept out of the "ساڑھے" form below,
        // which takes 3.5 and the like. Their offset is fixed and leaves out the number's weight.
        const bool one_or_two = t - s == 1 && (chars_[s] == U'1' || chars_[s] == U'2');
        if (one_or_two && fraction_is(t, U"5"))
            word_with_time_unit(t + 2, ur_wanted(chars_[s] == U'1' ? "ڈیڑھ" : "ڈھائی"), -200'000, negative);
        if (reading && fraction_is(t, U"25"))
            word_with_time_unit(t + 3, ur_wanted("سوا ") + reading->words, reading->weight - 100'000, negative);
        if (reading && !one_or_two && fraction_is(t, U"5"))
            word_with_time_unit(t + 2, ur_wanted("ساڑھے ") + reading->words, reading->weight - 100'000, negative);
        // Takes one or two plain digits: a comma fails the digit run test, and a leading zero is
        // allowed only when it stands alone. So "0.75" passes and is read as پونے with the word
        // for 1, while "02.75" is refused. The length limit also keeps v at 99 or less, as
        // one_more_word needs.
        if (fraction_is(t, U"75") && (t - s == 1 || chars_[s] != U'0') && t - s <= 2 &&
            ur_digit_run(chars_, s) == t - s) {
            unsigned v = 0;
            for (std::size_t i = s; i < t; ++i)
                v = v * 10 + (chars_[i] - U'0');
            word_with_time_unit(t + 3, ur_wanted("پونے ") + ur_wanted(one_more_word(v)), -500'000, negative);
        }
        // From here on comes the plain decimal, with all its fraction digits. It is tried even
        // when a word form was reported, so "1.5" before a unit found in both tables gives both
        // readings. The caller has checked that a digit follows the point, so the fraction is not
        // empty.
        const std::size_t k_end = t + 1 + ur_digit_run(chars_, t + 1);
        const std::string fraction = *ur_digit_words(part(t + 1, k_end));
        const std::size_t u = skip_space(chars_, k_end);
        if (!reading)
            return;
        // "yr" is taken out of the measure unit table, so units_at cannot find it and it needs its
        // own case.
        if (holds_at(chars_, u, U"yr"))
            emit(u + 2, unit_weight + reading->weight,
                 [&] { return decimal_text(negative, reading->words, fraction, "سال"); });
        units_at(u, [&](const UrUnit& unit) {
            emit(u + unit.written.size(), unit_weight + reading->weight,
                 [&] { return decimal_text(negative, reading->words, fraction, unit.spoken); });
        });
    }

    void whole(bool negative, std::size_t s, std::size_t t, const std::optional<UrReading>& reading)
    {
        const std::size_t u = skip_space(chars_, t);
        const std::size_t n = t - s;
        // Years use ur_cardinal_readings and come before the test of reading, so they do not
        // depend on ur_cardinal_words having succeeded.
        if (holds_at(chars_, u, U"yr"))
            if (const auto years = ur_cardinal_readings(part(s, t)))
                emit(u + 2, word_unit_weight + years->weight + (n >= 4 ? years_step : -years_step),
                     [&] { return whole_text(negative, years->words, "سال"); });
        if (!reading)
            return;
        // "1990s" is a decade, not seconds.
        const bool decade = !negative && n == 4 && u == t && (chars_[s] == U'1' || chars_[s] == U'2') &&
                            chars_[s + 3] == U'0';
        units_at(u, [&](const UrUnit& unit) {
            // Just the bare "s" is dropped, and just when it touches the number: "1990 s" and
            // "1995s" can still be seconds, and longer units that begin with s are unaffected.
            if (decade && unit.written == U"s")
                return;
            emit(u + unit.written.size(), unit_weight + reading->weight,
                 [&] { return whole_text(negative, reading->words, unit.spoken); });
        });
    }

    struct Side {
        std::string words;
        std::int64_t weight;
    };

    // One side of a range: a number, or a number, "." and digits.
    static std::optional<Side> range_side(std::u32string_view side)
    {
        // "1.5" splits into "1" and "5". A point with nothing after it, or with anything but
        // digits, refuses the side.
        const std::size_t point = side.find(U'.');
        std::u32string_view integer = side;
        std::u32string_view fraction;
        if (point != std::u32string_view::npos) {
            integer = side.substr(0, point);
            fraction = side.substr(point + 1);
            if (fraction.empty() || ur_digit_run(fraction, 0) != fraction.size())
                return std::nullopt;
        }
        const auto reading = ur_cardinal_words(integer);
        if (!reading)
            return std::nullopt;
        Side out{reading->words, reading->weight};
        // The weight stays that of the integer alone, and the fraction is spoken only while
        // ur_render_on() holds, so the words are incomplete otherwise.
        if (!fraction.empty() && ur_render_on())
            out.words += " اعشاریہ " + *ur_digit_words(fraction);
        return out;
    }

    // "5-10 km", "1.5 - 2.5 kg": the unit ends the text.
    void range()
    {
        // Without a dash there can be no range, and this spares the walk through the whole unit
        // table.
        if (std::none_of(chars_.begin() + s0_, chars_.end(), [](char32_t c) { return c == U'-' || c == U'\u2013'; }))
            return;
        const std::u32string_view text(chars_.data() + s0_, chars_.size() - s0_);
        for (const UrUnit& unit : ur_measure_units()) {
            // The table is walked in full rather than through the index, which is keyed by first
            // character, while here the unit is known by where it ends.
            if (text.size() < unit.written.size() || !text.ends_with(unit.written))
                continue;
            std::u32string_view body = text.substr(0, text.size() - unit.written.size());
            while (!body.empty() && is_span_white(body.back()))
                body.remove_suffix(1);
            if (body.empty())
                continue;
            // Each separator is tried, spaced forms first, and none ends the loop. For "5 - 10", "
            // - " gives clean sides, while "-" leaves a space on both. find takes the first match,
            // so in "-5-10 km" the split falls at the leading minus and the left side is empty.
            for (const std::u32string_view separator : {U" - ", U" – ", U"-", U"–"}) {
                const std::size_t at = body.find(separator);
                if (at == std::u32string_view::npos)
                    continue;
                const auto left = range_side(body.substr(0, at));
                const auto right = left ? range_side(body.substr(at + separator.size())) : std::nullopt;
                // Both sides go into one integer field, joined by "سے", even when they hold
                // decimals. The weight is 1,050,000 plus those of both numbers.
                if (left && right)
                    emit(chars_.size(), measure_range_weight + left->weight + right->weight, [&] {
                        return "measure { cardinal { integer: \"" + left->words + " سے " + right->words +
                               "\" } units: " + quoted(unit.spoken) + " }";
                    });
            }
        }
    }

    std::span<const char32_t> chars_;
    std::size_t s0_;
    ReadingSink& sink_;
};

} // namespace

void ur_measure_tagger(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink, bool address)
{
    // The reader looks at chars[pos] without a check of its own, so an empty rest must be turned
    // away here.
    if (pos >= chars.size())
        return;
    MeasureReader(chars, pos, sink).read(address);
}

// Tests just the characters at pos, so the caller must have passed the whitespace already. A true
// answer is a hint, not a match: a lone dash is enough, and text after the unit is not looked at.
bool ur_measure_may_follow(std::span<const char32_t> chars, std::size_t pos)
{
    if (pos >= chars.size())
        return false;
    const char32_t c = chars[pos];
    if (c == U'-' || c == U'\u2013' || holds_at(chars, pos, U"yr"))
        return true;
    // Both tables are needed, since a time unit that follows a fraction word may be missing from
    // the measure units.
    for (const auto lookup : {ur_unit_index_lookup, ur_time_unit_lookup})
        if (const UrUnitList* units = lookup(c))
            for (const UrUnit* unit : *units)
                if (holds_at(chars, pos, unit->written))
                    return true;
    return false;
}

} // namespace tavro::normaliser::ur
