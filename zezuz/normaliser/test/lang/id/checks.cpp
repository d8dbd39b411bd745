// Indonesian for the shared language checks: the language object and the
// number words the oracles compare, each read through the tagger as a
// sentence would read it.

#include "harness/language_checks.h"

#include "lang/id/mod.h"
#include "lang/id/number.h"
#include "lang/id/verbalize.h"

namespace tavro::normaliser::harness {
namespace {

std::optional<std::string> spoken(const std::string& written)
{
    return whole_reading(id::id_tagger(), written, id::id_verbalize_token);
}

std::optional<std::string> cardinal(std::uint64_t n)
{
    return spoken(std::to_string(n));
}

std::string grouped(std::uint64_t n)
{
    return grouped_digits(n, ".");
}

std::optional<std::string> grouped_cardinal(std::uint64_t n)
{
    return spoken(grouped(n));
}

std::optional<std::string> written_ordinal(std::uint64_t n)
{
    return spoken("ke-" + std::to_string(n));
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "id",
        id::id_language,
        OracleAdapter{
            {
                {"cardinal", cardinal, 0, id::id_largest_number, "%spellout-cardinal"},
                {"cardinal-grouped", grouped_cardinal, 1000, id::id_largest_number, "%spellout-cardinal"},
                {"written-ordinal", written_ordinal, 1, id::id_largest_number, "%spellout-ordinal"},
            },
            id::id_largest_number,
            "id",
            20000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
