/*
 * Rejoins space-separated words into running text in one left-to-right pass. The branch a word
 * takes decides whether the pending separator is written before it and whether the next word will
 * find a space or nothing. Quotes also need memory, so a count per quote kind tells opening from
 * closing ones. The branches are tested in order and the first match wins.
 */
#include "moses.h"

#include "shared_tables.h"
#include "text/replace.h"
#include "text/utf8.h"
#include "text/utf8_ascii.h"
#include "text/whitespace.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace tavro::normaliser {
namespace {

constexpr std::array<std::pair<char32_t, char32_t>, 11> cjk_ranges{{
    {0x1100, 0x11FF}, {0x2E80, 0xA4CF}, {0xA840, 0xA87F}, {0xAC00, 0xD7AF}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F},
    {0xFF65, 0xFFDC}, {0x17000, 0x18AFF}, {0x1B000, 0x1B12F}, {0x1B170, 0x1B2FF}, {0x20000, 0x2FFFF},
}};
constexpr std::u32string_view opening = U"([{\u00A1\u00BF";
constexpr std::u32string_view closing = U"!%),.:;?\\]}";
constexpr std::u32string_view quotes = U"\"'`\u201E\u201C";
constexpr std::u32string_view double_quote_family = U"\u201C\u201D\u201E";

bool is_cjk(char32_t c)
{
    return std::any_of(cjk_ranges.begin(), cjk_ranges.end(),
                       [&](const auto& r) { return r.first < c && c < r.second; });
}

template <class Pred>
bool all_of(const CodePoints& word, Pred pred)
{
    return std::all_of(word.begin(), word.end(), pred);
}

std::vector<std::string> split_words(std::string_view text)
{
    std::vector<std::string> words;
    std::string current;
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size(); i += length) {
        const char32_t cp = decode_mostly_ascii(text, i, length);
        if (is_whitespace(cp)) {
            if (!current.empty())
                words.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before reuse. In a
            // run of whitespace current is already empty, and no empty word is stored.
            current.clear();
        } else {
            current.append(text, i, length);
        }
    }
    if (!current.empty())
        words.push_back(std::move(current));
    return words;
}

} // namespace

std::string detokenize(std::string_view code, std::string_view input)
{
    std::string text(input);
    if (text.find("@-@") != std::string::npos) {
        // The padding lets a marker at either end of the text match too: "@-@ b" becomes "-b".
        text = " " + text + " ";
        replace_all(text, " @-@ ", "-");
    }

    std::vector<std::pair<std::string, int>> quote_counts{{"'", 0}, {"\"", 0}, {"``", 0}, {"`", 0}, {"''", 0}};
    auto counter = [&](const std::string& key) -> int& {
        for (auto& [k, count] : quote_counts)
            if (k == key)
                return count;
        quote_counts.emplace_back(key, 0);
        return quote_counts.back().second;
    };
    const auto& currency = currency_sign_set();
    const auto& letters = alphabetic_char_set();

    std::string out;
    std::string separator = " ";
    std::string previous;
    std::size_t written = 0;
    for (const std::string& word : split_words(text)) {
        const CodePoints cps = to_code_points(word);
        const CodePoints prev_cps = to_code_points(previous);
        // The lowest range starts above 0x800, so the first test is a cheap filter. Korean goes to
        // the later branches, which keep spaces between ordinary words.
        if (cps.front() >= 0x800 && is_cjk(cps.front()) && code != "ko") {
            const bool joins = !prev_cps.empty() && prev_cps.back() >= 0x80 && is_cjk(prev_cps.back());
            out += joins ? "" : separator;
            out += word;
            separator = " ";
        } else if (all_of(cps, [&](char32_t c) { return contains(opening, c) || in_char_list(currency, c); })) {
            out += separator;
            out += word;
            // The next word attaches directly: "( a )" gives "(a", then the closing branch adds
            // ")" without a separator.
            separator.clear();
        } else if (all_of(cps, [](char32_t c) { return contains(closing, c); })) {
            out += word;
            separator = " ";
        } else if (code == "en" && written > 0 && cps.front() == '\'' && cps.size() > 1 &&
                   in_char_list(letters, cps[1])) {
            // A lone apostrophe fails the size test and goes on to the quote branch; "dog 's"
            // becomes "dog's".
            out += word;
            separator = " ";
        } else if (all_of(cps, [](char32_t c) { return contains(quotes, c); })) {
            const bool family = all_of(cps, [](char32_t c) { return contains(double_quote_family, c); });
            // The curly double quotes in the quotes list share the plain one's counter, so one can
            // close what another opened.
            int& count = counter(family ? "\"" : word);
            // An odd count means a quote of this kind is open, so this one closes it and sticks to
            // the word before.
            if (count % 2 == 1) {
                out += word;
                ++count;
                separator = " ";
            } else if (code == "en" && word == "'" && !previous.empty() && previous.back() == 's') {
                // With no single quote open, an apostrophe after a final s is read as a
                // possessive: "dogs '" gives "dogs'". The count stays even, so later quotes still
                // pair.
                out += word;
                separator = " ";
            } else {
                out += separator;
                out += word;
                ++count;
                separator.clear();
            }
        } else {
            out += separator;
            out += word;
            separator = " ";
        }
        previous = word;
        ++written;
    }
    // An ordinary first word brings a leading separator, hence the trim. The std::string is built
    // before the temporary from collapse_spaces goes away.
    return std::string(trim_whitespace(collapse_spaces(out)));
}

} // namespace tavro::normaliser
