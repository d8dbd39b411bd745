#include "lang/fr/taggers/digit_run.h"
#include "lang/fr/taggers/taggers.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::fr {
namespace {

// Fractions weigh a little less than other numbers.
constexpr std::int64_t fraction_weight = 1090000;
constexpr std::int32_t other_numerator_rank = 100000;
constexpr std::int32_t other_whole_rank = 100000000;

struct FractionForm {
    std::string fields; // numerator, denominator and ending
    std::uint32_t end;
    std::int32_t rank;
};

// "numerator/denominator" from s, when both have a reading.
std::vector<FractionForm> fraction_forms(Chars chars, std::size_t s)
{
    std::vector<FractionForm> forms;
    std::size_t i = s;
    while (i < chars.size() && is_ascii_digit(chars[i]))
        ++i;
    if (i == s || i >= chars.size() || chars[i] != '/')
        return forms;
    std::size_t j = i + 1;
    while (j < chars.size() && is_ascii_digit(chars[j]))
        ++j;
    // The denominator is the whole run of digits, and none begins with a zero:
    // "32/01" is no fraction, nor its "32/0" followed by "1".
    if (j == i + 1 || chars[i + 1] == '0' || (j < chars.size() && chars[j] == '/'))
        return forms;
    std::string numerator;
    const FrReadingKind numerator_kind = fr_spell_cardinal(chars.subspan(s, i - s), numerator);
    if (numerator_kind == FrReadingKind::none)
        return forms;
    const bool one = i - s == 1 && chars[s] == '1';
    // Only one is a whole ("1/1", "un tout"); "32/1" has no ordinal to say.
    if (j == i + 2 && chars[i + 1] == '1' && !one)
        return forms;
    std::string denominator;
    const FrReadingKind kind = fr_spell_cardinal(chars.subspan(i + 1, j - (i + 1)), denominator);
    if (j - (i + 1) > fr_longest_number || kind == FrReadingKind::none)
        return forms;
    forms.push_back({"numerator: \"" + numerator + "\" denominator: \"" + denominator +
                         "\" morphosyntactic_features: \"" + (one ? "ième" : "ièmes") + "\"",
                     static_cast<std::uint32_t>(j),
                     fr_reading_rank(numerator_kind, other_numerator_rank) + fr_reading_rank(kind)});
    return forms;
}

// "32/01" and "32/1" have no ordinal to say: the two numbers read with "sur",
// a denominator that begins with a zero digit by digit.
std::optional<std::pair<std::string, std::size_t>> over_reading(Chars chars, std::size_t s)
{
    std::size_t i = s;
    while (i < chars.size() && is_ascii_digit(chars[i]))
        ++i;
    if (i == s || i >= chars.size() || chars[i] != '/' || (i - s == 1 && chars[s] == '1'))
        return std::nullopt;
    std::size_t j = i + 1;
    while (j < chars.size() && is_ascii_digit(chars[j]))
        ++j;
    const bool zero_led = j > i + 1 && chars[i + 1] == '0';
    if (!(zero_led || (j == i + 2 && chars[i + 1] == '1')) || j - (i + 1) > 4 || (j < chars.size() && chars[j] == '/'))
        return std::nullopt;
    std::string words;
    if (fr_spell_cardinal(chars.subspan(s, i - s), words) == FrReadingKind::none)
        return std::nullopt;
    words += " sur";
    for (std::size_t k = i + 1; k < j; ++k) {
        words += ' ';
        fr_spell_cardinal(chars.subspan(k, 1), words);
    }
    return std::pair{std::move(words), j};
}

} // namespace

void FrFractionTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    // A fraction begins no later than its number's first digit.
    if (pos > 0 && is_ascii_digit(chars[pos - 1]))
        return;
    const bool negative = chars[pos] == '-';
    const std::string sign = negative ? "negative: \"true\" " : "";
    const std::size_t s = pos + (negative ? 1 : 0);
    for (FractionForm& form : fraction_forms(chars, s))
        out.push_back({"fraction { " + sign + form.fields + " }", form.end, fraction_weight, form.rank});
    if (!negative)
        if (const auto over = over_reading(chars, s))
            if (auto name = name_field(over->first))
                out.push_back({std::move(*name), static_cast<std::uint32_t>(over->second), fraction_weight, 0});
    if (s >= chars.size() || !is_ascii_digit(chars[s]))
        return;
    fr_walk_digit_run(chars, s, [&](std::size_t e) {
        if (e + 1 >= chars.size() || chars[e] != ' ')
            return;
        std::vector<FractionForm> forms = fraction_forms(chars, e + 1);
        if (forms.empty())
            return;
        std::string whole;
        const FrReadingKind kind = fr_spell_cardinal(chars.subspan(s, e - s), whole);
        if (kind == FrReadingKind::none)
            return;
        for (FractionForm& form : forms)
            out.push_back({"fraction { " + sign + "integer_part: \"" + whole + "\" " + form.fields + " }", form.end,
                           fraction_weight, form.rank + fr_reading_rank(kind, other_whole_rank)});
    });
}

} // namespace tavro::normaliser::fr
