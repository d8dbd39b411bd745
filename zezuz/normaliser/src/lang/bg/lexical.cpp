/*
 * Reads spans known from tables or by a fixed shape: abbreviations, symbols, numbered items, Roman
 * numerals, centuries and telephone numbers. Cheap tests tell a caller whether a span can still
 * grow into a table key or has a numbered start, and the readers then match the whole span and
 * return their readings, or an empty list. Centuries in Roman numerals and in figures share one
 * path and differ only in the speller passed down it. Lengths are in UTF-8 bytes throughout.
 */
#include "lang/bg/lexical.h"

#include "built_once.h"
#include "lang/bg/embedded_tables.h"
#include "lang/bg/ordinal.h"
#include "lang/common/embedded_table.h"
#include "lang/common/one_space.h"
#include "text/ascii_chars.h"
#include "text/word_table.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::bg {
namespace {

// Entries overlap: "No.5" starts with both "No." and "No". The reader tries every entry, so their
// order decides only the order of the readings.
constexpr std::array<std::string_view, 9> number_prefixes{"No.", "No", "no.", "no", "№", "ном.", "Номер", "номер", "§"};

struct ContextWord {
    std::string_view word;
    BgGender gender;
};

// The gender is the one the ordinal after the word is spoken in. Words are compared exactly, so
// capital and small spellings need their own rows.
constexpr std::array<ContextWord, 17> ordinal_context_words{{
    {"Глава", BgGender::feminine},      {"глава", BgGender::feminine},   {"Част", BgGender::feminine},
    {"част", BgGender::feminine},       {"Том", BgGender::masculine},    {"том", BgGender::masculine},
    {"Симеон", BgGender::masculine},    {"Борис", BgGender::masculine},  {"Петър", BgGender::masculine},
    {"Иван Асен", BgGender::masculine}, {"Калоян", BgGender::masculine}, {"Самуил", BgGender::masculine},
    {"Александър", BgGender::masculine}, {"Николай", BgGender::masculine}, {"Хенри", BgGender::masculine},
    {"Луи", BgGender::masculine},       {"Елизабет", BgGender::masculine},
}};

const std::vector<TsvRow>& abbreviations() { return embedded_rows<tables::abbreviations_tsv>(); }
const std::vector<TsvRow>& symbols() { return embedded_rows<tables::symbols_tsv>(); }
const std::vector<TsvRow>& powers() { return embedded_rows<tables::powers_tsv>(); }

// Every key the first group reads, sorted, for the prefix test.
std::vector<std::string> build_lexical_keys()
{
    std::vector<std::string> keys;
    for (const auto* table : {&abbreviations(), &symbols(), &powers()})
        for (const TsvRow& row : *table)
            keys.push_back(row[0]);
    for (std::string_view prefix : number_prefixes)
        keys.emplace_back(prefix);
    // The binary search in bg_is_lexical_prefix needs this order.
    std::sort(keys.begin(), keys.end());
    return keys;
}

void add_table_words(const std::vector<TsvRow>& table, std::string_view span, double cost, BgReadings& readings)
{
    // The search does not stop at a match, so a key listed twice gives two readings.
    for (const TsvRow& row : table)
        if (row[0] == span)
            readings.push_back({row[1], cost});
}

} // namespace

bool bg_is_lexical_prefix(std::string_view text)
{
    static const BuiltOnce<std::vector<std::string>> keys(build_lexical_keys);
    const auto& sorted = keys.get();
    // Keys that start with text sort together, directly from where text itself would stand, so
    // looking at the first key not less than it is enough. An empty text is a prefix of the first
    // key.
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), text);
    return at != sorted.end() && at->starts_with(text);
}

bool bg_starts_numbered(std::string_view span)
{
    // These are the starts after which bg_lexical_readers expects a number or year; a new one has
    // to be added in both places.
    return span.starts_with("©") ||
           std::any_of(number_prefixes.begin(), number_prefixes.end(),
                       [span](std::string_view prefix) { return span.starts_with(prefix); });
}

bool bg_is_abbreviation_head(std::string_view text)
{
    return std::any_of(abbreviations().begin(), abbreviations().end(), [text](const TsvRow& row) {
        // Only keys with a space have a head, the part before their first space; a one-word
        // abbreviation never matches here.
        const std::size_t space = row[0].find(' ');
        return space != std::string::npos && std::string_view(row[0]).substr(0, space) == text;
    });
}

