/*
 * Finds quantities with a unit from a given start, offers them as weighted candidates, writes the
 * chosen one as a measure token and later speaks that token. MeasureScan walks the possible
 * readings: ar_measure_propose runs it to record end, weight and rank, and ar_measure_render runs
 * it again to rebuild the reading at that rank. The two passes share no saved state, so the order
 * in which the scan emits readings must stay the same in both. Decimals and fractions are read and
 * rendered by their own modules, which see just the characters of the number.
 */
#include "lang/ar/measure.h"

#include "built_once.h"
#include "lang/ar/agreement.h"
#include "lang/ar/cardinal.h"
#include "lang/ar/decimal.h"
#include "lang/ar/digits.h"
#include "lang/ar/fraction.h"
#include "lang/ar/number_words.h"
#include "lang/ar/tables.h"
#include "lang/common/number_signs.h"
#include "lang/common/numbers.h"
#include "tables/derived_char_sets.h"
#include "tag/fields.h"
#include "text/utf8.h"
#include "lang/common/spaces.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ar {
namespace {

// Added to the weight of every reading that ar_measure_propose offers, on top of what the number
// itself costs.
constexpr std::int64_t unit_weight = 1'000'000;
// A number run that holds spaces stops after this many characters: no
// number reads longer, and an unbounded run would read 2 KB of digit
// groups again from every group.
constexpr std::size_t longest_number_run = 64;
// Counts digits for each bound apart, so a range may hold six digits on either side of its dash.
constexpr std::size_t longest_range_bound = 6;
constexpr std::string_view per = "في";
// Joins the words inside a spoken unit; ar_verbalize_token turns it back into a plain space at the
// end.
constexpr std::string_view nbsp = "\u00A0";

bool is_range_dash(char32_t c) { return c == U'-' || c == 0x2013; }

// A sign, a separator or a vulgar fraction may open a number, so ".5", "-3" and "½" are tried as
// well as digits. The parsers decide later whether the run is a number at all.
bool is_number_start(char32_t c)
{
    return is_ascii_digit(c) || c == U',' || c == U'-' || c == U'.' || is_vulgar_fraction(c) || c == 0x2212;
}

// Wider than a number start: the space lets digit groups, mixed numbers and a spaced sign through,
// and the letters let a run go on through a word such as "مليون" or "مليار". A run may therefore
// hold text that is no number; the parsers refuse those ends.
bool is_number_run(char32_t c)
{
    constexpr std::u32string_view number_letters = U"\u0645\u0644\u064A\u0648\u0646\u0627\u0631\u0628\u062A";
    return is_number_start(c) || c == U' ' || c == U'/' || number_letters.find(c) != std::u32string_view::npos;
}

WordTable build_measure_unit_table()
{
    const WordTable& base = ar_unit_table();
    std::vector<WordTableEntry> entries;
    // Each base unit gives two entries of its own and two more for each unit it is paired with,
    // itself included: 145 base units make 145 * (2 + 2 * 145) = 42,340 entries. Keep the sum in
    // step with the pushes below.
    entries.reserve(base.entries.size() * (2 + 2 * base.entries.size()));
    const std::string joined_per = std::string(nbsp) + std::string(per);
    for (const WordTableEntry& i : base.entries) {
        const std::string si = no_break_spaces(i.spoken);
        entries.push_back({i.written, si, 0});
        // The forms that end in "/" speak the "في" with nothing after it, so that word closes the
        // spoken unit.
        entries.push_back({i.written + "/", si + joined_per, 0});
        for (const WordTableEntry& j : base.entries) {
            const std::string sj = no_break_spaces(j.spoken);
            entries.push_back({i.written + "/" + j.written, si + joined_per + std::string(nbsp) + sj, 0});
            entries.push_back({i.written + j.written + "/", si + std::string(nbsp) + sj + joined_per, 0});
        }
    }
    return word_table_build(std::move(entries));
}

// A range has its own kind for the scan, yet number_token writes it as a cardinal token.
enum class NumberKind : std::uint8_t { cardinal, decimal, fraction, range };

// One full reading, kept free of built strings because the scan makes many and renders few. For a
// decimal or fraction, first, second and inner_kind hold the inner candidate's end, weight and
// rank, which is what its module needs to render it again.
struct MeasureReading {
    NumberKind kind = NumberKind::cardinal;
    bool negative = false;
    std::uint64_t first = 0;  // the value, a range's lower value, a decimal's or fraction's inner end
    std::uint64_t second = 0; // a range's upper value, a decimal's or fraction's inner weight
    std::int32_t inner_kind = 0; // a decimal's or fraction's inner kind
    // A view into the shared unit table or a string literal, never into the text being read.
    std::string_view units;   // empty: copied from the text
    std::size_t end = 0;
    std::size_t number_start = 0;
    std::size_t number_end = 0;
    std::int64_t weight = 0; // the number's
    bool units_first = false;
};

// The number half of a reading, before a unit and positions are known; emit joins the two.
struct NumberReading {
    NumberKind kind = NumberKind::cardinal;
    bool negative = false;
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::int64_t weight = 0;
    std::int32_t inner_kind = 0;
};

// Taken off the weight of an inner decimal candidate, so that just the difference is carried over.
// An inner weight of 1,100,050 leaves 50, and the measure is then offered at 1,000,050. The
// fraction constant below does the same for fractions.
constexpr std::int64_t decimal_base_weight = 1'100'000;
constexpr std::int64_t fraction_base_weight = 1'000'000;

bool is_fraction_mark(char32_t c) { return c == U'/' || is_vulgar_fraction(c); }

// A growing number text from s: whether it still holds only a sign, digits
// and commas, as a cardinal must.
struct NumberRun {
    std::span<const char32_t> chars;
    std::size_t start;
    std::size_t skip = 0;
    bool negative = false;

