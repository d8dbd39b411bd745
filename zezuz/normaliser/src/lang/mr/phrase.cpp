// Abbreviations, the three symbols, numbers after "No." or "§" and initials,
// each a name token of weight 1,010,000.

#include "lang/mr/readers.h"
#include "lang/mr/tables.h"
#include "tag/fields.h"

#include <array>
#include <utility>

namespace tavro::normaliser::mr {
namespace {

// Matches a phrase against four independent patterns and appends a name candidate for each fit: an
// entry of the abbreviation table, a lone symbol, a prefix before a number, and capitals parted by
// full stops. A match does not end the search, so one phrase can yield several candidates with the
// same end. Only the prefix form adds the number reading's score to the weight.
constexpr std::int64_t phrase_weight = 1010000;

struct PhrasePrefix {
    std::string_view prefix;
    std::string_view word;
};

// Compared byte by byte, case included. No prefix here begins another, so at most one row fits a
// phrase.
constexpr std::array<PhrasePrefix, 9> phrase_prefixes{{
    {"©", "कॉपीराइट"},
    {"§", "कलम"},
    {"No.", "क्रमांक"},
    {"no.", "क्रमांक"},
    {"N°", "क्रमांक"},
    {"n°", "क्रमांक"},
    {"Nº", "क्रमांक"},
    {"nº", "क्रमांक"},
    {"№", "क्रमांक"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 3> symbol_words{{
    {"©", "कॉपीराइट"},
    {"®", "नोंदणीकृत"},
    {"™", "ट्रेडमार्क"},
}};

void push_name(Candidates& out, std::uint32_t end, std::int64_t weight, std::string_view words)
{
    mr_push(out, end, weight, kind::name, [&] { return name_field(words).value_or(std::string()); });
}

std::string_view without_one_space(std::string_view text)
{
    // One space at most is dropped; a second one stays in the text that is then read as a number.
    for (const std::string_view space : {" ", "\u00A0", "\u202F"})
        if (text.starts_with(space))
            return text.substr(space.size());
    return text;
}

bool is_capital(char c)
{
    return c >= 'A' && c <= 'Z';
}

// The capitals of A.B.C, A. B. C. and the like (three or more), else none.
std::optional<std::string> initials(std::string_view phrase)
{
    std::string letters;
    std::size_t i = 0;
    while (i < phrase.size()) {
        if (!is_capital(phrase[i]))
            return std::nullopt;
        letters += phrase[i++];
        // The last capital may lack its stop, so the loop ends here before asking for one: "A.B.C"
        // and "A. B. C." both give "ABC".
        if (i == phrase.size())
            break;
        if (phrase[i] != '.')
            return std::nullopt;
        ++i;
        if (i < phrase.size() && phrase[i] == ' ')
            ++i;
        // Without this check "A.B.C. " would pass, as the space after a stop has already been
        // skipped.
        if (i == phrase.size() && phrase.back() == ' ')
            return std::nullopt;
    }
    if (letters.size() < 3)
        return std::nullopt;
    return letters;
}

} // namespace

void mr_tag_phrase(std::string_view phrase, std::uint32_t end, Candidates& out)
{
    if (const auto spoken = mr_abbreviations().find(phrase))
        push_name(out, end, phrase_weight, *spoken);
    for (const auto& [symbol, word] : symbol_words)
        if (phrase == symbol)
            push_name(out, end, phrase_weight, word);
    for (const PhrasePrefix& row : phrase_prefixes) {
        if (!phrase.starts_with(row.prefix))
            continue;
        const std::string_view rest = without_one_space(phrase.substr(row.prefix.size()));
        // The flag lets a number led by a zero, as in "No. 007", be read digit by digit too.
        for (const NumberReading& reading : mr_number_readings(rest, true)) {
            mr_push(out, end, phrase_weight + reading.score, kind::name, [&] {
                std::string words(row.word);
                words += ' ';
                words += reading.text;
                return name_field(words).value_or(std::string());
            });
        }
    }
    if (const auto letters = initials(phrase))
        push_name(out, end, phrase_weight, *letters);
}

} // namespace tavro::normaliser::mr
