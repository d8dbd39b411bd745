// Italian for the shared language checks: the language object and the
// cardinal words the oracles compare, read through the cardinal reader and
// the token verbaliser as a sentence would: plain and dot-grouped numbers.

#include "harness/language_checks.h"

#include "lang/it/italian.h"
#include "lang/it/tagger_group.h"
#include "lang/it/verbalize/verbalizers.h"
#include "text/utf8.h"

namespace tavro::normaliser::harness {
namespace {

constexpr std::uint64_t largest_cardinal = 999'999'999'999'999'999; // eighteen digits of the oracles
constexpr std::uint64_t largest_icu_compared = 20'999;
constexpr std::size_t cardinal_member = 2;
constexpr std::size_t time_member = 1;

// What a member says for the whole written text: the candidate that spans
// all of it, rendered and verbalised; none when no candidate spans it.
std::optional<std::string> read_as(std::size_t member, const std::string& written)
{
    return whole_reading(*it::it_tagger_group().member(member).tagger, written, it::it_verbalize_token);
}

// The cardinal reader leaves one digit and 10 to 24 (but 21) to the time
// reader, which speaks them with the same words.
std::optional<std::string> cardinal(std::uint64_t n)
{
    if (n < 10 || (n <= 24 && n != 21))
        return read_as(time_member, std::to_string(n));
    return read_as(cardinal_member, std::to_string(n));
}

std::optional<std::string> read_cardinal(const std::string& written)
{
    return read_as(cardinal_member, written);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("it", it::it_language, largest_cardinal, {
        // Below 21,000 ICU differs only in the reviewed ways of
        // allowed.tsv; above it its accent on a final "tre" depends
        // on the thousands before it, which no fragment rule states.
        {"cardinal", cardinal, 0, largest_icu_compared, "%spellout-numbering"},
        {"cardinal-grouped", written_grouped(read_cardinal, "."), 1000, largest_icu_compared, "%spellout-numbering"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