    // Reads chars[s] at once, so s must lie inside the text. One space after the minus belongs to
    // the sign: "- 5" skips two characters and "-5" skips one.
    NumberRun(std::span<const char32_t> text, std::size_t s) : chars(text), start(s)
    {
        if (is_ar_minus(chars[s])) {
            negative = true;
            skip = s + 1 < chars.size() && chars[s + 1] == U' ' ? 2 : 1;
        }
    }

    // The cardinal of chars[start..e), if it reads as one.
    std::optional<NumberReading> cardinal(std::size_t e, bool leading_zeros) const
    {
        // A sign with nothing behind it is no number; this also keeps the parse from getting an
        // empty span.
        if (start + skip >= e)
            return std::nullopt;
        for (std::size_t i = start + skip; i < e; ++i)
            if (!is_ascii_digit(chars[i]) && chars[i] != U',')
                return std::nullopt;
        // leading_zeros goes straight to the parser. The scans pass true when they collect
        // numbers, while range bounds and the hyphen and "x" forms parse with false.
        const ParsedInteger parsed = ar_parse_integer(chars, start + skip, e, leading_zeros);
        if (!parsed.ok)
            return std::nullopt;
        return NumberReading{NumberKind::cardinal, negative, parsed.value, 0, weight_from_cost(parsed.adjustment)};
    }

    // The decimal readings of chars[start..e) that cover all of it, when it
    // holds a separator.
    template <class Visit>
    void decimals(const CharSet& punctuation, std::size_t e, Visit&& visit) const
    {
        // The cut ends at e, so the module cannot read on into the unit, and its positions count
        // from the start of the run. A sign stays inside the cut, which is why negative is left
        // false in the reading.
        const std::span<const char32_t> number = chars.subspan(start, e - start);
        if (std::find_if(number.begin(), number.end(), [](char32_t c) { return c == U',' || c == U'.'; }) ==
            number.end())
            return;
        std::vector<SpanCandidate> inner;
        decimal_module.propose(punctuation, number, 0, inner);
        // A reading that stops short would leave characters between number and unit that nobody
        // speaks.
        for (const SpanCandidate& reading : inner)
            if (reading.end == number.size())
                visit(NumberReading{NumberKind::decimal, false, reading.end, static_cast<std::uint64_t>(reading.weight),
                                    reading.weight - decimal_base_weight, reading.rank});
    }