BgReadings bg_lexical_readers(std::string_view span)
{
    BgReadings readings;
    add_table_words(abbreviations(), span, 1.0, readings);
    add_table_words(symbols(), span, 1.05, readings);
    add_table_words(powers(), span, 0.97, readings);
    for (std::string_view prefix : number_prefixes) {
        if (!span.starts_with(prefix))
            continue;
        const bool paragraph = prefix == "§";
        // One space after the prefix is optional, so "№ 5" and "№5" both leave "5". A prefix
        // followed by something that is no number adds nothing.
        if (auto words = bg_grouped_number_words(drop_one_leading_space(span.substr(prefix.size())), BgGender::neuter))
            readings.push_back({std::string(paragraph ? "параграф " : "номер ") + *words, paragraph ? 0.95 : 0.96});
    }
    if (span.starts_with("©"))
        if (auto year = bg_ordinal_words(drop_one_leading_space(span.substr(std::string_view("©").size())), BgGender::feminine))
            readings.push_back({"авторско право " + *year, 0.95});
    return readings;
}

namespace {

using CenturySpeller = std::optional<std::string> (*)(std::string_view);

// Fixes the gender so that the function fits CenturySpeller; "век" is masculine.
std::optional<std::string> roman_century(std::string_view text)
{
    return bg_roman_ordinal_words(text, BgGender::masculine);
}

// A century in figures has one or two digits, the first not "0".
std::optional<std::string> century_in_figures(std::string_view text)
{
    const auto digit = [](char c) { return is_ascii_digit(static_cast<unsigned char>(c)); };
    // The size limit keeps years out: "1990" has four characters and is refused before it is
    // spelled.
    if (text.empty() || text.size() > 2 || text[0] == '0' || !std::all_of(text.begin(), text.end(), digit))
        return std::nullopt;
    return bg_ordinal_words(text, BgGender::masculine);
}

// A century before "век" or "в." ("XX в." and "20 в." are "двадесети
// век"), with era after it where given; "в" without its stop where the stop
// ends the text.
void add_century(std::string_view span, std::string_view era, bool before_final_stop, CenturySpeller spell,
                 BgReadings& readings)
{
    const std::string after = era.empty() ? std::string(" век") : " век " + std::string(era);
    constexpr std::string_view century = "век";
    // For "XX век" the six bytes of "век" are cut, then the space, and "XX" goes to the speller.
    // Without a space, "XXвек" leaves the same text.
    if (span.size() >= 6 && span.ends_with(century))
        if (auto words = spell(drop_one_trailing_space(span.substr(0, span.size() - century.size()))))
            readings.push_back({*words + after, 0.0});
    constexpr std::string_view short_century = "в.";
    if (span.ends_with(short_century))
        if (auto words = spell(drop_one_trailing_space(span.substr(0, span.size() - short_century.size()))))
            readings.push_back({*words + after, 0.0});
    // Here the space is required, and the stop itself lies outside the span: "XX в" reads only
    // when the caller says that a final stop follows.
    if (before_final_stop && span.ends_with(" в"))
        if (auto words = spell(span.substr(0, span.size() - std::string_view(" в").size())))
            readings.push_back({*words + after, 0.0});
}

// A century alone or with its era ("III в. пр.н.е."), the era's full stop
// maybe left to the sentence it ends.
void add_centuries(std::string_view span, bool before_final_stop, CenturySpeller spell, BgReadings& readings)
{
    add_century(span, "", before_final_stop, spell, readings);
    for (const TsvRow& row : embedded_rows<tables::eras_tsv>()) {
        std::string_view written = row[0];
        // When the span does not end with the full era, its form without the last stop is tried
        // instead, on a local view that leaves the table row unchanged.
        if (!span.ends_with(written) && written.ends_with('.'))
            written.remove_suffix(1);
        // The span must be longer than the era so that something is left for the century. "III в.
        // пр.н.е." loses its era and a space, and add_century gets "III в.".
        if (span.size() > written.size() && span.ends_with(written))
            add_century(drop_one_trailing_space(span.substr(0, span.size() - written.size())), row[1],
                        before_final_stop, spell, readings);
    }
}

} // namespace

BgReadings bg_roman_readers(std::string_view span, bool before_final_stop)
{
    BgReadings readings;
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> letters{
        {{"XL", "X L"}, {"CD", "C D"}, {"MIX", "M I X"}}};
    // A match here does not end the function, so the readings below may be added beside the
    // spelled letters.
    for (const auto& [written, spoken] : letters)
        if (span == written)
            readings.push_back({std::string(spoken), 0.0});
    for (const ContextWord& context : ordinal_context_words) {
        if (!span.starts_with(context.word))
            continue;
        // "Глава IV" gives "IV" to the feminine ordinal speller, and the context word is repeated
        // in the reading as it was written.
        if (auto words = bg_roman_ordinal_words(drop_one_leading_space(span.substr(context.word.size())), context.gender))
            readings.push_back({std::string(context.word) + " " + *words, 0.0});
    }
    add_centuries(span, before_final_stop, roman_century, readings);
    return readings;
}

