// English for the shared language checks: the language object and the
// number-word readings the oracles compare: cardinals (with and without the
// British "and", which ICU leaves out), ordinals built from them, four-digit
// years, and the ordinal tagger's words for written ordinals such as 21st
// and 1,001st.

#include "harness/language_checks.h"

#include "en/tagger_support.h"
#include "lang/en/number_words.h"
#include "lang/en/taggers/date_readers.h"
#include "lang/en/word_tables.h"

namespace tavro::normaliser::harness {
namespace {

using en::test::ordinal_member;
using en::test::ordinal_suffix;
using en::test::whole_texts;
using en::test::with_commas;

constexpr std::uint64_t largest_cardinal = 999'999'999'999'999; // fifteen digits

std::optional<std::string> cardinal(std::uint64_t n)
{
    return en::en_cardinal_words(std::to_string(n));
}

// The British form with its one "and" taken out gives the plain words.
std::optional<std::string> cardinal_and_taken_out(std::uint64_t n)
{
    auto with_and = en::en_cardinal_words_with_and(std::to_string(n));
    if (!with_and)
        return std::nullopt;
    const std::size_t at = with_and->words.find(" and");
    if (at != std::string::npos)
        with_and->words.erase(at, 4);
    return with_and->words;
}

std::optional<std::string> ordinal(std::uint64_t n)
{
    const auto words = cardinal(n);
    return words ? std::optional(en::en_ordinal_word(*words)) : std::nullopt;
}

std::optional<std::string> year(std::uint64_t n)
{
    const CodePoints chars = to_code_points(std::to_string(n));
    const ReadingModeScope text_mode(false, std::nullopt, 0);
    const auto years = en::en_year_words(chars, 0, [](std::size_t) { return true; });
    if (years.empty() || years[0].length != chars.size())
        return std::nullopt;
    return years[0].words;
}

// The ordinal tagger's words for the whole written ordinal, or none.
std::optional<std::string> written_ordinal(const std::string& digits, std::uint64_t n)
{
    const std::string prefix = "ordinal { integer: \"";
    for (const std::string& text : whole_texts(ordinal_member, digits + ordinal_suffix(n)))
        if (text.starts_with(prefix) && text.ends_with("\" }"))
            return en::en_ordinal_word(text.substr(prefix.size(), text.size() - prefix.size() - 3));
    return std::nullopt;
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "en",
        en::en_language,
        OracleAdapter{
            {
                {"cardinal", cardinal, 0, largest_cardinal, "%spellout-cardinal"},
                {"cardinal-and", cardinal_and_taken_out, 0, largest_cardinal, "%spellout-cardinal"},
                {"ordinal", ordinal, 0, largest_cardinal, "%spellout-ordinal"},
                {"year", year, 1000, 2999, "%spellout-numbering-year"},
                {"written-ordinal", [](std::uint64_t n) { return written_ordinal(std::to_string(n), n); }, 1, 10000,
                 "%spellout-ordinal"},
                {"written-ordinal-commas", [](std::uint64_t n) { return written_ordinal(with_commas(n), n); }, 1,
                 10000, "%spellout-ordinal"},
            },
            largest_cardinal,
            "en",
            100000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