    // The fraction readings of chars[start..e) that cover all of it, when
    // it holds a fraction mark.
    template <class Visit>
    void fractions(const CharSet& punctuation, std::size_t e, Visit&& visit) const
    {
        // Cut in the same way as for decimals; the search for a mark spares the module a call on
        // plain digits.
        const std::span<const char32_t> number = chars.subspan(start, e - start);
        if (std::find_if(number.begin(), number.end(), is_fraction_mark) == number.end())
            return;
        std::vector<SpanCandidate> inner;
        fraction_module.propose(punctuation, number, 0, inner);
        for (const SpanCandidate& reading : inner)
            if (reading.end == number.size())
                visit(NumberReading{NumberKind::fraction, false, reading.end, static_cast<std::uint64_t>(reading.weight),
                                    reading.weight - fraction_base_weight, reading.rank});
    }

    // The cardinal, the decimal and (unless left out) the fraction readings
    // of chars[start..e).
    template <class Visit>
    void numbers(const CharSet& punctuation, std::size_t e, bool leading_zeros, Visit&& visit, bool with_fractions = true) const
    {
        // The order cardinal, decimal, fraction feeds into the ranks, so a change here changes
        // which reading a rank means, for proposing and rendering alike.
        if (const auto number = cardinal(e, leading_zeros))
            visit(*number);
        decimals(punctuation, e, visit);
        if (with_fractions)
            fractions(punctuation, e, visit);
    }
};

// The ends of a number run from s, at most longest_number_run characters.
template <class Visit>
void for_each_run_end(std::span<const char32_t> chars, std::size_t s, Visit&& visit)
{
    // Visits every end, not just the longest, because the run may swallow a space or letter that
    // belongs to what follows. For "5 kg" the ends are 1 and 2, since "k" stops the run, and the
    // cardinal fits the first.
    const std::size_t last = std::min(chars.size(), s + longest_number_run);
    for (std::size_t e = s + 1; e <= last && is_number_run(chars[e - 1]); ++e)
        visit(e);
}

// Emits every measure reading that begins at one start position, handing each to the sink as it is
// found. It keeps references to the punctuation set and the sink, so both must outlive it; the
// callers build it and run it within one statement. Two runs over the same characters emit in the
// same order, and rendering relies on that.
template <class Sink>
class MeasureScan {
public:
    MeasureScan(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start, Sink& sink)
        : punctuation_(punctuation), chars_(chars), start_(start), sink_(sink)
    {
    }

    // Needs start_ inside the text. The same reading may be reached in more than one way or share
    // its end with others; nothing is filtered here, and the order of these steps settles the rank
    // of each.
    void run()
    {
        const std::size_t t = start_;
        if (is_number_start(chars_[t])) {
            number_then_unit(t);
        }
        // Ranges begin with a digit, so a signed first bound is not tried as one.
        if (is_ascii_digit(chars_[t]))
            range_scan(t, [&](const NumberReading& range, std::size_t e) { unit_after(e, t, range); });
        unit_then_number(t);
        if (is_number_start(chars_[t]))
            number_then_suffix(t);
        if (is_ascii_letter(chars_[t]))
            word_then_number(t);
    }

private:
    bool edge(std::size_t p) const { return is_word_edge(punctuation_, chars_, p); }
    // A cheap test that spares the number parsers when no unit can follow.
    bool unit_may_start(std::size_t p) const { return p < chars_.size() && ar_unit_start_chars().count(chars_[p]) != 0; }

    void emit(const NumberReading& number, std::size_t number_start, std::size_t number_end, std::size_t end,
              std::string_view units, bool units_first)
    {
        sink_(MeasureReading{number.kind, number.negative, number.first, number.second, number.inner_kind, units, end,
                             number_start, number_end, number.weight, units_first});
    }

