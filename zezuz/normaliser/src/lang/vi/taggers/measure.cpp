#include "lang/vi/taggers/measure.h"

#include "lang/common/letters.h"
#include "lang/common/number_signs.h"
#include "lang/vi/graph_utils.h"
#include "lang/vi/tables/indexes.h"
#include "lang/vi/taggers/decimal.h"
#include "lang/vi/taggers/fraction.h"
#include "lang/vi/taggers/readings.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::vi {

namespace {

// A unit read whole from the extra units is preferred to the same span
// read as a prefix and a base unit.
constexpr std::int64_t measure_whole_unit_weight = -10'000;

bool measure_all_digits(std::span<const char32_t> slice)
{
    for (char32_t c : slice)
        if (!is_ascii_digit(c))
            return false;
    return true;
}

std::size_t measure_digit_run(std::span<const char32_t> slice, std::size_t from)
{
    std::size_t i = from;
    while (i < slice.size() && is_ascii_digit(slice[i]))
        ++i;
    return i - from;
}

// A head of one to three digits and one or more "." groups of three, and
// nothing else.
bool measure_is_dot_grouped(std::span<const char32_t> slice)
{
    const std::size_t head = measure_digit_run(slice, 0);
    if (head == 0 || head > 3 || head == slice.size())
        return false;
    for (std::size_t i = head; i < slice.size(); i += 4)
        if (i + 4 > slice.size() || slice[i] != U'.' || measure_digit_run(slice, i + 1) < 3)
            return false;
    return true;
}

// Rows of a unit table whose key is written at pos: each row and its end.
template <class Each>
void measure_rows_at(const FirstCharIndex& table, std::span<const char32_t> text, std::size_t pos, Each&& each)
{
    if (pos >= text.size())
        return;
    for (const TsvRow* row : table.bucket(text[pos])) {
        if (row->size() < 2)
            continue;
        if (const std::size_t length = vi_text_match(text, pos, (*row)[0]))
            each(*row, pos + length);
    }
}

// A prefix and a base unit written at pos: each pair and its end.
template <class Each>
void measure_prefixed_at(std::span<const char32_t> text, std::size_t pos, Each&& each)
{
    measure_rows_at(vi_si_prefix_table(), text, pos, [&](const TsvRow& prefix, std::size_t q) {
        measure_rows_at(vi_base_unit_table(), text, q,
                        [&](const TsvRow& base, std::size_t end) { each(prefix, base, end); });
    });
}

class MeasureRun {
public:
    MeasureRun(std::span<const char32_t> text, std::size_t start, bool negative, ReadingSink& sink)
        : text_(text), n_(text.size()), start_(start), negative_(negative), sink_(sink)
    {
    }

    void run()
    {
        const char32_t c0 = text_[start_];
        if (is_ascii_digit(c0)) {
            grouped_cardinals();
            if (sink_.done())
                return;
            const std::size_t end = plain_cardinals();
            if (sink_.done())
                return;
            if (end + 1 < n_ && (text_[end] == U',' || text_[end] == U'.') && is_ascii_digit(text_[end + 1]))
                decimals();
            if (sink_.done())
                return;
        } else if (!is_vulgar_fraction(c0)) {
            return;
        }
        fractions();
    }

private:
    std::size_t after_one_space(std::size_t pos) const { return pos < n_ && text_[pos] == U' ' ? pos + 1 : pos; }

    // Each unit written at p, with the per-unit alternatives after it:
    // next(end, phrase, unit weight).
    template <class Next>
    void match_unit(std::size_t p, Next&& next)
    {
        if (p >= n_ || !vi_unit_index().contains(text_[p]))
            return;
        measure_rows_at(vi_extra_unit_table(), text_, p, [&](const TsvRow& row, std::size_t end) {
            match_per_unit(end, UnitPhrase{row[1], {}, {}, {}}, measure_whole_unit_weight, next);
        });
        measure_prefixed_at(text_, p, [&](const TsvRow& prefix, const TsvRow& base, std::size_t end) {
            match_per_unit(end, UnitPhrase{base[1], prefix[1], {}, {}}, 0, next);
        });
        measure_rows_at(vi_base_unit_table(), text_, p, [&](const TsvRow& row, std::size_t end) {
            match_per_unit(end, UnitPhrase{row[1], {}, {}, {}}, 0, next);
        });
    }

