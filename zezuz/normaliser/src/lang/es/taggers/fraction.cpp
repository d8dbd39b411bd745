/*
 * Reads fractions written with a slash or as a single sign, with an optional minus and whole part.
 * pair_readings words one numerator over one denominator, simple_readings finds such pairs in the
 * text, and es_fraction_spans adds the sign and the whole number before them. es_scan_fractions
 * drops the spans that are dates and emits the rest; the measure reader calls es_fraction_spans
 * itself, so it gets them without that date check.
 */
#include "lang/es/taggers/fraction.h"

#include "lang/es/number_words.h"
#include "lang/es/ordinal_words.h"
#include "lang/es/tables.h"
#include "lang/es/taggers/reader.h"
#include "lang/es/taggers/taggers.h"
#include "lang/es/text_edits.h"
#include "text/ascii_chars.h"
#include "text/replace.h"

namespace tavro::normaliser::es {
namespace {

constexpr std::int64_t fraction_weight = 1090000;
// Makes the plain cardinal denominator weigh 1000 more than the same pair read as add_root.
constexpr std::int64_t plain_denominator_weight = 1000;

// The values matter outside this reader too: the measure reader derives its own ranks from them as
// 2 * rank + 50 and 2 * rank + 51.
enum FractionRank : std::int32_t { ordinal = 0, add_root = 1, plain = 2 };

using FractionReading = EsFractionSpan;

// One wording of numerator over denominator, before its end, sign or whole part is known.
struct Pair {
    std::string fields;
    std::int64_t weight;
    std::int32_t rank;
};

// Compares with every filled slot in turn; the words must match a whole entry, without a trailing
// space.
bool under_thousand(std::string_view words)
{
    for (const auto& slot : es_block_word_table())
        if (slot && *slot == words)
            return true;
    return false;
}

// Whether s is empty or a count that can stand before a scale word:
// number words, then optionally "mil ", then number words again.
bool count_before_scale(std::string_view s)
{
    // Holds what may still be left of s after removing words from its front. For "dos mil " it
    // grows to "mil " and then to the empty rest, which means s was used up. Alternatives are kept
    // side by side because a prefix can end at several spaces.
    std::vector<std::string_view> texts{s};
    const auto strip_number_words = [&](std::vector<std::string_view> list) {
        // Fixed before the loop appends, so one call removes at most one group of number words
        // from each text.
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t space = list[i].find(' '); space != std::string_view::npos; space = list[i].find(' ', space + 1))
                if (under_thousand(list[i].substr(0, space)))
                    list.push_back(list[i].substr(space + 1));
        return list;
    };
    texts = strip_number_words(texts);
    const std::size_t n = texts.size();
    for (std::size_t i = 0; i < n; ++i)
        if (texts[i].starts_with("mil "))
            texts.push_back(texts[i].substr(4));
    texts = strip_number_words(texts);
    for (const std::string_view t : texts)
        if (t.empty())
            return true;
    return false;
}

// Takes plain digit strings and returns the wordings they allow, or none if the numerator has no
// words. "1/12" gives add_root and plain readings, "1/3" ordinal and plain ones.
std::vector<Pair> pair_readings(const std::string& n, const std::string& d)
{
    std::vector<Pair> out;
    const auto numerator = es_cardinal_words(n);
    if (!numerator)
        return out;
    std::vector<std::pair<std::string, std::int64_t>> ordinals;
    // Denominators 2 to 9 and 10 take ordinal words, then the table swaps in the forms special to
    // fractions. 0 and 1 are left out.
    if ((d.size() == 1 && d[0] >= '2') || d == "10")
        if (auto w = es_ordinal_words_of_digits(d)) {
            for (const WordTableEntry& row : es_fraction_denominators().entries)
                replace_all(w->words, row.written, row.spoken);
            ordinals.push_back({w->words, w->adjustment});
        }
    const auto cardinal = es_cardinal_words(d);
    if (cardinal)
        if (auto t = es_thousandth_words(cardinal->words))
            ordinals.push_back({*t, cardinal->adjustment});
    // Exact hundreds, "100" to "900"; unlike the small denominators they skip the replacement
    // table.
    if (d.size() == 3 && d[0] >= '1' && d.substr(1) == "00")
        if (auto w = es_ordinal_words_of_digits(d))
            ordinals.push_back({w->words, w->adjustment});
    // Turns a cardinal that ends in a scale word into its fraction form. The text before the scale
    // word must be a plain count, so a number with a second, larger scale word in front is
    // refused.
    if (cardinal)
        for (const WordTableEntry& row : es_illion_fractions().entries) {
            const std::string& c = cardinal->words;
            if (!c.ends_with(row.written))
                continue;
            const std::string s = c.substr(0, c.size() - row.written.size());
            if (!count_before_scale(s))
                continue;
            std::string t = s + row.spoken;
            // Drops "un " where a scale fraction follows directly. The loop must stop once t is
            // cut, as its first three characters are then part of the word itself.
            if (t.starts_with("un "))
                for (const WordTableEntry& any : es_illion_fractions().entries)
                    if (std::string_view(t).substr(3).starts_with(any.spoken)) {
                        t = t.substr(3);
                        break;
                    }
            ordinals.push_back({t, cardinal->adjustment + row.weight});
        }
    const std::string head = "numerator: \"" + numerator->words + "\" denominator: \"";
    for (const auto& [words, b] : ordinals)
        out.push_back({head + words + "\" morphosyntactic_features: \"ordinal\"", numerator->adjustment + b, ordinal});
    // Two-digit denominators other than 10, and 1, also get the reading marked add_root.
    if (cardinal && (d == "1" || (d.size() == 2 && d != "10")))
        out.push_back({head + cardinal->words + "\" morphosyntactic_features: \"add_root\"",
                       numerator->adjustment + cardinal->adjustment, add_root});
    if (cardinal)
        out.push_back({head + cardinal->words + "\"",
                       numerator->adjustment + cardinal->adjustment + plain_denominator_weight, plain});
    return out;
}

// b must lie inside the text. The sign and whole part are left to es_fraction_spans.
std::vector<FractionReading> simple_readings(Chars chars, std::size_t b)
{
    std::vector<FractionReading> out;
    PrefixWalk walk = word_table_prefix_walk(es_vulgar_fractions(), chars, b);
    while (const auto match = word_table_prefix_next(walk)) {
        const std::string& digits = match->entry->spoken;
        // The table gives a sign's value as digits around a slash, so it takes the same path as a
        // written fraction.
        const std::size_t slash = digits.find('/');
        for (Pair& p : pair_readings(digits.substr(0, slash), digits.substr(slash + 1)))
            out.push_back({std::move(p.fields), b + match->consumed, match->entry->weight + p.weight, p.rank});
    }
    es_cardinal_span_ends(chars, b, [&](std::size_t o) {
        if (o >= chars.size())
            return;
        std::size_t d = 0;
        // "1/2", "1 / 2", and a slash spaced on one side only: "1 /2", "1/ 2".
        const std::size_t slash = chars[o] == ' ' ? o + 1 : o;
        if (slash >= chars.size() || chars[slash] != '/')
            return;
        d = slash + 1;
        if (d < chars.size() && chars[d] == ' ')
            ++d;
        if (d >= chars.size() || !is_ascii_digit(chars[d]))
            return;
        const auto numerator = es_grouped_digits(chars.subspan(b, o - b));
        if (!numerator)
            return;
        // Combines each numerator end with each denominator end offered, so one start can yield
        // fractions of several lengths.
        es_cardinal_span_ends(chars, d, [&](std::size_t e) {
            const auto denominator = es_grouped_digits(chars.subspan(d, e - d));
            if (!denominator)
                return;
            for (Pair& p : pair_readings(*numerator, *denominator))
                out.push_back({std::move(p.fields), e, p.weight, p.rank});
        });
    });
    return out;
}

} // namespace

