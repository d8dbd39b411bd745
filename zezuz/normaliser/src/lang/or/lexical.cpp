/*
 * Looks up whole words and rewrites short spans around them. Abbreviations come from an embedded
 * table held in a static map, while roman numerals, domains and neighbouring words are small
 * constant arrays searched in order. The roman span reader combines these: it cuts the span at a
 * separator, checks one side against a word list and turns the other into a number word. Matching
 * is exact, including letter case.
 */
#include "lang/or/lexical.h"

#include "built_once.h"
#include "lang/or/embedded_tables.h"
#include "lang/or/graph_utils.h"
#include "lang/or/numbers.h"
#include "text/ascii_chars.h"
#include "text/word_table.h"

#include <algorithm>
#include <array>
#include <functional>
#include <unordered_map>

namespace tavro::normaliser::odia {
namespace {

using AbbreviationMap = std::unordered_map<std::string, std::string, OrTextHash, std::equal_to<>>;

// Key before the first tab, the whole rest after it; a later key would
// replace an earlier one.
AbbreviationMap build_abbreviations()
{
    TsvOptions options;
    options.drop_carriage_return = true;
    options.without_tab = TsvOptions::WithoutTab::skipped;
    options.columns = 2;
    AbbreviationMap map;
    // The rows are temporary, so their strings are moved into the map instead of copied.
    for (TsvRow& row : read_tsv_rows(tables::abbreviations_tsv(), options))
        map.insert_or_assign(std::move(row.at(0)), std::move(row.at(1)));
    return map;
}

constexpr std::array<std::string_view, 30> romans_to_thirty{
    "I",   "II",   "III",   "IV",   "V",   "VI",   "VII",   "VIII",   "IX",   "X",
    "XI",  "XII",  "XIII",  "XIV",  "XV",  "XVI",  "XVII",  "XVIII",  "XIX",  "XX",
    "XXI", "XXII", "XXIII", "XXIV", "XXV", "XXVI", "XXVII", "XXVIII", "XXIX", "XXX"};

// A numeral above thirty with its value. Just these exact spellings are known, so "XL" gives 40
// but "XLII" gives nothing.
struct Tens {
    std::string_view numeral;
    unsigned value;
};
constexpr std::array<Tens, 6> tens{{{"L", 50}, {"XL", 40}, {"LX", 60}, {"XC", 90}, {"LXX", 70}, {"LXXX", 80}}};

constexpr std::array<std::string_view, 9> domains{"ai", "io", "in", "com", "org", "net", "edu", "gov", "dev"};

// Words that stand before a numeral. ଅଧ୍ୟାୟ and ଭାଗ are also in century_words, so they are read
// with the numeral on either side.
constexpr std::array<std::string_view, 28> lexical_words{
    "ଅଧ୍ୟାୟ", "ଭାଗ",   "ଖଣ୍ଡ",    "ପର୍ବ",   "ଶ୍ରେଣୀ",  "ଧାରା",   "ଅନୁଚ୍ଛେଦ", "ପରିଚ୍ଛେଦ", "Chapter", "Part",
    "Volume", "Section", "Act",  "Scene", "ଲୁଇ",   "Louis", "ହେନରୀ",  "Henry",  "ଏଡୱାର୍ଡ", "Edward",
    "ଜର୍ଜ",    "George", "ଚାର୍ଲ୍ସ", "Charles", "ଏଲିଜାବେଥ", "Elizabeth", "ପୋପ୍", "Pope"};

constexpr std::array<std::string_view, 5> century_words{"Century", "ଭାଗ", "ଅଧ୍ୟାୟ", "ଶତାବ୍ଦୀ", "ଶତାବ୍ଦୀର"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& words, std::string_view word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The reading of first ⟨separator⟩ rest, when one side is a numeral and the
// other its word.
std::optional<std::string> beside_word(std::string_view span, char separator)
{
    // Cuts at the first separator, so everything after it must be one numeral or one listed word.
    // "Chapter IV" keeps "Chapter" and the space and replaces "IV" with the table word for 4; a
    // numeral in front is tried next, against the century words.
    const std::size_t at = span.find(separator);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view first = span.substr(0, at);
    const std::string_view rest = span.substr(at + 1);
    if (listed(lexical_words, first))
        if (const auto value = or_roman_value(rest))
            return std::string(first) + separator + std::string(or_table_word(*value));
    if (listed(century_words, rest))
        if (const auto value = or_roman_value(first))
            return std::string(or_table_word(*value)) + separator + std::string(rest);
    return std::nullopt;
}

} // namespace

std::optional<std::string_view> or_abbreviation_word(std::string_view text)
{
    static const BuiltOnce<AbbreviationMap> table(build_abbreviations);
    // The transparent hash and comparison let the view be searched without building a string. The
    // returned view points into the static map, not into the argument.
    const auto found = table.get().find(text);
    if (found == table.get().end())
        return std::nullopt;
    return found->second;
}

std::optional<unsigned> or_roman_value(std::string_view text)
{
    // The position in the list gives the value: "XVI" sits at index 15 and yields 16. The few
    // larger numerals are tried afterwards.
    for (std::size_t i = 0; i < romans_to_thirty.size(); ++i)
        if (romans_to_thirty[i] == text)
            return static_cast<unsigned>(i + 1);
    for (const Tens& t : tens)
        if (t.numeral == text)
            return t.value;
    return std::nullopt;
}

std::optional<std::string> or_domain_words(std::string_view text)
{
    // Cutting at the last dot and then allowing only ASCII letters in the name rejects names that
    // contain a further dot, a digit or a hyphen. The cast to unsigned char keeps bytes of
    // non-ASCII text from turning negative.
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = text.substr(0, dot);
    const std::string_view domain = text.substr(dot + 1);
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return is_ascii_letter(static_cast<unsigned char>(c)); }) || !listed(domains, domain))
        return std::nullopt;
    return std::string(name) + " ଡଟ୍ " + std::string(domain);
}

std::span<const std::string_view> or_lexical_words()
{
    return lexical_words;
}

std::optional<std::string> or_roman_readings(std::string_view span)
{
    // The space is tried first, and the hyphen only if that gives no reading; the separator found
    // is kept in the result.
    if (auto reading = beside_word(span, ' '))
        return reading;
    return beside_word(span, '-');
}

} // namespace tavro::normaliser::odia
