// Portuguese for the shared language checks: the language object and the
// number words the oracles compare, each read through the tagger that
// proposes it and the token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/pt/pt_language.h"
#include "lang/pt/verbalizers/verbalizers.h"
#include "text/utf8.h"

namespace tavro::normaliser::harness {
namespace {

// Fifteen digits: from 10^15 the Portuguese speller reads the long scale
// ("mil bilhões"), where every oracle goes on with the short scale
// ("quatrilhão").
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999;
constexpr std::uint64_t largest_ordinal = 999;
// Below a million: above it ICU joins every scale word to what follows with
// "e" ("dois milhões e cento e sessenta e cinco mil"), where the Portuguese
// speller puts "e" there only before a lone one of its place ("um milhão e
// cem") and a plain space otherwise ("dois milhões cento e sessenta").
constexpr std::uint64_t largest_icu_compared = 999'999;

// What a tagger says for the whole written text: its candidate that spans
// all of it, verbalised; none when no candidate spans it.
Reader read_as(pt::PtMember member)
{
    return [member](const std::string& written) {
        return whole_reading(*pt::pt_tagger().member(static_cast<std::size_t>(member)).tagger, written,
                             pt::pt_verbalize_token);
    };
}

const Reader cardinals = read_as(pt::PtMember::cardinal);
const Reader ordinals = read_as(pt::PtMember::ordinal);

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("pt", pt::pt_language, largest_cardinal, {
        {"cardinal", written_digits(cardinals), 0, largest_icu_compared, "%spellout-cardinal-masculine"},
        {"cardinal-grouped", written_grouped(cardinals, "."), 1000, largest_icu_compared,
         "%spellout-cardinal-masculine"},
        {"written-ordinal", written_digits(ordinals, "", "º"), 1, largest_ordinal, "%spellout-ordinal-masculine"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