    // The unit may touch the number or stand one space after it. number_end stays at p in both
    // cases, so that space is in neither the number nor the unit.
    void unit_after(std::size_t p, std::size_t number_start, const NumberReading& number)
    {
        for (std::size_t j = p; j <= p + 1 && j < chars_.size(); ++j) {
            if (j == p + 1 && chars_[p] != U' ')
                break;
            PrefixWalk walk = word_table_prefix_walk(ar_measure_unit_table(), chars_, j);
            // Every unit that is a prefix of the text is tried, not just the longest, but each
            // must end at a word edge. The weighing of candidates is left to the caller.
            while (const auto match = word_table_prefix_next(walk)) {
                const std::size_t q = j + match->consumed;
                if (edge(q))
                    emit(number, number_start, p, q, match->entry->spoken, false);
            }
        }
    }

    void number_then_unit(std::size_t t)
    {
        const NumberRun run(chars_, t);
        for_each_run_end(chars_, t, [&](std::size_t e) {
            if (e >= chars_.size())
                return;
            // Tested before any parsing: for "10 km" the end after "1" is dropped at once, because
            // neither "0" nor a space with a unit behind it follows, provided no unit starts with
            // "0".
            if (!unit_may_start(e) && !(chars_[e] == U' ' && unit_may_start(e + 1)))
                return;
            run.numbers(punctuation_, e, true, [&](const NumberReading& number) { unit_after(e, t, number); });
        });
    }

    // Calls visit with each pair of whole numbers joined by a dash and the end of the second. In
    // "10-20 km" the lower bound ends at 2, the upper starts at 3, and the ends 4 and 5 are both
    // visited; the caller checks what stands after them.
    template <class Visit>
    void range_scan(std::size_t s, Visit&& visit)
    {
        const std::size_t n = chars_.size();
        for (std::size_t l = s + 1; l <= std::min(s + longest_range_bound, n) && is_ascii_digit(chars_[l - 1]); ++l) {
            const ParsedInteger lower = ar_parse_integer(chars_, s, l, false);
            if (!lower.ok || l >= n)
                continue;
            // The dash has a space on both sides or on neither: "10-20" has a joint of one
            // character and "10 - 20" of three, while "10 -20" is not joined.
            std::size_t joint = 0;
            if (is_range_dash(chars_[l]))
                joint = 1;
            else if (chars_[l] == U' ' && l + 2 < n && is_range_dash(chars_[l + 1]) && chars_[l + 2] == U' ')
                joint = 3;
            if (joint == 0)
                continue;
            const std::size_t s2 = l + joint;
            for (std::size_t e = s2 + 1; e <= std::min(s2 + longest_range_bound, n) && is_ascii_digit(chars_[e - 1]);
                 ++e) {
                const ParsedInteger upper = ar_parse_integer(chars_, s2, e, false);
                // Both bounds add their cost, so a range weighs as much as its two numbers
                // together.
                if (upper.ok)
                    visit(NumberReading{NumberKind::range, false, lower.value, upper.value,
                                        weight_from_cost(lower.adjustment + upper.adjustment)},
                          e);
            }
        }
    }

    // Here the number has to end at a word edge, while the unit need not: "%50" and "% 50" are
    // both tried. Each matching unit is tried with each end of the run.
    void unit_then_number(std::size_t t)
    {
        PrefixWalk walk = word_table_prefix_walk(ar_measure_unit_table(), chars_, t);
        while (const auto match = word_table_prefix_next(walk)) {
            const std::size_t u = t + match->consumed;
            const std::string_view units = match->entry->spoken;
            for (std::size_t ns = u; ns <= u + 1 && ns < chars_.size(); ++ns) {
                if (ns == u + 1 && chars_[u] != U' ')
                    break;
                if (!is_number_start(chars_[ns]))
                    continue;
                const NumberRun run(chars_, ns);
                for_each_run_end(chars_, ns, [&](std::size_t e) {
                    if (!edge(e))
                        return;
                    run.numbers(punctuation_, e, true, [&](const NumberReading& number) {
                        // A lone digit 1 after a unit is not offered as a cardinal. "1.5" and "10"
                        // still are, as their runs are longer than one character.
                        if (number.kind != NumberKind::cardinal || !(e == ns + 1 && chars_[ns] == U'1'))
                            emit(number, ns, e, e, units, true);
                    });
                });
                if (is_ascii_digit(chars_[ns]))
                    range_scan(ns, [&](const NumberReading& range, std::size_t e) {
                        if (edge(e))
                            emit(range, ns, e, e, units, true);
                    });
            }
        }
    }

