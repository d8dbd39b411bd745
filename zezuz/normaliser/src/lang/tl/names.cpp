/*
 * Turns a span into name token texts, or finds the number part of an ordinal. tl_name_candidates
 * looks the whole span up in the whitelist and then tries number abbreviations;
 * tl_roman_candidates reads Roman numerals after an ordinal prefix, a section word or a regnal
 * name. Both wrap their words with name_field and may return several readings or none.
 * tl_roman_value guards the Roman path: it lets through 1 to 100 only, and the unchecked
 * dereferences of the word helpers rest on that range.
 */
#include "lang/tl/names.h"

#include "lang/common/holds_span_white.h"
#include "lang/common/numbers.h"
#include "lang/tl/graph_utils.h"
#include "lang/tl/tables.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::tl {
namespace {

struct NumberAbbreviation {
    std::string_view prefix;
    std::string_view spoken;
};

// Every row is tried, so row order sets only the order of the readings. "Blg. 5" fits both "Blg."
// and "Blg"; the shorter row leaves ". 5" for the number reader.
constexpr std::array<NumberAbbreviation, 12> number_abbreviations{{
    {"No.", "bilang"},
    {"no.", "bilang"},
    {"Blg.", "bilang"},
    {"blg.", "bilang"},
    {"Blg", "bilang"},
    {"blg", "bilang"},
    {"N\u00B0", "bilang"},
    {"n\u00B0", "bilang"},
    {"N\u00BA", "bilang"},
    {"n\u00BA", "bilang"},
    {"\u00A7", "seksiyon"},
    {"\u00A9", "karapatang-ari"},
}};

constexpr std::array<std::string_view, 4> roman_prefixes{"ika-", "Ika-", "pang-", "Pang-"};
// The hyphened form stands before the bare one, since the first match wins: with "ika" first,
// "ika-5" would leave "-5".
constexpr std::array<std::string_view, 4> ordinal_prefixes{"ika-", "ika", "Ika-", "Ika"};
constexpr std::array<std::string_view, 8> ordinal_suffixes{"st", "nd", "rd", "th", "ST", "ND", "RD", "TH"};


std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Each space-separated part with a capital first letter and the rest small.
std::string title_case(std::string_view text)
{
    std::string out(text);
    bool first = true;
    for (char& c : out) {
        if (c == ' ') {
            first = true;
            continue;
        }
        if (first && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (!first && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        first = false;
    }
    return out;
}

// Accepts a table word as written, in capitals or in title case; other mixes of case fail.
bool is_section_word(std::string_view word)
{
    for (const std::string& entry : tl_section_words())
        if (word == entry || word == upper(entry) || word == title_case(entry))
            return true;
    return false;
}

// Unlike section words, names get no title-case form, so the table's own spelling or all capitals
// must match.
bool is_regnal_name(std::string_view word)
{
    for (const std::string& entry : tl_regnal_names())
        if (word == entry || word == upper(entry))
            return true;
    return false;
}

// Keeps a lone letter from being read as a cardinal: a section word followed by "C" gives no
// reading, while a regnal name followed by "C" keeps just its ordinal.
bool single_large_letter(std::string_view rest) { return rest == "C" || rest == "D" || rest == "L" || rest == "M"; }

std::optional<std::string> cardinal_words(std::uint64_t value)
{
    return tl_say_digit_string(std::to_string(value));
}

// The text after a leading ordinal prefix ("ika-", "pang-"), when one
// begins the text and leaves at least one byte.
std::optional<std::string_view> after_roman_prefix(std::string_view text)
{
    for (const std::string_view prefix : roman_prefixes)
        if (text.size() >= (prefix.size() == 4 ? 4u : 5u) && text.starts_with(prefix))
            return text.substr(prefix.size());
    return std::nullopt;
}

} // namespace

std::vector<std::string> tl_name_candidates(std::string_view span)
{
    std::vector<std::string> texts;
    const auto known = tl_whitelist().find(std::string(span));
    if (known != tl_whitelist().end())
        texts.push_back(*name_field(known->second));
    for (const NumberAbbreviation& row : number_abbreviations) {
        if (!span.starts_with(row.prefix))
            continue;
        std::string_view rest = span.substr(row.prefix.size());
        // At most one space of one kind is dropped, so "No.5" and "No. 5" read alike.
        if (rest.starts_with(' '))
            rest.remove_prefix(1);
        else if (rest.starts_with(tl_no_break_space))
            rest.remove_prefix(tl_no_break_space.size());
        else if (rest.starts_with(tl_narrow_no_break_space))
            rest.remove_prefix(tl_narrow_no_break_space.size());
        const auto words = tl_say_grouped_number(rest);
        if (words)
            texts.push_back(*name_field(std::string(row.spoken) + " " + *words));
    }
    return texts;
}

std::optional<std::uint32_t> tl_roman_value(std::string_view text)
{
    // An empty text arrives here when a span is just "ika-", because after_roman_prefix then
    // yields an empty rest.
    if (text.empty() || text.find_first_not_of("CDILMVX") != std::string_view::npos)
        return std::nullopt;
    const CodePoints chars = to_code_points(text);
    const auto numeral = read_roman(chars, 0, RomanOptions{true, 1, 100, LetterCase::upper});
    if (!numeral || numeral->end != chars.size())
        return std::nullopt;
    return numeral->value;
}

std::optional<std::string> tl_ordinal_word(std::uint64_t value)
{
    if (value == 1)
        return "una";
    if (value == 2)
        return "ikalawa";
    if (value == 3)
        return "ikatlo";
    // From 4 on the form is regular: 4 gives "ika" + "apat", "ikaapat".
    const auto words = cardinal_words(value);
    if (!words)
        return std::nullopt;
    return "ika" + *words;
}

std::vector<std::string> tl_roman_candidates(std::string_view span)
{
    std::vector<std::string> spoken;
    const bool spaced = holds_span_white(span);
    const auto prefixed = after_roman_prefix(span);
    if (!spaced && !prefixed)
        return {};
    if (prefixed)
        if (const auto value = tl_roman_value(*prefixed))
            spoken.push_back(*tl_ordinal_word(*value));
    const std::size_t last_space = span.rfind(' ');
    // Only the last space splits, so a section word or name may itself hold spaces. "Kabanata IV"
    // splits into "Kabanata" and "IV", value 4, and reads "Kabanata apat".
    if (last_space != std::string_view::npos) {
        const std::string_view word = span.substr(0, last_space);
        std::string_view rest = span.substr(last_space + 1);
        const bool section = is_section_word(word);
        std::optional<std::string_view> after_prefix;
        if (section)
            after_prefix = after_roman_prefix(rest);
        const auto value = tl_roman_value(after_prefix ? *after_prefix : rest);
        if (value && section) {
            if (after_prefix)
                spoken.push_back(std::string(word) + " " + *tl_ordinal_word(*value));
            else if (!single_large_letter(rest))
                spoken.push_back(std::string(word) + " " + *cardinal_words(*value));
        } else if (value && is_regnal_name(word)) {
            // A ruler's number gives two readings, ordinal first: "Elizabeth II" yields "Elizabeth
            // ikalawa", then "Elizabeth dalawa".
            spoken.push_back(std::string(word) + " " + *tl_ordinal_word(*value));
            if (!single_large_letter(rest))
                spoken.push_back(std::string(word) + " " + *cardinal_words(*value));
        }
    }
    std::vector<std::string> texts;
    for (const std::string& words : spoken)
        texts.push_back(*name_field(words));
    return texts;
}

// Tests the affix alone: the part returned may be empty ("th") or no number ("south" gives "sou"),
// so the caller has to check it. The view points into span.
std::optional<std::string_view> tl_ordinal_number_part(std::string_view span)
{
    if (span.size() >= 4)
        for (const std::string_view prefix : ordinal_prefixes)
            if (span.starts_with(prefix))
                return span.substr(prefix.size());
    if (span.size() >= 5 && (span.starts_with("pang-") || span.starts_with("Pang-")))
        return span.substr(5);
    if (span.size() >= 2)
        for (const std::string_view suffix : ordinal_suffixes)
            if (span.ends_with(suffix))
                return span.substr(0, span.size() - 2);
    return std::nullopt;
}

} // namespace tavro::normaliser::tl
