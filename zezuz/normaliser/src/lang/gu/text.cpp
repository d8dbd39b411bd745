// Small text helpers of the Gujarati readers: field writing, sign prefixes,
// separators and short phrases.

#include "lang/gu/gujarati.h"

namespace tavro::normaliser::gu {
namespace {

constexpr std::string_view no_break_space = "\u00A0";

// The word separators of addresses: blanks, ",", "." and the danda.
bool is_word_separator(char32_t c)
{
    return gu_is_blank(c) || c == U',' || c == U'.' || c == 0x0964;
}

} // namespace

bool gu_starts_with(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool gu_ends_with(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string gu_no_break_spaces(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ' ')
            out += no_break_space;
        else
            out += c;
    }
    return out;
}

std::string gu_field(std::string_view key, std::string_view value)
{
    std::string out(key);
    out += ": \"";
    out += value;
    out += '"';
    return out;
}

GuSignSplit gu_split_sign_prefix(std::string_view text)
{
    const auto after = [&](std::string_view sign, bool space) {
        std::string_view rest = text.substr(sign.size());
        if (space && gu_starts_with(rest, " "))
            rest.remove_prefix(1);
        return rest;
    };
    if (gu_starts_with(text, "-"))
        return {after("-", false), "negative: \"true\" "};
    if (gu_starts_with(text, "\u2212"))
        return {after("\u2212", false), "negative: \"true\" "};
    if (gu_starts_with(text, "~"))
        return {after("~", true), "negative: \"આશરે\" "};
    if (gu_starts_with(text, "±"))
        return {after("±", true), "negative: \"વત્તા કે ઓછા\" "};
    return {text, {}};
}

std::string_view gu_trim_leading_separators(std::string_view text)
{
    const std::u32string chars = gu_code_points(text);
    std::size_t skipped = 0;
    for (char32_t c : chars) {
        if (!is_word_separator(c))
            break;
        skipped += gu_utf8(std::u32string_view(&c, 1)).size();
    }
    return text.substr(skipped);
}

bool gu_is_short_phrase(std::string_view text)
{
    if (text.empty())
        return true;
    const std::u32string chars = gu_code_points(text);
    if (is_word_separator(chars[0]))
        return false;
    std::size_t words = 0;
    bool in_word = false;
    for (char32_t c : chars) {
        const bool separator = is_word_separator(c);
        if (!separator && !in_word)
            ++words;
        in_word = !separator;
    }
    return words <= 5;
}

} // namespace tavro::normaliser::gu