    // Fractions are left out by the last argument. A whole number must be unsigned and must also
    // parse with leading zeros switched off; a decimal passes without that test.
    void number_then_suffix(std::size_t t)
    {
        const NumberRun run(chars_, t);
        for_each_run_end(chars_, t, [&](std::size_t e) {
            if (e >= chars_.size() || (chars_[e] != U'-' && chars_[e] != U'x' && chars_[e] != U'X'))
                return;
            run.numbers(punctuation_, e, true, [&](const NumberReading& number) {
                if (number.kind == NumberKind::cardinal && (number.negative || !ar_parse_integer(chars_, t, e, false).ok))
                    return;
                suffix_after(t, e, number);
            }, false);
        });
    }

    // "x" after a number, or a hyphen and Latin letters.
    void suffix_after(std::size_t t, std::size_t e, const NumberReading& number)
    {
        const std::size_t i = e + 1;
        if (chars_[e] != U'-') {
            // The "x" has to end the word, so a number run straight into a longer word starting
            // with "x" gives nothing here.
            if (i == chars_.size() || edge(i))
                emit(number, t, e, i, std::string_view(chars_[e] == U'x' ? "x" : "X"), false);
            return;
        }
        // A whole number wants at least one lowercase letter in what follows: "5-kg" is offered,
        // "5-KG" is not, while "2.5-KG" is. The empty units tell measure_token to copy the letters
        // from the text.
        bool lowercase = false;
        for (std::size_t k = i; k < chars_.size() && is_ascii_letter(chars_[k]); ++k) {
            lowercase = lowercase || (chars_[k] >= U'a' && chars_[k] <= U'z');
            if ((lowercase || number.kind == NumberKind::decimal) && edge(k + 1))
                emit(number, t, e, k + 1, std::string_view(), false);
        }
    }

    // Takes the whole run of Latin letters and wants a hyphen right after it. For "iPhone-15" k
    // stops at 6 and the number starts at 7.
    void word_then_number(std::size_t t)
    {
        bool lowercase = false;
        std::size_t k = t;
        for (; k < chars_.size() && is_ascii_letter(chars_[k]); ++k)
            lowercase = lowercase || (chars_[k] >= U'a' && chars_[k] <= U'z');
        const std::size_t ns = k + 1;
        if (k == t || k >= chars_.size() || chars_[k] != U'-' || ns >= chars_.size() || !is_number_start(chars_[ns]))
            return;
        const NumberRun run(chars_, ns);
        for_each_run_end(chars_, ns, [&](std::size_t e) {
            if (!edge(e))
                return;
            run.numbers(punctuation_, e, true, [&](const NumberReading& number) {
                // The mirror of the suffix rule: a decimal passes after any letters, a whole
                // number after a word with a lowercase letter, so "iPhone-15" is offered and
                // "ABC-15" is not. A second hyphen reads as a minus and is refused for whole
                // numbers.
                const bool passes = number.kind == NumberKind::decimal ||
                                    (lowercase && !number.negative && ar_parse_integer(chars_, ns, e, false).ok);
                if (passes)
                    emit(number, ns, e, e, std::string_view(), true);
            }, false);
        });
    }

