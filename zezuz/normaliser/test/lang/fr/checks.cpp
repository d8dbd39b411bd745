// French for the shared language checks: the language object and the
// number words the oracles compare, each read through the tagger that
// proposes it and the token verbaliser, as a sentence would: plain and
// space-grouped cardinals, written ordinals ("1er", "2e") and the
// denominators of fractions ("1/5").

#include "harness/language_checks.h"

#include "lang/fr/french.h"
#include "lang/fr/verbalize/verbalizers.h"
#include "text/utf8.h"

namespace tavro::normaliser::harness {
namespace {

constexpr std::uint64_t largest_cardinal = 999'999'999'999; // twelve digits
constexpr std::uint64_t largest_ordinal_compared = 999'999;

constexpr std::size_t cardinal_member = 2;
constexpr std::size_t fraction_member = 3;
constexpr std::size_t ordinal_member = 4;

const fr::FrenchTaggerGroup& group()
{
    return static_cast<const fr::FrenchLanguage&>(fr::fr_language()).group();
}

// What a member says for the whole written text: the rendered candidate
// that spans all of it, verbalised; none when no candidate spans it.
Reader read_as(std::size_t member)
{
    return [member](const std::string& written) {
        return whole_reading(*group().member(member).tagger, written, fr::fr_verbalize_token);
    };
}

const Reader cardinals = read_as(cardinal_member);
const Reader fractions = read_as(fraction_member);
const Reader ordinals = read_as(ordinal_member);

std::optional<std::string> written_ordinal(std::uint64_t n)
{
    return ordinals(std::to_string(n) + (n == 1 ? "er" : "e"));
}

// "1/n" says "un" and the denominator's word; the word alone is compared.
std::optional<std::string> fraction_denominator(std::uint64_t n)
{
    return without_start(fractions("1/" + std::to_string(n)), "un ");
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("fr", fr::fr_language, largest_cardinal, {
        {"cardinal", written_digits(cardinals), 0, largest_cardinal, "%spellout-cardinal-masculine"},
        {"cardinal-grouped", written_grouped(cardinals, " "), 0, largest_cardinal, "%spellout-cardinal-masculine"},
        // Below a million: above it ICU's ordinals write "million" and
        // "milliard" singular inside the number, where the ordinal
        // keeps the cardinal's plural nouns.
        {"written-ordinal", written_ordinal, 1, largest_ordinal_compared, "%spellout-ordinal-masculine"},
        // 1/2 to 1/4 have words of their own ("demi", "tiers", "quart").
        {"fraction-denominator", fraction_denominator, 5, largest_ordinal_compared, "%spellout-ordinal-masculine"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
