#include "lang/fr/taggers/digit_run.h"
#include "lang/fr/taggers/taggers.h"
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

// "numerator/denominator" from s, one form for every denominator end that
// has a reading.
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
    if (j == i + 1)
        return forms;
    std::string numerator;
    const FrReadingKind numerator_kind = fr_spell_cardinal(chars.subspan(s, i - s), numerator);
    if (numerator_kind == FrReadingKind::none)
        return forms;
    const bool one = i - s == 1 && chars[s] == '1';
    for (std::size_t k = i + 2; k <= j && k - (i + 1) <= fr_longest_number; ++k) {
        std::string denominator;
        const FrReadingKind kind = fr_spell_cardinal(chars.subspan(i + 1, k - (i + 1)), denominator);
        if (kind == FrReadingKind::none)
            continue;
        forms.push_back({"numerator: \"" + numerator + "\" denominator: \"" + denominator +
                             "\" morphosyntactic_features: \"" + (one ? "ième" : "ièmes") + "\"",
                         static_cast<std::uint32_t>(k),
                         fr_reading_rank(numerator_kind, other_numerator_rank) + fr_reading_rank(kind)});
    }
    return forms;
}

} // namespace

void FrFractionTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const bool negative = chars[pos] == '-';
    const std::string sign = negative ? "negative: \"true\" " : "";
    const std::size_t s = pos + (negative ? 1 : 0);
    for (FractionForm& form : fraction_forms(chars, s))
        out.push_back({"fraction { " + sign + form.fields + " }", form.end, fraction_weight, form.rank});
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
