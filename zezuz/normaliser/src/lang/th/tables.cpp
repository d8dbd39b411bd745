/*
 * Turns the embedded Thai tables into typed rows and answers, from one character, which
 * currencies, units or words could begin or end there. Each accessor hands out a table made by its
 * build function, and the character indexes are in turn built from those accessors, so asking for
 * an index first pulls in its table. The indexes are sorted vectors keyed by a first or last
 * character: a binary search finds the few candidates, and a string comparison then settles the
 * match where whole words matter. Malformed rows throw while a table is being built, not during a
 * lookup.
 */
#include "lang/th/tables.h"

#include "built_once.h"
#include "lang/common/last_code_point.h"
#include "lang/th/embedded_tables.h"
#include "lang/th/readings.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace tavro::normaliser::th {
namespace {

// The size must match the list: with fewer words than 41 the rest would be empty views, and every
// text ends with an empty string.
constexpr std::array<std::string_view, 41> currency_words{
    "฿",   "$",   "€",   "£",   "¥",   "円",  "₩",   "₹",   "₽",   "₺",   "₪",   "₴",   "₫",   "৳",
    "₦",   "₱",   "֏",   "¢",   "THB", "USD", "EUR", "GBP", "JPY", "KRW", "INR", "RUB", "TRY", "ILS",
    "UAH", "VND", "BDT", "NGN", "PHP", "AMD", "CHF", "CAD", "AUD", "BRL", "MXN", "Rs.", "บาท"};
constexpr std::string_view era_word = "ปีก่อนคริสตกาล";

std::vector<std::string> split_bars(std::string_view cell)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    // The test is <= so that the piece after the last bar is kept even when empty: "a|b" gives "a"
    // and "b", "a|" gives "a" and "", and an empty cell gives one empty string.
    while (from <= cell.size()) {
        const std::size_t bar = std::min(cell.find('|', from), cell.size());
        out.emplace_back(cell.substr(from, bar - from));
        from = bar + 1;
    }
    return out;
}

std::vector<Currency> build_currencies()
{
    std::vector<Currency> out;
    for (const TsvRow& row : read_tsv_rows(tables::currencies_tsv())) {
        if (row.size() != 6)
            throw std::logic_error("Thai currency row without six columns");
        // Columns in order: prefixes and suffixes, both split at bars, the major name, the minor
        // name with "-" for none, then two flags that are true only for exactly "1".
        out.push_back({split_bars(row[0]), split_bars(row[1]), row[2],
                       row[3] == "-" ? std::nullopt : std::optional<std::string>(row[3]), row[4] == "1",
                       row[5] == "1"});
    }
    return out;
}

std::vector<Month> build_months()
{
    std::vector<Month> out;
    for (const TsvRow& row : read_tsv_rows(tables::months_tsv())) {
        if (row.size() != 2)
            throw std::logic_error("Thai month row without two columns");
        out.push_back({row[0], row[1]});
    }
    return out;
}

std::vector<Unit> build_units()
{
    std::vector<Unit> out;
    for (const TsvRow& row : read_tsv_rows(tables::units_tsv())) {
        // An empty written form is refused because build_keywords takes its first character, and
        // because it would count as the ending of every text in unit_ending.
        if (row.size() != 2 || row[0].empty())
            throw std::logic_error("Thai unit row without two columns");
        out.push_back({row[0], row[1]});
    }
    return out;
}

std::vector<WhitelistWord> build_whitelist()
{
    std::vector<WhitelistWord> out;
    for (const TsvRow& row : read_tsv_rows(tables::whitelist_tsv())) {
        if (row.size() != 3)
            throw std::logic_error("Thai whitelist row without three columns");
        // std::stoll throws when the third column does not start with a number or does not fit, so
        // such a row stops the build too.
        out.push_back({row[0], row[1], std::stoll(row[2])});
    }
    return out;
}

using CharRows = std::vector<std::pair<char32_t, std::uint32_t>>;

struct CurrencyIndex {
    CharRows prefix;
    CharRows suffix;
};

