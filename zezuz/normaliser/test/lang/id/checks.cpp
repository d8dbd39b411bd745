// Indonesian for the shared language checks: the language object and the
// number words the oracles compare, each read through the tagger as a
// sentence would read it.

#include "harness/language_checks.h"

#include "lang/id/id_language.h"
#include "lang/id/number.h"
#include "lang/id/verbalize.h"

namespace tavro::normaliser::harness {
namespace {

std::optional<std::string> read(const std::string& written)
{
    return whole_reading(id::id_tagger(), written, id::id_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("id", id::id_language, id::id_largest_number, {
        {"cardinal", written_digits(read), 0, id::id_largest_number, "%spellout-cardinal"},
        {"cardinal-grouped", written_grouped(read, "."), 1000, id::id_largest_number, "%spellout-cardinal"},
        {"written-ordinal", written_digits(read, "ke-"), 1, id::id_largest_number, "%spellout-ordinal"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
