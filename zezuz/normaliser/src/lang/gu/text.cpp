// Small text helpers of the Gujarati readers: field writing, sign prefixes,
// separators and short phrases.

#include "lang/common/span_white.h"
#include "lang/gu/gujarati.h"
#include "text/utf8.h"

namespace tavro::normaliser::gu {
namespace {

constexpr std::string_view no_break_space = "\u00A0";

// The word separators of addresses: blanks, ",", "." and the danda.
bool is_word_separator(char32_t c)
{
    return is_span_white(c) || c == U',' || c == U'.' || c == 0x0964;
}

} // namespace

std::string gu_no_break_spaces(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Going byte by byte is enough, because a space byte never occurs inside a multi-byte UTF-8
    // sequence. The result can outgrow the reserved size, as a no-break space takes two bytes.
    for (char c : text) {
        if (c == ' ')
            out += no_break_space;
        else
            out += c;
    }
    return out;
}

// Splits off a leading sign and returns the rest with a ready `negative` field, which ends in a
// space so that more fields can follow. Text without a sign comes back whole with an empty field.
GuSignSplit gu_split_sign_prefix(std::string_view text)
{
    const auto after = [&](std::string_view sign, bool space) {
        std::string_view rest = text.substr(sign.size());
        // Only "~" and "±" may be followed by a space: "~ 5" leaves "5", but "- 5" leaves " 5".
        if (space && rest.starts_with(" "))
            rest.remove_prefix(1);
        return rest;
    };
    if (text.starts_with("-"))
        return {after("-", false), "negative: \"true\" "};
    if (text.starts_with("\u2212"))
        return {after("\u2212", false), "negative: \"true\" "};
    if (text.starts_with("~"))
        return {after("~", true), "negative: \"આશરે\" "};
    if (text.starts_with("±"))
        return {after("±", true), "negative: \"વત્તા કે ઓછા\" "};
    return {text, {}};
}

std::string_view gu_trim_leading_separators(std::string_view text)
{
    std::size_t at = 0;
    // Text made up of separators alone ends as an empty view.
    while (at < text.size()) {
        std::size_t length = 0;
        if (!is_word_separator(decode_at(text, at, length)))
            break;
        at += length;
    }
    return text.substr(at);
}

// Accepts up to five words. A leading separator is refused, while repeated and trailing ones are
// allowed, and empty text passes.
bool gu_is_short_phrase(std::string_view text)
{
    std::size_t words = 0;
    bool in_word = false;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const bool separator = is_word_separator(decode_at(text, at, length));
        if (at == 0 && separator)
            return false;
        // A word is counted at its first character, so the sixth word fails as soon as it begins.
        if (!separator && !in_word && ++words > 5)
            return false;
        in_word = !separator;
        at += length;
    }
    return true;
}

} // namespace tavro::normaliser::gu