    const CharSet& punctuation_;
    std::span<const char32_t> chars_;
    std::size_t start_;
    Sink& sink_;
};

std::string number_token(const MeasureReading& reading, std::span<const char32_t> chars)
{
    if (reading.kind == NumberKind::decimal || reading.kind == NumberKind::fraction) {
        // Rebuilds the candidate the inner module proposed, with its full weight and not the
        // reduced one, and hands it the same cut of the text. Its end counts from the start of the
        // number, so a different cut would make it point elsewhere.
        SpanCandidate inner{std::string(), static_cast<std::uint32_t>(reading.first),
                            static_cast<std::int64_t>(reading.second), reading.inner_kind};
        const auto number = chars.subspan(reading.number_start, reading.number_end - reading.number_start);
        if (reading.kind == NumberKind::decimal)
            decimal_module.render(number, 0, inner);
        else
            fraction_module.render(number, 0, inner);
        return inner.text;
    }
    // Values above largest_spoken_number are spoken as that number.
    std::string words = ar_number_words(std::min(reading.first, largest_spoken_number));
    if (reading.kind == NumberKind::range)
        words += " إلى " + ar_number_words(std::min(reading.second, largest_spoken_number));
    return std::string(reading.negative ? "cardinal { negative: \"true\" integer: \"" : "cardinal { integer: \"") +
           words + "\" }";
}

std::string measure_token(const MeasureReading& reading, std::span<const char32_t> chars, std::size_t start)
{
    std::string units(reading.units);
    if (units.empty()) {
        // The one character skipped on either side is the hyphen. "5-kg" has number_end 1 and end
        // 4, which gives "kg"; "iPhone-15" has number_start 7, which gives the characters 0 to 6.
        // Copied units are ASCII letters alone, so no quote mark can end the field early.
        const std::size_t from = reading.units_first ? start : reading.number_end + 1;
        const std::size_t to = reading.units_first ? reading.number_start - 1 : reading.end;
        units = to_utf8(chars.subspan(from, to - from));
    }
    // The fields follow the order of the text. ar_verbalize_measure refuses this order as it
    // stands, since it wants the nested number first.
    if (reading.units_first)
        return "measure { units: \"" + units + "\" " + number_token(reading, chars) + " }";
    return "measure { " + number_token(reading, chars) + " units: \"" + units + "\" }";
}

} // namespace

const WordTable& ar_measure_unit_table()
{
    return built_once<WordTable, build_measure_unit_table>();
}

void ar_measure_propose(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                        std::vector<SpanCandidate>& out)
{
    if (start >= chars.size() || !has_clear_left(punctuation, chars, start))
        return;
    // Compound units begin with a base unit too, so the start characters of the base units are
    // enough for this test.
    const char32_t c = chars[start];
    if (!is_number_start(c) && !is_ascii_letter(c) && ar_unit_start_chars().count(c) == 0)
        return;
    const std::size_t base = out.size();
    auto collect = [&](const MeasureReading& reading) {
        // The rank is the count of earlier candidates from this call with the same end: ends 4, 6,
        // 4 get ranks 0, 0, 1. Counting starts at base because out may already hold candidates
        // from before.
        const auto same_end = std::count_if(out.begin() + static_cast<std::ptrdiff_t>(base), out.end(),
                                            [&](const SpanCandidate& c) { return c.end == reading.end; });
        out.push_back({std::string(), static_cast<std::uint32_t>(reading.end), reading.weight + unit_weight,
                       static_cast<std::int32_t>(same_end)});
    };
    MeasureScan<decltype(collect)>(punctuation, chars, start, collect).run();
}

void ar_measure_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate)
{
    if (candidate.end > chars.size())
        return;
    // Cutting at the end drops longer readings without touching the order of those that end there,
    // so the ranks still hold.
    const std::span<const char32_t> cut = chars.first(candidate.end);
    std::int32_t counter = 0;
    auto build = [&](const MeasureReading& reading) {
        if (reading.end != candidate.end)
            return;
        // The counter must move for every reading with this end, rendered or not. If the rank is
        // never reached, the text is left as it was.
        if (counter++ == candidate.rank)
            candidate.text = measure_token(reading, cut, start);
    };
    // The ranks match when this set finds the same word edges as the punctuation given to
    // ar_measure_propose.
    MeasureScan<decltype(build)>(ar_span_matcher().members(), cut, start, build).run();
}

const ArModule measure_module{ar_measure_propose, ar_measure_render};