// Sets bit row in the mask kept for c, adding an entry the first time c is seen. If rows 0 and 3
// share a symbol character, its mask becomes 1 | 8 = 9. The mask has 32 bits, so row must stay
// below 32.
void add_row(CharRows& rows, char32_t c, std::size_t row)
{
    // A linear search, since the rows are not sorted until build_currency_index has added them
    // all.
    const auto at = std::find_if(rows.begin(), rows.end(), [c](const auto& r) { return r.first == c; });
    if (at == rows.end())
        rows.emplace_back(c, std::uint32_t{1} << row);
    else
        at->second |= std::uint32_t{1} << row;
}

CurrencyIndex build_currency_index()
{
    CurrencyIndex index;
    const auto& rows = currencies();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Prefixes are keyed by their first character and suffixes by their last, matching what
        // prefix_rows and suffix_rows are asked for.
        for (const std::string& p : rows[r].prefixes)
            add_row(index.prefix, first_code_point(p), r);
        for (const std::string& s : rows[r].suffixes)
            add_row(index.suffix, last_code_point(s), r);
    }
    std::sort(index.prefix.begin(), index.prefix.end());
    std::sort(index.suffix.begin(), index.suffix.end());
    return index;
}

const CurrencyIndex& currency_index()
{
    return built_once<CurrencyIndex, build_currency_index>();
}

std::uint32_t rows_of(const CharRows& rows, char32_t c)
{
    // Pairs compare by character and then by mask, so a zero mask lands on the entry for c if
    // there is one. add_row keeps a single entry per character, so no further step is needed; an
    // unknown character gives 0, no rows.
    const auto at = std::lower_bound(rows.begin(), rows.end(), std::pair<char32_t, std::uint32_t>{c, 0});
    return at != rows.end() && at->first == c ? at->second : 0;
}

// Words keyed by one of their characters, sorted by it.
using KeyedWords = std::vector<std::pair<char32_t, std::u32string>>;

KeyedWords sorted(KeyedWords words)
{
    std::sort(words.begin(), words.end());
    return words;
}

KeyedWords build_keywords()
{
    KeyedWords out;
    // Keyed by first character, as keyword_stop looks forward from a position, and held as code
    // points so that lengths count characters of its text. Words must not be empty, as front() is
    // read.
    auto add = [&](std::string_view word) {
        const CodePoints chars = to_code_points(word);
        out.emplace_back(chars.front(), std::u32string(chars.begin(), chars.end()));
    };
    for (const Currency& c : currencies())
        for (const std::string& s : c.suffixes)
            add(s);
    add(era_word);
    for (const Month& m : months()) {
        add(m.name);
        add(m.abbreviation);
    }
    for (const Unit& u : units())
        add(u.written);
    return sorted(std::move(out));
}

using LastKeyed = std::vector<std::pair<char32_t, std::string>>;

LastKeyed build_currency_words()
{
    LastKeyed out;
    for (const std::string_view w : currency_words)
        out.emplace_back(last_code_point(w), std::string(w));
    std::sort(out.begin(), out.end());
    return out;
}