BgReadings bg_century_in_figures_readers(std::string_view span, bool before_final_stop)
{
    BgReadings readings;
    add_centuries(span, before_final_stop, century_in_figures, readings);
    return readings;
}

// Works in two stages: the span is split into groups under rules on its separators, then each
// group is spoken. A failure at either stage returns no reading, so there is one reading at most
// and never a partial one.
BgReadings bg_telephone_reader(std::string_view span)
{
    BgReadings readings;
    std::string words;
    std::string_view rest = span;
    bool plus = false;
    // This branch takes "+1", one separator and "(". The size test keeps span[2] in range, and
    // substr(3, 1) is merely empty when the span ends there. The words for "+1" are set here, so
    // rest begins at the bracket.
    if (span.size() >= 3 && span.starts_with("+1") && (span[2] == ' ' || span[2] == '-' || span[2] == '.') &&
        span.substr(3, 1) == "(") {
        words = "плюс едно ";
        rest = span.substr(3);
    } else if (span.starts_with("+(")) {
        // A "+" directly before a bracket is refused, as the bracket must follow a country code.
        return readings;
    } else if (span.starts_with("+")) {
        words = "плюс ";
        rest = span.substr(1);
        plus = true;
    }
    std::vector<std::string_view> groups;
    const auto is_separator = [](char c) { return c == ' ' || c == '-' || c == '.'; };
    // Two separators in a row, or one at either end, produce an empty group, which the loop below
    // rejects.
    const auto split_groups = [&groups, &is_separator](std::string_view text) {
        std::size_t at = 0;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || is_separator(text[i])) {
                groups.push_back(text.substr(at, i - at));
                at = i + 1;
            }
        }
    };
    if (rest.starts_with("(")) {
        const std::size_t close = rest.find(')');
        if (close == std::string_view::npos)
            return readings;
        groups.push_back(rest.substr(1, close - 1));
        // The space after ")" is dropped before counting, or it would be taken for a separator.
        // Exactly one must remain, so "(02) 987-6543" makes the groups "02", "987" and "6543".
        const std::string_view after = drop_one_leading_space(rest.substr(close + 1));
        if (std::count_if(after.begin(), after.end(), is_separator) != 1)
            return readings;
        split_groups(after);
    } else {
        const auto separators = std::count_if(rest.begin(), rest.end(), is_separator);
        // "0888 123 456", "02 987 6543": a national number of nine or ten
        // digits led by its zero may have three groups.
        const auto digits = std::count_if(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
        const bool national_three = !plus && separators == 2 && rest.starts_with('0') && digits >= 9 && digits <= 10;
        // With a "+" there must be three to five separators, so four to six groups; without it
        // exactly three, unless the national form with two applies. "0888 123 456" has two
        // separators and ten digits led by "0", so it passes.
        if (plus ? (separators < 3 || separators > 5) : separators != 3 && !national_three)
            return readings;
        split_groups(rest);
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::string_view group = groups[i];
        // A group has one to four ASCII digits, and a single bad group turns down the whole span.
        if (group.empty() || group.size() > 4 || !is_ascii_digits(group))
            return readings;
        // A group of two or more digits led by "0" is spoken digit by digit, so that its zeros are
        // heard; a lone "0" goes to the number speller.
        auto spoken = group.size() >= 2 && group[0] == '0' ? bg_digit_words(group) : bg_number_words(group, BgGender::neuter);
        // Four digits read as two pairs ("65 43"), never as thousands.
        if (group.size() == 4 && group[0] != '0') {
            const auto high = bg_number_words(group.substr(0, 2), BgGender::neuter);
            const std::string_view pair = group.substr(2);
            // The second pair may start with a zero: "6503" is 65 and then "03" digit by digit.
            // The first cannot, as the test above excludes it.
            const auto low = pair[0] == '0' ? bg_digit_words(pair) : bg_number_words(pair, BgGender::neuter);
            spoken = high && low ? std::optional<std::string>(*high + ' ' + *low) : std::nullopt;
        }
        if (!spoken)
            return readings;
        // Only the gaps between groups need a space, because the words for the "+" already end in
        // one.
        if (i > 0)
            words += ' ';
        words += *spoken;
    }
    readings.push_back({std::move(words), 0.0});
    return readings;
}

} // namespace tavro::normaliser::bg
