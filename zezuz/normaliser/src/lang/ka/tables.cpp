#include "lang/ka/tables.h"

#include "built_once.h"
#include "lang/ka/embedded_tables.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <algorithm>
#include <stdexcept>

namespace tavro::normaliser::ka {
namespace {

using TableText = std::string_view (*)();

std::vector<TsvRow> rows_of(std::string_view text, std::size_t columns)
{
    std::vector<TsvRow> rows = read_tsv_rows(text);
    for (const TsvRow& row : rows)
        if (row.size() < columns)
            throw std::logic_error("a Georgian table row lacks a column");
    return rows;
}

template <TableText text>
const std::vector<KaPair>& pairs()
{
    static const BuiltOnce<std::vector<KaPair>> table(+[] {
        std::vector<KaPair> out;
        for (TsvRow& row : rows_of(text(), 2))
            out.push_back({std::move(row[0]), std::move(row[1])});
        return out;
    });
    static const auto& built = table.get();
    return built;
}

template <TableText text>
const std::vector<std::string>& words()
{
    static const BuiltOnce<std::vector<std::string>> table(+[] {
        std::vector<std::string> out;
        for (TsvRow& row : rows_of(text(), 1))
            out.push_back(std::move(row[0]));
        return out;
    });
    static const auto& built = table.get();
    return built;
}

// The words, and each Latin-script word with its first letter upper-cased
// and the rest lower-cased; the set views the strings of words().
template <TableText text>
const TextSet& capitalised_set()
{
    static const BuiltOnce<std::pair<std::vector<std::string>, TextSet>> table(+[] {
        std::pair<std::vector<std::string>, TextSet> out;
        out.first = words<text>();
        const std::size_t listed = out.first.size();
        for (std::size_t i = 0; i < listed; ++i) {
            std::string capitalised = out.first[i];
            if (capitalised.empty() || static_cast<unsigned char>(capitalised[0]) >= 0x80)
                continue;
            std::transform(capitalised.begin(), capitalised.end(), capitalised.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            capitalised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capitalised[0])));
            out.first.push_back(std::move(capitalised));
        }
        for (const std::string& word : out.first)
            out.second.insert(word);
        return out;
    });
    static const auto& built = table.get().second;
    return built;
}

template <TableText text>
const TextMap& pair_map()
{
    static const BuiltOnce<TextMap> table(+[] {
        TextMap out;
        for (const KaPair& row : pairs<text>())
            out.emplace(row.written, row.words);
        return out;
    });
    static const auto& built = table.get();
    return built;
}

} // namespace

const std::vector<CaseEnding>& ka_case_endings()
{
    static const BuiltOnce<std::vector<CaseEnding>> table(+[] {
        std::vector<CaseEnding> out;
        for (TsvRow& row : rows_of(tables::case_endings_tsv(), 3))
            out.push_back({std::move(row[0]), std::move(row[1]), std::move(row[2])});
        return out;
    });
    static const auto& built = table.get();
    return built;
}

const TextMap& ka_abbreviation_map() { return pair_map<tables::abbreviations_tsv>(); }
const TextMap& ka_georgian_units() { return pair_map<tables::units_georgian_tsv>(); }
const TextMap& ka_latin_units() { return pair_map<tables::units_latin_tsv>(); }
const TextMap& ka_time_units() { return pair_map<tables::time_units_tsv>(); }

bool ka_is_unit_first_char(char32_t c)
{
    static const BuiltOnce<std::vector<char32_t>> table(+[] {
        std::string firsts;
        for (const TextMap* units : {&ka_georgian_units(), &ka_latin_units(), &ka_time_units()})
            for (const auto& [written, spoken] : *units) {
                const CodePoints chars = to_code_points(written);
                append_utf8(firsts, chars.front());
                if (chars.front() < 0x80)
                    firsts.push_back(static_cast<char>(std::toupper(static_cast<int>(chars.front()))));
            }
        return sorted_char_list(firsts);
    });
    static const auto& built = table.get();
    return in_char_list(built, c);
}

std::size_t ka_unit_key_max_len()
{
    static const std::size_t longest = [] {
        std::size_t out = 0;
        for (const TextMap* units : {&ka_georgian_units(), &ka_latin_units(), &ka_time_units()})
            for (const auto& [written, spoken] : *units)
                out = std::max(out, written.size());
        return out;
    }();
    return longest;
}

const TextSet& ka_chapter_words() { return capitalised_set<tables::chapter_words_tsv>(); }
const TextSet& ka_century_words() { return capitalised_set<tables::century_words_tsv>(); }
const std::vector<std::string>& ka_ruler_name_rows() { return words<tables::ruler_names_tsv>(); }
const std::vector<KaPair>& ka_major_currencies() { return pairs<tables::major_currencies_tsv>(); }
const std::vector<KaPair>& ka_minor_currencies() { return pairs<tables::minor_currencies_tsv>(); }
const std::vector<KaPair>& ka_lead_words() { return pairs<tables::lead_words_tsv>(); }
const std::vector<KaPair>& ka_era_words() { return pairs<tables::era_words_tsv>(); }

bool ka_is_currency_first_char(char32_t c)
{
    static const BuiltOnce<std::vector<char32_t>> table(+[] {
        std::string firsts;
        for (const auto* rows : {&ka_major_currencies(), &ka_minor_currencies()})
            for (const KaPair& row : *rows) {
                const CodePoints chars = to_code_points(row.written);
                if (!chars.empty())
                    append_utf8(firsts, chars.front());
            }
        return sorted_char_list(firsts);
    });
    static const auto& built = table.get();
    return in_char_list(built, c);
}

} // namespace tavro::normaliser::ka