LastKeyed build_month_words()
{
    LastKeyed out;
    for (const Month& m : months()) {
        out.emplace_back(last_code_point(m.name), m.name);
        out.emplace_back(last_code_point(m.abbreviation), m.abbreviation);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Indexes of units() by the last character of the written form.
using UnitIndex = std::vector<std::pair<char32_t, std::size_t>>;

UnitIndex build_unit_index()
{
    UnitIndex out;
    const auto& rows = units();
    for (std::size_t i = 0; i < rows.size(); ++i)
        out.emplace_back(last_code_point(rows[i].written), i);
    std::sort(out.begin(), out.end());
    return out;
}

const UnitIndex& unit_index()
{
    return built_once<UnitIndex, build_unit_index>();
}

// Tries just the words filed under last, which must be the last character of text, or matches are
// missed. The empty string in the search key sorts before any word, so the search starts at the
// first of them.
bool ends_with_keyed(const LastKeyed& words, std::string_view text, char32_t last)
{
    auto at = std::lower_bound(words.begin(), words.end(), std::pair<char32_t, std::string>{last, {}});
    for (; at != words.end() && at->first == last; ++at)
        if (text.ends_with(at->second))
            return true;
    return false;
}

// " " and then a Thai letter that neither is a digit nor begins an era or
// year word ("ค", "พ").
bool before_thai_word(std::u32string_view text, std::size_t end)
{
    // Both text[end] and text[end + 1] are read below, so a word at the very end of the text, or
    // followed by a lone space, answers false here.
    if (end + 1 >= text.size() || text[end] != ' ')
        return false;
    const char32_t c = text[end + 1];
    return c >= 0x0E00 && c <= 0x0E7F && !(c >= 0x0E50 && c <= 0x0E59) && c != U'ค' && c != U'พ';
}

} // namespace

const std::vector<Currency>& currencies()
{
    return built_once<std::vector<Currency>, build_currencies>();
}

const std::vector<Month>& months()
{
    return built_once<std::vector<Month>, build_months>();
}

const std::vector<Unit>& units()
{
    return built_once<std::vector<Unit>, build_units>();
}

const std::vector<WhitelistWord>& whitelist_words()
{
    return built_once<std::vector<WhitelistWord>, build_whitelist>();
}

// Returns a pointer into units(), or null when no unit ends text. If "m" and "km" were both units,
// "5 km" would match both under 'm', and "km" would win with 2 bytes against 1.
const Unit* unit_ending(std::string_view text, char32_t last)
{
    const UnitIndex& index = unit_index();
    const Unit* longest = nullptr;
    for (auto at = std::lower_bound(index.begin(), index.end(), std::pair<char32_t, std::size_t>{last, 0});
         at != index.end() && at->first == last; ++at) {
        const Unit& unit = units()[at->second];
        // With >=, the later row wins when the same written form is listed twice, because entries
        // for one character are sorted by row index.
        if (text.ends_with(unit.written) && (!longest || unit.written.size() >= longest->written.size()))
            longest = &unit;
    }
    return longest;
}

bool is_unit_end(char32_t last)
{
    const UnitIndex& index = unit_index();
    const auto at = std::lower_bound(index.begin(), index.end(), std::pair<char32_t, std::size_t>{last, 0});
    return at != index.end() && at->first == last;
}

std::uint32_t prefix_rows(char32_t c)
{
    return rows_of(currency_index().prefix, c);
}

std::uint32_t suffix_rows(char32_t c)
{
    return rows_of(currency_index().suffix, c);
}

// at must be a valid index into text. Take "5 บาท ไทย" with at = 2 and "บาท" as a suffix: the word
// ends at 5, a space and a Thai letter follow, and the limit is 5. Without " ไทย" the word is
// still found, but no limit is given.
KeywordStop keyword_stop(std::u32string_view text, std::size_t at)
{
    static const BuiltOnce<KeyedWords> keywords(build_keywords);
    const KeyedWords& words = keywords.get();
    auto it = std::lower_bound(words.begin(), words.end(), std::pair<char32_t, std::u32string>{text[at], {}});
    KeywordStop stop;
    bool every_before_a_word = true;
    for (; it != words.end() && it->first == text[at]; ++it) {
        if (!text.substr(at).starts_with(it->second))
            continue;
        const std::size_t end = at + it->second.size();
        stop.found = true;
        stop.limit = std::max(stop.limit.value_or(0), end);
        every_before_a_word = every_before_a_word && before_thai_word(text, end);
    }
    // One matching word without a Thai word after it is enough to drop the limit, even if another
    // match had set it.
    if (!every_before_a_word)
        stop.limit.reset();
    return stop;
}

bool ends_with_currency_word(std::string_view text, char32_t last)
{
    static const BuiltOnce<LastKeyed> words(build_currency_words);
    return ends_with_keyed(words.get(), text, last);
}

bool ends_with_month_word(std::string_view text, char32_t last)
{
    static const BuiltOnce<LastKeyed> words(build_month_words);
    return ends_with_keyed(words.get(), text, last);
}

} // namespace tavro::normaliser::th
