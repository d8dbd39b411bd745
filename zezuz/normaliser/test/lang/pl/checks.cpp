// Polish for the shared language checks: the language object and the
// number words the oracles compare, each read through the tagger that
// proposes it and the token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/common/verbalizers.h"
#include "lang/pl/pl_language.h"

namespace tavro::normaliser::harness {
namespace {

// Twelve digits: the cardinal words end at the milliards.
constexpr std::uint64_t largest_cardinal = 999'999'999'999;
// Only the last group of a number follows the feminine; a million is plenty.
constexpr std::uint64_t largest_feminine = 999'999;
// The genitive words end below 2,000.
constexpr std::uint64_t largest_genitive = 1999;

std::optional<std::string> read_as(pl::PlMember member, const std::string& written)
{
    return whole_reading(*pl::pl_tagger().member(static_cast<std::size_t>(member)).tagger, written,
                         basic_verbalize_token);
}

std::optional<std::string> read_number(const std::string& written)
{
    return read_as(pl::PlMember::number, written);
}

// The words before the last one.
std::optional<std::string> without_last_word(std::optional<std::string> words)
{
    if (!words)
        return std::nullopt;
    const auto space = words->rfind(' ');
    if (space == std::string::npos)
        return std::nullopt;
    return words->substr(0, space);
}

// A feminine unit takes the feminine cardinal: "2 h" is "dwie godziny".
std::optional<std::string> feminine_cardinal(std::uint64_t n)
{
    return without_last_word(read_as(pl::PlMember::measure, std::to_string(n) + " h"));
}

// The right side of a range is genitive: "0-5" is "zero do pięciu".
std::optional<std::string> genitive_cardinal(std::uint64_t n)
{
    return without_start(read_number("0-" + std::to_string(n)), "zero do ");
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("pl", pl::pl_language, largest_cardinal, {
        {"cardinal", written_digits(read_number), 0, largest_cardinal, "%spellout-cardinal-masculine"},
        {"cardinal-grouped", written_grouped(read_number, " "), 1000, largest_cardinal, "%spellout-cardinal-masculine"},
        {"cardinal-feminine", feminine_cardinal, 0, largest_feminine, "%spellout-cardinal-feminine"},
        {"cardinal-genitive", genitive_cardinal, 0, largest_genitive, "%spellout-cardinal-masculine-genitive"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