// Reads chars[start], so start must lie inside the text; a lone "-" at the end gives an empty
// list.
std::vector<EsFractionSpan> es_fraction_spans(Chars chars, std::size_t start)
{
    std::vector<FractionReading> out;
    const bool negative = chars[start] == '-';
    const std::size_t p = start + (negative ? 1 : 0);
    if (p >= chars.size())
        return out;
    const std::string sign = negative ? "negative: \"true\" " : "";
    for (FractionReading& r : simple_readings(chars, p)) {
        r.fields = sign + r.fields;
        out.push_back(std::move(r));
    }
    if (!is_ascii_digit(chars[p]))
        return out;
    // Mixed numbers such as "3 1/2": a whole number, one space, then a fraction. The sign goes
    // before integer_part, and the whole number's adjustment is added to the fraction's weight
    // while its rank is kept.
    es_cardinal_span_ends(chars, p, [&](std::size_t c) {
        if (c + 1 >= chars.size() || chars[c] != ' ')
            return;
        std::vector<FractionReading> parts = simple_readings(chars, c + 1);
        if (parts.empty())
            return;
        const auto digits = es_grouped_digits(chars.subspan(p, c - p));
        const auto integer = digits ? es_cardinal_words(*digits) : std::nullopt;
        if (!integer)
            return;
        for (FractionReading& f : parts)
            out.push_back({sign + "integer_part: \"" + integer->words + "\" " + f.fields, f.end,
                           f.weight + integer->adjustment, f.rank});
    });
    return out;
}

void es_scan_fractions(Chars chars, std::size_t start, ReadingSink& sink)
{
    // Turns away starts that are neither a digit, a minus nor a fraction sign before the costlier
    // search.
    if (!is_ascii_digit(chars[start]) && chars[start] != '-') {
        PrefixWalk walk = word_table_prefix_walk(es_vulgar_fractions(), chars, start);
        if (!word_table_prefix_next(walk))
            return;
    }
    for (const FractionReading& r : es_fraction_spans(chars, start)) {
        // "el 24/12", "de 10/7 a 31/7" and "15/03" are days and months,
        // which the date reader reads.
        if (framed_day_and_month(chars, start, r.end, es_date_frame))
            continue;
        sink.emit(r.end, fraction_weight + r.weight, r.rank, [&] { return "fraction { " + r.fields + " }"; });
    }
}

} // namespace tavro::normaliser::es
