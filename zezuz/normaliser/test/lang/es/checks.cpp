// Spanish for the shared language checks: the language object and the
// number words the oracles compare, each read through the reader that
// proposes it and the token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/es/es_language.h"
#include "lang/es/verbalizers/verbalizers.h"
#include "text/utf8.h"

namespace tavro::normaliser::harness {
namespace {

constexpr std::uint64_t largest_cardinal = 999'999'999'999'999'999; // eighteen digits
// Below a thousand: above it the ordinal words join the count to "milésimo"
// in one word without its accents ("dieciseismilésimo"), where ICU keeps
// the cardinal apart ("dieciséis milésimo").
constexpr std::uint64_t largest_ordinal_compared = 999;

// What a member says for the whole written text: the rendered candidate
// that spans all of it, verbalised; none when no candidate spans it.
std::optional<std::string> read_as(es::EsMember member, const std::string& written)
{
    return whole_reading(*es::es_tagger().member(static_cast<std::size_t>(member)).tagger, written,
                         es::es_verbalize_token);
}

// A number said alone ends in "uno" ("veintiuno"), as the Node and Python
// oracles write it; inside a sentence the reader writes the short form.
std::optional<std::string> cardinal(std::uint64_t n)
{
    const auto words = read_as(es::EsMember::cardinal, std::to_string(n));
    if (!words)
        return std::nullopt;
    return es::es_full_uno(*words);
}

std::optional<std::string> cardinal_short(std::uint64_t n)
{
    return read_as(es::EsMember::cardinal, std::to_string(n));
}

std::optional<std::string> written_ordinal(std::uint64_t n)
{
    return read_as(es::EsMember::ordinal, std::to_string(n) + "º");
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("es", es::es_language, largest_cardinal, {
        {"cardinal", cardinal, 0, largest_cardinal, "%spellout-numbering"},
        {"cardinal-short", cardinal_short, 0, largest_cardinal, "%spellout-cardinal-masculine"},
        {"written-ordinal", written_ordinal, 1, largest_ordinal_compared, "%spellout-ordinal-masculine"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