    template <class Next>
    void match_per_unit(std::size_t a, UnitPhrase phrase, std::int64_t w, Next& next)
    {
        if (a + 1 < n_ && text_[a] == U'/') {
            const std::size_t b = a + 1;
            measure_rows_at(vi_extra_unit_table(), text_, b, [&](const TsvRow& row, std::size_t end) {
                UnitPhrase per = phrase;
                per.per_word = row[1];
                if (ends_word(end))
                    next(end, per, w + measure_whole_unit_weight);
            });
            measure_prefixed_at(text_, b, [&](const TsvRow& prefix, const TsvRow& base, std::size_t end) {
                UnitPhrase per = phrase;
                per.per_word = base[1];
                per.per_prefix = prefix[1];
                if (ends_word(end))
                    next(end, per, w);
            });
            measure_rows_at(vi_base_unit_table(), text_, b, [&](const TsvRow& row, std::size_t end) {
                UnitPhrase per = phrase;
                per.per_word = row[1];
                if (ends_word(end))
                    next(end, per, w);
            });
        }
        if (ends_word(a))
            next(a, phrase, w);
    }

    // A unit ends where no letter follows: "2 gói" holds no grams.
    bool ends_word(std::size_t end) const { return end >= n_ || !is_letter_any_script(text_[end]); }

    // measure { [negative] <number> units: "<units>" }
    std::string token(std::string_view number, const UnitPhrase& phrase) const
    {
        std::string out = "measure { ";
        if (negative_)
            out += "negative: \"true\" ";
        out += number;
        out += " units: \"";
        vi_fmt_unit_phrase(phrase, out);
        out += "\" }";
        return out;
    }

    void emit_cardinal(std::string_view digits, std::size_t e, const UnitPhrase& phrase, std::int64_t w)
    {
        const ViReading reading = vi_cardinal_weight(digits);
        if (!reading.valid)
            return;
        sink_.emit(e, w + reading.weight, [&] {
            return token("cardinal { integer: \"" + vi_number_words({digits, false}) + "\" }", phrase);
        });
    }

    // "1.500 kg": the digits without their dots, read as a plain cardinal.
    void grouped_cardinals()
    {
        vi_walk_groups(text_, start_, [&](std::size_t pos, std::string_view digits) {
            match_unit(after_one_space(pos), [&](std::size_t e, const UnitPhrase& phrase, std::int64_t w) {
                emit_cardinal(digits, e, phrase, w);
            });
            return !sink_.done();
        });
    }

    // "5 km"; the end of the digit run read.
    std::size_t plain_cardinals()
    {
        ViDigits digits;
        std::size_t e = start_;
        do {
            digits.push(text_[e]);
            ++e;
            const std::size_t number_end = e;
            match_unit(after_one_space(e), [&](std::size_t end, const UnitPhrase& phrase, std::int64_t w) {
                if (!is_decade(digits.view(), number_end, end))
                    emit_cardinal(digits.view(), end, phrase, w);
            });
            if (sink_.done())
                return e;
        } while (e < n_ && is_ascii_digit(text_[e]) && !digits.full());
        return e;
    }

    // "1990s" is a decade, not seconds.
    bool is_decade(std::string_view digits, std::size_t number_end, std::size_t unit_end) const
    {
        return !negative_ && digits.size() == 4 && (digits[0] == '1' || digits[0] == '2') && digits[3] == '0' &&
               number_end < n_ && text_[number_end] == U's' && unit_end == number_end + 1;
    }

    // Digits, one separator and digits, but no "." and three digits: a
    // thousands group is the cardinals' to read.
    bool is_decimal_number(std::size_t end) const
    {
        const auto slice = text_.subspan(start_, end - start_);
        const std::size_t integer = measure_digit_run(slice, 0);
        if (integer == 0 || integer + 1 >= slice.size() || (slice[integer] != U',' && slice[integer] != U'.'))
            return false;
        const std::size_t fraction = slice.size() - integer - 1;
        if (measure_digit_run(slice, integer + 1) != fraction)
            return false;
        return !(slice[integer] == U'.' && fraction == 3);
    }

