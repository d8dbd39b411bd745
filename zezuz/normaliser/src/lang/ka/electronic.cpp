/*
 * Recognises telephone numbers and web or e-mail addresses and writes their token text, and turns
 * an address into spoken words. ka_telephone_candidates chooses a shape by the first character,
 * checks the digit counts and leaves the wording of grouped numbers to ka_phone_groups, which
 * splits them with phone_split. The address tokens keep the written address as it is;
 * ka_read_out_address is the separate step that finds its words. A text that fits no shape gives
 * an empty result.
 */
#include "lang/ka/electronic.h"

#include "lang/ka/graph_utils.h"
#include "lang/ka/numeric.h"
#include "lang/ka/tables.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <limits>

namespace tavro::normaliser::ka {
namespace {

constexpr std::string_view plus_word = "პლუს ";
// A longer run of digits within a grouped number makes ka_phone_groups refuse the whole number.
constexpr std::size_t longest_phone_group = 8;
constexpr std::array<std::string_view, 4> protocols{"https://www.", "http://www.", "https://", "http://"};

// The length of the telephone group separator at byte i, or 0.
std::size_t phone_separator_at(std::string_view text, std::size_t i)
{
    // i must lie inside text; phone_split checks this before it calls.
    if (text[i] == ' ' || text[i] == '.')
        return 1;
    return ka_hyphen_at(text, i);
}

// The groups of text apart by telephone separators; none when one is empty.
std::optional<std::vector<std::string_view>> phone_split(std::string_view text)
{
    std::vector<std::string_view> groups;
    std::size_t start = 0;
    // The loop runs one step past the last byte so that the end of the text closes the last group
    // just as a separator does.
    for (std::size_t i = 0; i <= text.size();) {
        const std::size_t length = i < text.size() ? phone_separator_at(text, i) : 0;
        if (i < text.size() && length == 0) {
            ++i;
            continue;
        }
        // Catches a separator at the front or the end, two in a row, and an empty text. What the
        // groups contain is left for the callers to check.
        if (i == start)
            return std::nullopt;
        groups.push_back(text.substr(start, i - start));
        if (i == text.size())
            break;
        i += length;
        start = i;
    }
    return groups;
}

bool digits_between(std::string_view text, std::size_t least, std::size_t most)
{
    // Both bounds are inclusive.
    return text.size() >= least && text.size() <= most && is_ascii_digits(text);
}

std::string telephone_token(std::string_view number_part)
{
    return "telephone { number_part: \"" + std::string(number_part) + "\" preserve_order: true }";
}

bool all_address_chars(std::string_view text, bool at_allowed)
{
    return every_code_point(text, [at_allowed](char32_t c) { return ka_is_address_char(c) && (at_allowed || c != '@'); });
}

std::string electronic_token(std::string_view first_key, std::string_view first, std::string_view domain)
{
    std::string out = "electronic { ";
    // An empty key leaves out the first field, as for a bare domain name.
    if (!first_key.empty())
        out += std::string(first_key) + ": \"" + std::string(first) + "\" ";
    return out + "domain: \"" + std::string(domain) + "\" preserve_order: true }";
}

// A domain whose top-level part has two or more letters, with an optional
// path after "/".
bool is_plain_domain(std::string_view span)
{
    if (!ka_is_domain_name(span))
        return false;
    const std::size_t dot = span.find('.');
    if (dot == 0)
        return false;
    // The part checked runs from the first dot to the first "/", so "abc.ge/page" is judged by
    // "ge". Asking for letters keeps decimals such as "3.14" from passing as domains.
    const std::string_view after = span.substr(dot + 1);
    const std::string_view top = after.substr(0, after.find('/'));
    std::size_t letters = 0;
    const bool only_letters = every_code_point(top, [&letters](char32_t c) {
        // Counts code points, not bytes; a single Georgian letter takes three bytes and would
        // otherwise pass as two or more letters.
        ++letters;
        return ka_is_letter(c);
    });
    return only_letters && letters >= 2;
}

} // namespace

bool ka_is_address_char(char32_t c)
{
    // The test against 0x80 must come before the cast: U+012F cut down to one byte would be 0x2F,
    // which is "/".
    return ka_is_letter(c) || (c >= '0' && c <= '9') ||
           (c < 0x80 && std::string_view("@./-_:?=&#%~+").find(static_cast<char>(c)) != std::string_view::npos);
}

bool ka_is_domain_name(std::string_view text)
{
    // "/" is an address character, so a domain with a path passes too; the rule against ".." then
    // holds for the path as well.
    if (text.find('.') == std::string_view::npos || text.starts_with('.') || text.ends_with('.') ||
        text.find("..") != std::string_view::npos)
        return false;
    return all_address_chars(text, false);
}

std::optional<std::string> ka_phone_groups(std::string_view text)
{
    std::vector<std::string_view> groups;
    // The bracketed group is taken off by hand, because phone_split knows no brackets.
    if (text.starts_with('(')) {
        const std::size_t close = text.find(')');
        if (close == std::string_view::npos || !digits_between(text.substr(1, close - 1), 1, longest_phone_group))
            return std::nullopt;
        groups.push_back(text.substr(1, close - 1));
        text.remove_prefix(close + 1);
        // One space after the bracket is dropped, as phone_split would see it as an empty first
        // group. A second space still makes the text fail.
        if (text.starts_with(' '))
            text.remove_prefix(1);
    }
    const auto rest = phone_split(text);
    if (!rest)
        return std::nullopt;
    groups.insert(groups.end(), rest->begin(), rest->end());
    // A single group is not a grouped number; ka_telephone_candidates reads unbroken digits
    // itself.
    if (groups.size() < 2)
        return std::nullopt;
    std::string out;
    for (std::string_view group : groups) {
        // One group that is too long or not all digits drops the whole reading, not just that
        // group.
        const auto words = digits_between(group, 1, longest_phone_group) ? ka_digit_words(group) : std::nullopt;
        if (!words)
            return std::nullopt;
        if (!out.empty())
            out += ", ";
        out += *words;
    }
    return out;
}

std::vector<std::string> ka_telephone_candidates(std::string_view text)
{
    std::vector<std::string> out;
    if (text.empty())
        return out;
    if (text[0] == '0') {
        // Unbroken digits and separated groups exclude each other, since ka_phone_groups wants at
        // least two groups. At most one token comes from this branch.
        if (digits_between(text, 9, 12))
            out.push_back(telephone_token(*ka_digit_words(text)));
        if (std::count_if(text.begin(), text.end(), is_ascii_digit) > 6)
            if (const auto groups = ka_phone_groups(text))
                out.push_back(telephone_token(*groups));
    } else if (text[0] == '+') {
        const std::string_view rest = text.substr(1);
        // The size counts the "+", so 7 to 15 digits are accepted.
        if (text.size() >= 8 && text.size() <= 16 && is_ascii_digits(rest))
            out.push_back(telephone_token(std::string(plus_word) + *ka_digit_words(rest)));
        // The country code ends at the first space or "-". "+995 12 34" has the code "995" and the
        // groups "12" and "34"; with one group after the code there is no token.
        const std::size_t separator = rest.find_first_of(" -");
        const std::string_view code = rest.substr(0, separator);
        if (separator != std::string_view::npos && digits_between(code, 1, 3))
            if (const auto groups = ka_phone_groups(rest.substr(separator + 1)))
                out.push_back("telephone { country_code: \"" + std::string(plus_word) + *ka_digit_words(code) +
                              "\" number_part: \"" + *groups + "\" preserve_order: true }");
    } else if (text[0] == '(') {
        const std::size_t close = text.find(')');
        // Narrower than ka_phone_groups, which takes one to eight digits in brackets.
        if (close == std::string_view::npos || !digits_between(text.substr(1, close - 1), 2, 5))
            return out;
        std::string_view rest = text.substr(close + 1);
        if (rest.starts_with(' '))
            rest.remove_prefix(1);
        // After the bracket come either 6 to 8 unbroken digits or at least two groups within the
        // limits below, as in "(032) 22 33 44".
        if (!digits_between(rest, 6, 8)) {
            const auto groups = phone_split(rest);
            // The count of groups must be tested before the second group is read and before the
            // search starts at begin() + 2.
            if (!groups || groups->size() < 2 || !digits_between((*groups)[0], 2, 4) || !digits_between((*groups)[1], 2, 6) ||
                !std::all_of(groups->begin() + 2, groups->end(), [](std::string_view g) { return digits_between(g, 1, 4); }))
                return out;
        }
        // Passes the whole text, bracket included, since ka_phone_groups takes the bracket apart
        // itself.
        if (const auto groups = ka_phone_groups(text))
            out.push_back(telephone_token(*groups));
    }
    return out;
}

std::vector<std::string> ka_web_address_readings(std::string_view span)
{
    std::vector<std::string> out;
    // The split is at the first "@"; a second one would fall into the domain, where it is refused.
    const std::size_t at = span.find('@');
    if (at != std::string_view::npos && at > 0 && all_address_chars(span.substr(0, at), true) &&
        ka_is_domain_name(span.substr(at + 1)))
        out.push_back(electronic_token("username", span.substr(0, at), span.substr(at + 1)));
    for (std::string_view protocol : protocols) {
        if (span.size() > protocol.size() && span.starts_with(protocol) && all_address_chars(span.substr(protocol.size()), false))
            out.push_back(electronic_token("protocol", protocol, span.substr(protocol.size())));
    }
    if (span.starts_with("www.") && ka_is_domain_name(span.substr(4)))
        out.push_back(electronic_token("protocol", "www.", span.substr(4)));
    if (is_plain_domain(span))
        out.push_back(electronic_token({}, {}, span));
    return out;
}

std::string ka_read_out_address(std::string_view text)
{
    // best[i]: the fewest pieces that read text from byte i to its end, and
    // the first piece's length and words.
    struct Reading {
        std::size_t pieces = 0;
        std::size_t length = 0;
        std::string_view words;
    };
    // The extra last entry stands for the end of the text and keeps zero pieces, the start of the
    // count from the right.
    std::vector<Reading> best(text.size() + 1);
    // Owns the strings that the words of best point to. It gets its full size here and must not
    // grow afterwards, or those views could dangle.
    std::vector<std::string> single_words(text.size());
    for (std::size_t i = text.size(); i-- > 0;) {
        // No piece may start inside a character. These entries keep length 0, and the last loop
        // does not land on them because it moves by whole pieces.
        if (is_continuation_byte(text[i]))
            continue;
        std::size_t length = 1;
        const char32_t c = decode_at(text, i, length);
        const std::string_view character = text.substr(i, length);
        if (const auto symbol = ka_address_symbols().find(character); symbol != ka_address_symbols().end())
            single_words[i] = std::string(symbol->second);
        else if (c >= '0' && c <= '9')
            single_words[i] = ka_cardinal_value_text(c - '0');
        else
            single_words[i] = std::string(character);
        // One character by itself is the fallback, so every position has a reading.
        Reading reading{best[i + length].pieces + 1, length, single_words[i]};
        // A row wins only with strictly fewer pieces, so a tie keeps the single character or the
        // earlier row. If a row held "ab", "abc" would take two pieces instead of three.
        for (const auto* rows : {&ka_address_words(), &ka_domain_endings()})
            for (const KaPair& row : *rows)
                if (text.substr(i).starts_with(row.written) && best[i + row.written.size()].pieces + 1 < reading.pieces)
                    reading = {best[i + row.written.size()].pieces + 1, row.written.size(), row.words};
        best[i] = reading;
    }
    std::string out;
    // Follows the chosen pieces from the front; an empty text gives an empty string.
    for (std::size_t i = 0; i < text.size(); i += best[i].length) {
        if (!out.empty())
            out += ' ';
        out += best[i].words;
    }
    return out;
}

} // namespace tavro::normaliser::ka
