/*
 * Supplies the text cutting and the combining of readings that the Dutch readers share. The
 * trimming, sign and dash helpers copy nothing: they return views into the caller's text, which
 * must outlive them. Characters outside ASCII are matched as whole UTF-8 sequences, so a cut does
 * not land inside one.
 */
#include "lang/nl/reading.h"

#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

namespace tavro::normaliser::nl {
namespace {

constexpr std::string_view nbsp = "\u00A0";
constexpr std::string_view minus_sign = "\u2212";
constexpr std::size_t most_range_dashes = 3;

bool ascii_whitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

Readings combine_readings(const Readings& running, const Readings& next, std::string_view joiner)
{
    Readings out;
    for (const Reading& a : running) {
        for (const Reading& b : next) {
            // At the limit the earliest combinations are kept and the rest dropped: 40 running
            // readings with 2 next ones keep both forms of the first 32.
            if (out.size() == most_combined_readings)
                return out;
            if (a.text.empty())
                out.push_back({b.text, a.penalty + b.penalty});
            else
                out.push_back({a.text + std::string(joiner) + b.text, a.penalty + b.penalty});
        }
    }
    return out;
}

bool nl_is_letter(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return is_alphabetic(c);
}

std::optional<std::uint64_t> digits_value(std::string_view text)
{
    // The largest 19-digit number still fits in 64 bits, while 20 digits could overflow. Leading
    // zeros count towards the 19.
    if (!is_ascii_digits(text) || text.size() > 19)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

std::string_view trim_trailing_whitespace(std::string_view text)
{
    for (;;) {
        if (!text.empty() && ascii_whitespace(text.back()))
            text.remove_suffix(1);
        else if (text.ends_with(nbsp))
            text.remove_suffix(nbsp.size());
        else
            return text;
    }
}

std::string_view trim_leading_whitespace(std::string_view text)
{
    for (;;) {
        if (!text.empty() && ascii_whitespace(text.front()))
            text.remove_prefix(1);
        else if (text.starts_with(nbsp))
            text.remove_prefix(nbsp.size());
        else
            return text;
    }
}

// A lone "-" gives an empty view, which is not the same as none, and "--5" loses only its first
// sign.
std::optional<std::string_view> strip_minus(std::string_view text)
{
    if (text.starts_with('-'))
        return text.substr(1);
    if (text.starts_with(minus_sign))
        return text.substr(minus_sign.size());
    return std::nullopt;
}

std::vector<std::pair<std::string_view, std::string_view>> dash_splits(std::string_view text)
{
    std::vector<std::pair<std::string_view, std::string_view>> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t length = 0;
        if (text[i] == '-')
            length = 1;
        else if (text.compare(i, 3, "\u2013") == 0 || text.compare(i, 3, "\u2014") == 0)
            length = 3;
        if (length == 0)
            continue;
        // A fourth dash discards the pairs already found too. "-5 - -3" has three and gives ("",
        // "5 - -3"), ("-5", "-3") and ("-5 -", "3").
        if (out.size() == most_range_dashes)
            return {};
        out.emplace_back(trim_trailing_whitespace(text.substr(0, i)), trim_leading_whitespace(text.substr(i + length)));
    }
    return out;
}

void insert_leading_parts(std::unordered_set<std::string_view>& set, std::string_view text)
{
    // A part ends only where the next byte starts a new character. The set stores views, so the
    // text must live as long as the set.
    for (std::size_t i = 1; i <= text.size(); ++i)
        if (i == text.size() || !is_continuation_byte(text[i]))
            set.insert(text.substr(0, i));
}

} // namespace tavro::normaliser::nl