    // "12,5 km": a decimal reading whose fields are built again, by one
    // more run, only for the measure written.
    void decimals()
    {
        ReadingSink readings = ReadingSink::each(
            [&](std::size_t t, std::int64_t r, std::string) {
                if (!is_decimal_number(t))
                    return;
                match_unit(after_one_space(t), [&](std::size_t e, const UnitPhrase& phrase, std::int64_t w) {
                    sink_.emit(e, r + w, [&] {
                        ReadingSink again = ReadingSink::render(static_cast<std::uint32_t>(t), r, 0);
                        vi_decimal_scan(text_, start_, again);
                        return token("decimal { " + again.take_text() + " }", phrase);
                    });
                });
            },
            false);
        vi_decimal_scan(text_, start_, readings);
    }

    // "½ kg", "1 1/2 m".
    void fractions()
    {
        ReadingSink readings = ReadingSink::each(
            [&](std::size_t t, std::int64_t r, std::string) {
                if (!vi_is_fraction_text(text_.subspan(start_, t - start_)))
                    return;
                match_unit(after_one_space(t), [&](std::size_t e, const UnitPhrase& phrase, std::int64_t w) {
                    sink_.emit(e, r + w, [&] {
                        ReadingSink again = ReadingSink::render(static_cast<std::uint32_t>(t), r, 0);
                        vi_fraction_scan(text_, start_, again);
                        return token("fraction { " + again.take_text() + " }", phrase);
                    });
                });
            },
            false);
        vi_fraction_scan(text_, start_, readings);
    }

    std::span<const char32_t> text_;
    std::size_t n_;
    std::size_t start_;
    bool negative_;
    ReadingSink& sink_;
};

} // namespace

void vi_fmt_unit_phrase(const UnitPhrase& phrase, std::string& out)
{
    if (phrase.prefix) {
        out += *phrase.prefix;
        out += ' ';
    }
    out += phrase.word;
    if (!phrase.per_word)
        return;
    out += "  trên  ";
    if (phrase.per_prefix) {
        out += *phrase.per_prefix;
        out += ' ';
    }
    out += *phrase.per_word;
}

bool vi_is_fraction_text(std::span<const char32_t> slice)
{
    const std::size_t n = slice.size();
    if (n == 0)
        return false;
    if (is_vulgar_fraction(slice[n - 1])) {
        if (n == 1)
            return true;
        std::size_t m = n - 1;
        if (slice[n - 2] == U' ') {
            if (n == 2)
                return true;
            m = n - 2;
        }
        const auto integer = slice.first(m);
        return measure_all_digits(integer) || measure_is_dot_grouped(integer);
    }
    std::size_t slash = 0;
    while (slash < n && slice[slash] != U'/' && slice[slash] != U'\u2044')
        ++slash;
    if (slash == n || slash == 0)
        return false;
    const std::size_t first = measure_digit_run(slice, 0);
    if (first == 0)
        return false;
    if (first != slash) {
        if (slice[first] != U' ')
            return false;
        const std::size_t second = measure_digit_run(slice, first + 1);
        if (second == 0 || first + 1 + second != slash)
            return false;
    }
    const std::size_t denominator = measure_digit_run(slice, slash + 1);
    return denominator > 0 && slash + 1 + denominator == n;
}

void vi_measure_scan(std::span<const char32_t> text, std::size_t start, ReadingSink& sink)
{
    const std::size_t n = text.size();
    if (start >= n)
        return;
    const bool negative = text[start] == U'-' && start + 1 < n;
    MeasureRun(text, negative ? start + 1 : start, negative, sink).run();
}

void ViMeasureTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    vi_propose_readings(out, vi_tagger_base, [&](ReadingSink& sink) { vi_measure_scan(chars, pos, sink); });
}

void ViMeasureTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    candidate.text =
        vi_render_reading(candidate, vi_tagger_base, [&](ReadingSink& sink) { vi_measure_scan(chars, start, sink); });
}

} // namespace tavro::normaliser::vi
