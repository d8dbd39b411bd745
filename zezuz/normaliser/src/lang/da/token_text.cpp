// The token text of a chosen Danish span, rebuilt from the span's text, its
// class and its weight: the common shapes directly, every other reading by
// running the candidate core again and taking the reading with the same
// list position, class and weight.

#include "lang/common/numbers.h"
#include "lang/da/candidates.h"
#include "lang/da/datetime.h"
#include "lang/da/graph_utils.h"
#include "lang/da/da_language.h"
#include "lang/da/numeric.h"
#include "lang/da/quantities.h"
#include "lang/da/tables.h"
#include "tag/fields.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::da {
namespace {

// An unsigned decimal number with an optional leading "+", below limit.
std::optional<unsigned> bounded_number(std::string_view text, unsigned limit)
{
    // One leading "+" is dropped, so "+7" gives 7, while "+" alone leaves an empty text and gives
    // null.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || !all_ascii_digits(text))
        return std::nullopt;
    unsigned v = 0;
    for (const char c : text) {
        v = v * 10 + static_cast<unsigned>(c - '0');
        // Testing after each digit keeps v below limit before the next multiplication, so a long
        // run of digits cannot overflow: with limit 60, v never passes 599. Leading zeros do no
        // harm, as "007" gives 7.
        if (v >= limit)
            return std::nullopt;
    }
    return v;
}

// Class 2000 speaks the minutes even on the full hour and 2001 leaves them out there, so "14:00"
// ends in "nul nul" under 2000 and after the hour under 2001. Null means the span is not handled
// here, and render then searches the full list of readings.
std::optional<std::string> clock_reading(std::string_view t, std::int32_t c)
{
    if (!da_clock_time_shape(t) && !da_clock_word_shape(t))
        return std::nullopt;
    std::string words;
    std::string_view r = t;
    // Whatever stands before the first space is spoken as "klokken", so "kl. 14:30" goes on as
    // "14:30".
    if (const std::size_t space = t.find(' '); space != std::string_view::npos) {
        words = "klokken ";
        r = t.substr(space + 1);
    }
    // Without a colon the position is npos and substr takes the whole rest, so a bare hour is
    // parsed by the same call.
    const std::size_t colon = r.find(':');
    const auto hour = bounded_number(r.substr(0, colon), 24);
    if (!hour || (c != 2000 && c != 2001))
        return std::nullopt;
    da_words_below_1000(words, *hour, Gender::neuter);
    if (colon == std::string_view::npos)
        return c == 2000 ? std::optional<std::string>(words) : std::nullopt;
    const auto minutes = bounded_number(r.substr(colon + 1), 60);
    // Class 2001 differs from 2000 on full hours alone, so with other minutes it has no reading.
    if (!minutes || (c == 2001 && *minutes != 0))
        return std::nullopt;
    if (*minutes == 0) {
        if (c == 2000)
            words += " nul nul";
    } else {
        // Minutes below ten get a spoken zero: "14:05" has "nul" before the five.
        words += *minutes < 10 ? " nul " : " ";
        da_words_below_1000(words, *minutes, Gender::neuter);
    }
    return words;
}

// The text is split at its first space into number and noun key. The tagger ranks these spans as
// 1000 times the shape's kind, so kind must equal c / 1000 or the words would belong to another
// reading.
std::optional<std::string> number_and_noun_words(std::string_view t, std::int32_t c)
{
    const auto shape = da_number_unit_shape(t);
    const std::size_t space = t.find(' ');
    if (!shape || shape->kind != c / 1000 || space == std::string_view::npos)
        return std::nullopt;
    const std::string_view n = t.substr(0, space);
    const std::string u(t.substr(space + 1));
    std::string article, singular, plural;
    // Kind 4 looks the key up among the units, whose rows carry a gender; the currency rows have
    // none, so their article is chosen by the singular.
    if (shape->kind == 4) {
        const auto row = da_unit_map().find(u);
        if (row == da_unit_map().end())
            return std::nullopt;
        article = row->second.gender == "c" ? "en" : "et";
        singular = row->second.singular;
        plural = row->second.plural;
    } else {
        const auto row = da_currency_map().find(u);
        if (row == da_currency_map().end())
            return std::nullopt;
        article = row->second.singular == "pund" || row->second.singular == "britisk pund" ? "et" : "en";
        singular = row->second.singular;
        plural = row->second.plural;
    }
    std::string words;
    if (n == "1") {
        words = article;
    } else {
        // The cardinal is appended to words, so "et " has to be set first: "100" and "1000" get
        // it, "200" does not.
        if ((n.size() == 3 || n.size() == 4) && n[0] == '1')
            words = "et ";
        if (!da_cardinal_words(words, n, Gender::common))
            return std::nullopt;
    }
    return words + " " + (n == "1" ? singular : plural);
}

// The class chooses how the decimals are read: 7002 as one number, 7000 as one number from 1 to 19
// where they allow it, and otherwise digit by digit.
std::optional<std::string> decimal_words(std::string_view t, std::int32_t c)
{
    std::string words;
    if (const auto sign = da_sign_prefix(t)) {
        words = sign->words;
        t.remove_prefix(sign->length);
    }
    const std::size_t comma = t.find(',');
    if (comma == std::string_view::npos || !da_cardinal_words(words, t.substr(0, comma), Gender::common))
        return std::nullopt;
    words += " komma ";
    const std::string_view f = t.substr(comma + 1);
    if (c == 7002) {
        if (!da_cardinal_words(words, f, Gender::neuter))
            return std::nullopt;
        return words;
    }
    // This must come before the next test, which would read "14" as a single number; "3,14" ends
    // in "en fire" instead.
    if (c == 7000 && f == "14")
        return words + "en fire";
    // The length and digit tests come before std::stoi, which would throw on text that is no
    // number or is out of range. Decimals with a leading zero, as in "3,05", go on to the digit
    // reading so that the zero is heard.
    if (c == 7000 && !f.empty() && f.size() <= 2 && f[0] != '0' && all_ascii_digits(f) && std::stoi(std::string(f)) < 20) {
        da_cardinal_words(words, f, Gender::neuter);
        return words;
    }
    const auto digits = da_digit_words(f);
    if (!digits)
        return std::nullopt;
    return words + *digits;
}

std::optional<std::string> digit_string_words(std::string_view t, std::int64_t w, std::int32_t c)
{
    if (!all_ascii_digits(t) || t.starts_with("0045"))
        return std::nullopt;
    if (w == 1'100'000)
        if (auto words = da_cardinal_from_digits(t, Gender::neuter))
            return words;
    // The offset is a position in da_numeric_readings, whose order must agree with the ranks given
    // by propose_digit_string. For "007" that function offers 10000 and 10001, so rank 10001 takes
    // readings[1].
    const auto k = static_cast<std::size_t>(c - 10000);
    WeightedList readings = da_numeric_readings(t);
    if (k >= readings.size())
        return std::nullopt;
    return std::move(readings[k].words);
}

// Weight and class together pick a direct route. A route that yields null falls through to the
// end, and the null returned there sends render to the full list.
std::optional<std::string> direct_words(std::string_view t, std::int64_t w, std::int32_t c)
{
    if (w == 1'010'000 && c == 0)
        if (const std::string* spoken = find_in(da_abbreviation_map(), t))
            return *spoken;
    if (c >= 2000 && c <= 2999)
        if (auto words = clock_reading(t, c))
            return words;
    if (c == 4000 || c == 5000)
        if (auto words = number_and_noun_words(t, c))
            return words;
    // The count is checked as well, so a class past the readings this text has is not rendered
    // here.
    if (c >= 7000 && c <= 7002 && w == 1'100'000)
        if (const auto count = da_decimal_reading_count(t); count && c - 7000 < *count)
            if (auto words = decimal_words(t, c))
                return words;
    if (c >= 10000 && c <= 10999)
        if (auto words = digit_string_words(t, w, c))
            return words;
    return std::nullopt;
}

// Nouns of the common gender, before which one is "en" ("en søster"); one
// stays "et" before a neuter noun ("et barn") and any other word.
bool is_common_noun(std::u32string_view word)
{
    static constexpr std::u32string_view nouns[] = {
        U"søster", U"bror", U"mand", U"kvinde", U"pige", U"dreng", U"ven", U"veninde", U"datter", U"søn",
        U"mor", U"far", U"kone", U"kæreste", U"person", U"elev", U"lærer", U"dag", U"uge", U"måned", U"time",
        U"minut", U"sekund", U"nat", U"morgen", U"aften", U"gang", U"bil", U"cykel", U"bog", U"kat", U"hund",
        U"by", U"vej", U"gade", U"stol", U"kop", U"flaske", U"øl", U"pizza", U"lejlighed", U"computer",
        U"telefon", U"billet", U"film", U"sang", U"ting", U"familie", U"krone", U"side", U"idé", U"sætning",
        U"opgave", U"pakke", U"taske", U"nøgle", U"seng", U"dør", U"kage", U"æske", U"tur"};
    // The match is exact: "biler" or "Bil" is not found and leaves "et" as it is, as does the
    // empty word.
    return std::find(std::begin(nouns), std::end(nouns), word) != std::end(nouns);
}

// The word one space after end, up to the next boundary.
std::u32string_view word_after(std::span<const char32_t> chars, std::size_t end)
{
    // The bounds test comes first, so chars[end] is not read past the text; a no-break space does
    // not count as the space.
    if (end + 1 >= chars.size() || chars[end] != U' ')
        return {};
    std::size_t e = end + 1;
    while (e < chars.size() && is_alphabetic(chars[e]))
        ++e;
    // The view points into chars and must not outlive it. For "1 bil." it holds "bil".
    return {chars.data() + end + 1, e - end - 1};
}

} // namespace

void DanishTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    const std::string t = to_utf8(chars.subspan(start, candidate.end - start));
    const std::int64_t w = candidate.weight;
    const std::int32_t c = candidate.rank;
    // A span as written never holds whitespace, so it never needs a no-break
    // space and is always quotable.
    if (w == 100'000'000) {
        candidate.text = name_field(t).value_or(std::string());
        return;
    }
    if (auto words = direct_words(t, w, c)) {
        // One before a noun of the common gender.
        if (t == "1" && *words == "et" && is_common_noun(word_after(chars, candidate.end)))
            *words = "en";
        candidate.text = name_field(*words).value_or(std::string());
        return;
    }
    // The position found below is meaningful because propose ranked the entries of this same list
    // for the same text. If no entry matches, candidate.text is left unchanged.
    const std::vector<DaReading> readings = da_span_readings(t);
    for (std::size_t j = 0; j < readings.size(); ++j) {
        const DaReading& reading = readings[j];
        const auto k = static_cast<std::int32_t>(reading.reading_class);
        // Rank is 1000 times the class plus the position, so 7001 matches the entry at j = 1 if
        // its class is 7. The weight must agree too.
        if (static_cast<std::int64_t>(c) - 1000 * static_cast<std::int64_t>(k) == static_cast<std::int64_t>(j) &&
            weight_from_cost(reading.weight) == w) {
            candidate.text = name_field(reading.text).value_or(std::string());
            return;
        }
    }
}

} // namespace tavro::normaliser::da