namespace {

// Three to ten count a unit in its plural ("ثلاثة كيلوغرامات").
constexpr std::array<std::string_view, 8> three_to_ten = {"ثلاثة", "أربعة", "خمسة", "ستة", "سبعة", "ثمانية", "تسعة", "عشرة"};
// Matched against the whole unit with plain spaces, so a unit that still holds U+00A0 would miss
// "درجة مئوية".
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> unit_plurals = {{
    {"درجة مئوية", "درجات مئوية"}, {"درجة", "درجات"},
    {"كيلوغرام", "كيلوغرامات"}, {"غرام", "غرامات"},       {"ملليغرام", "ملليغرامات"}, {"كيلومتر", "كيلومترات"},
    {"متر", "أمتار"},           {"سنتيمتر", "سنتيمترات"}, {"مليمتر", "مليمترات"},     {"لتر", "لترات"},
    {"مليلتر", "مليلترات"},     {"ساعة", "ساعات"},        {"دقيقة", "دقائق"},         {"ثانية", "ثوان"},
    {"طن", "أطنان"},            {"ميل", "أميال"},
}};

std::string_view counted_unit(std::string_view integer, std::string_view units)
{
    // Compares the whole number text, so a compound such as "خمسة وعشرون" keeps the singular. A
    // unit with no entry in the table also comes back unchanged.
    if (std::find(three_to_ten.begin(), three_to_ten.end(), integer) == three_to_ten.end())
        return units;
    for (const auto& [singular, plural] : unit_plurals)
        if (units == singular)
            return plural;
    return units;
}

} // namespace

std::string ar_counted_measure(std::string_view integer, std::string_view units)
{
    const std::string_view unit = counted_unit(integer, units);
    // The number takes the gender the unit's noun wants ("ثلاث درجات",
    // "خمس وعشرون درجة", "ثلاثة كيلوغرامات").
    const std::optional<std::string> agreed = ar_counted_form(integer, unit.substr(0, unit.find(' ')));
    // Just the first word of the unit is given to the agreement: "درجات" out of "درجات مئوية".
    // Where that yields nothing, the number keeps the form it came in.
    return (agreed ? *agreed : std::string(integer)) + " " + std::string(unit);
}

std::optional<std::string> ar_verbalize_measure(const FieldList& fields)
{
    if (fields.size() < 2 || fields[0].kind != TokenField::Kind::nested)
        return std::nullopt;
    std::optional<std::string> number;
    if (fields[0].key == "cardinal")
        number = ar_cardinal_verbalize(fields[0].children);
    else if (fields[0].key == "decimal")
        number = ar_decimal_verbalize(fields[0].children);
    else if (fields[0].key == "fraction")
        number = ar_fraction_verbalize(fields[0].children);
    // Reached with nothing for a nested key other than the three above as well as for a number
    // that cannot be spoken.
    if (!number)
        return std::nullopt;
    FieldCursor cursor{&fields, 1};
    const auto units = next_string_field(cursor, "units");
    if (!units)
        return std::nullopt;
    // Any further field beyond the order flags fails the whole token, so no content is dropped
    // silently.
    if (!only_order_fields_from(fields, cursor.index))
        return std::nullopt;
    // A signed whole number ("سالب ثلاث درجات مئوية") agrees as the
    // unsigned one does in its sentence (which speaks that one itself).
    if (fields[0].key == "cardinal") {
        // Reads the children again, since the spoken number no longer shows its sign and integer
        // apart. The branch needs negative "true", an integer and no other field; anything else
        // falls through to the plain joining below.
        FieldCursor number_cursor{&fields[0].children};
        const OptionalText negative = next_optional_text(number_cursor, "negative");
        const auto integer = next_string_field(number_cursor, field_key::integer);
        if (!negative.failed && negative.value && *negative.value == "true" && integer &&
            number_cursor.index == fields[0].children.size())
            return "سالب " + ar_counted_measure(*integer, nbsp_to_space(*units));
    }
    return *number + " " + std::string(*units);
}

} // namespace tavro::normaliser::ar
