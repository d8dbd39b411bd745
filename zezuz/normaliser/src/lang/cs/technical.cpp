/*
 * Turns technical tokens such as network addresses, versions, product codes, powers and telephone
 * numbers into Czech words. The address path cuts a token into user, host and tail, spells the
 * pieces through the symbol and digit tables, and may return several scored readings. The code
 * path tries its patterns in a fixed order and returns the first that fits. A part that does not
 * fit its pattern makes that reading fail as a whole, so callers get a complete reading or none.
 * The spelling helpers pad words with spaces freely, and the address readings are collapsed once
 * they are put together.
 */
#include "lang/cs/technical.h"

#include "lang/common/append_word.h"
#include "lang/cs/graph_utils.h"
#include "lang/cs/tables.h"
#include "text/split.h"
#include "text/whitespace.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::cs {
namespace {

// The cast matters where char is signed: bytes of a multi-byte character would be negative there
// and pass as below 0x80.
bool is_ascii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool address_char(char c, std::string_view extra)
{
    return is_ascii_digit(c) || is_ascii_letter(c) || extra.find(c) != std::string_view::npos;
}

// Walks the name recursively, with built holding the words so far, and adds one reading for each
// way of cutting its digit runs into groups of one to three. "a123" gives four: 1 2 3, 1 23, 12 3
// and 123.
void username_readings(std::string_view name, std::size_t at, const std::string& built, std::vector<std::string>& out)
{
    if (at == name.size()) {
        out.push_back(cs_collapse_whitespace(built));
        return;
    }
    const char c = name[at];
    if (is_ascii_letter(c)) {
        username_readings(name, at + 1, built + c, out);
        return;
    }
    if (c == '_' || c == '.' || c == '-') {
        const char* word = c == '_' ? " podtržítko " : c == '.' ? " tečka " : " pomlčka ";
        username_readings(name, at + 1, built + word, out);
        return;
    }
    // Every branch has to pass this character, so returning without a push leaves the whole name
    // without a reading.
    if (!is_ascii_digit(c))
        return;
    // A group that starts with 0 is read only as a single digit, so "05" gives just 0 and 5. Once
    // a group fails, longer ones at the same place fail too, hence the break.
    for (std::size_t k = 1; k <= 3 && at + k <= name.size(); ++k) {
        const std::string_view group = name.substr(at, k);
        if (!all_ascii_digits(group) || (k > 1 && group[0] == '0'))
            break;
        username_readings(name, at + k, built + " " + cs_signed_cardinal(group).value_or("") + " ", out);
    }
}

// The path words after a host: a port, then '/' segments.
std::optional<std::string> tail_words(std::string_view tail)
{
    // An empty result is a success, meaning a host with nothing after it; nullopt means the tail
    // cannot be read and the caller drops the host reading.
    std::string words;
    if (tail.starts_with(':')) {
        const std::size_t slash = tail.find('/');
        // For ":80/x" the slash is at 3, so the port is the two characters from 1, and the tail
        // goes on as "/x". Without a slash the port runs to the end.
        const std::string_view port = tail.substr(1, slash == std::string_view::npos ? slash : slash - 1);
        if (port.empty() || port.size() > 3 || !all_ascii_digits(port) || port[0] == '0')
            return std::nullopt;
        words += " dvojtečka " + *cs_signed_cardinal(port);
        tail = slash == std::string_view::npos ? std::string_view() : tail.substr(slash);
    }
    if (tail.empty())
        return words;
    // What is left here starts with a slash, which substr(1) removes so that it does not count as
    // an empty first segment. A colon is not among the allowed characters, so one after the port
    // rejects the tail.
    for (const std::string_view segment : split_all(tail.substr(1), '/')) {
        if (segment.empty() ||
            !std::all_of(segment.begin(), segment.end(), [](char c) { return address_char(c, "&-.=?_~"); }))
            return std::nullopt;
        const auto spelled = cs_spell_address_text(segment);
        if (!spelled)
            return std::nullopt;
        words += " lomítko " + *spelled;
    }
    return words;
}

} // namespace

// Letters stay as written, digits are named one by one, and other characters need a row in the
// symbol table, or the whole text fails. It looks at single bytes, so text beyond ASCII cannot
// match by character. The spaces around words may double up; callers collapse them.
std::optional<std::string> cs_spell_address_text(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (is_ascii_letter(c)) {
            out += c;
        } else if (is_ascii_digit(c)) {
            out += " " + cs_unit_words()[static_cast<unsigned>(c - '0')] + " ";
        } else if (const std::string* words = find_pair(cs_address_symbols(), std::string_view(&c, 1))) {
            out += " " + *words + " ";
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// Trims both ends and turns each inner run of whitespace into one space: "  a  b " becomes "a b".
// It decodes whole characters, so whitespace beyond ASCII counts and multi-byte letters are copied
// intact.
std::string cs_collapse_whitespace(std::string_view text)
{
    std::string out;
    bool pending = false;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const char32_t c = decode_at(text, i, length);
        if (is_whitespace(c)) {
            // The space is only remembered here and written before the next visible character.
            // Leading whitespace finds out empty and trailing whitespace finds no successor, so
            // neither is written.
            pending = !out.empty();
        } else {
            if (pending)
                out += ' ';
            pending = false;
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

// Splits at the last point: "a.b.zz" has the name "a.b" and the ending "zz". An ending of two
// letters is kept as written before the table is asked; a longer one must be in the table. Points
// inside the name are read through the symbol table.
std::optional<std::string> cs_domain_reading(std::string_view domain)
{
    const std::size_t point = domain.rfind('.');
    if (point == std::string_view::npos)
        return std::nullopt;
    const std::string_view ending = domain.substr(point + 1);
    std::string spoken_ending;
    if (ending.size() == 2 && is_ascii_letter(ending[0]) && is_ascii_letter(ending[1]))
        spoken_ending = ending;
    else if (const std::string* spoken = find_pair(cs_domain_endings(), ending))
        spoken_ending = *spoken;
    else
        return std::nullopt;
    const std::string_view name = domain.substr(0, point);
    for (const std::string_view label : split_all(name, '.'))
        if (label.empty() ||
            !std::all_of(label.begin(), label.end(), [](char c) { return address_char(c, "_-"); }))
            return std::nullopt;
    const auto spelled = cs_spell_address_text(name);
    if (!spelled)
        return std::nullopt;
    return *spelled + " tečka " + spoken_ending;
}

// An empty name gives one empty reading, so callers that need a name must test for it first.
std::vector<std::string> cs_username_readings(std::string_view name)
{
    std::vector<std::string> out;
    username_readings(name, 0, "", out);
    return out;
}

// Collects every reading that fits, so one token can yield several: a dotted quad, a user at a
// domain, and a host with its tail, with or without a known prefix. An empty result means that the
// token is no address.
std::vector<ScoredReading> cs_address_readings(std::string_view token)
{
    std::vector<ScoredReading> out;
    if (const auto parts = std::count(token.begin(), token.end(), '.') == 3 ? split_all(token, '.')
                                                                             : std::vector<std::string_view>{};
        parts.size() == 4) {
        std::string words;
        bool ip = true;
        for (const std::string_view part : parts) {
            // The digit test has to come before the number is read, because the result of
            // cs_signed_cardinal is dereferenced without a check. "0" is accepted but "01" is not.
            if (part.empty() || part.size() > 3 || !all_ascii_digits(part) || (part.size() > 1 && part[0] == '0')) {
                ip = false;
                break;
            }
            words += (words.empty() ? "" : " tečka ") + *cs_signed_cardinal(part);
        }
        if (ip)
            out.push_back({std::move(words), 0.0});
    }
    // The first '@' divides user and domain. A second one inside the domain's name makes
    // cs_domain_reading fail, as it is not a label character.
    if (const std::size_t at = token.find('@'); at != std::string_view::npos) {
        const auto domain = cs_domain_reading(token.substr(at + 1));
        const std::string_view name = token.substr(0, at);
        if (domain && !name.empty() && is_ascii(name))
            for (const std::string& user : cs_username_readings(name))
                out.push_back({cs_collapse_whitespace(user + " zavináč " + *domain), 0.0});
    }
    // The whole token comes first, with an empty prefix, followed by one variant for each known
    // prefix that it starts with. If one prefix begins another, both are tried. The views point
    // into token, so nothing is copied but the spoken words.
    std::vector<std::pair<std::string, std::string_view>> variants{{"", token}};
    for (const auto& [written, spoken] : cs_address_prefixes())
        if (token.starts_with(written))
            variants.emplace_back(spoken + " ", token.substr(written.size()));
    for (const auto& [prefix, rest] : variants) {
        const std::size_t host_end = find_either(rest, '/', ':');
        const auto host = cs_domain_reading(rest.substr(0, host_end));
        const auto tail = host ? tail_words(host_end == std::string_view::npos ? std::string_view()
                                                                                : rest.substr(host_end))
                               : std::nullopt;
        if (host && tail)
            out.push_back({cs_collapse_whitespace(prefix + *host + *tail), 0.0});
        // Spelling the rest without a valid host is allowed only after a known prefix; otherwise
        // any plain ASCII word would pass as an address. Spoken prefixes end in a space, so an
        // empty one can only be the bare token.
        if (prefix.empty() || rest.empty() || !is_ascii(rest) ||
            !std::all_of(rest.begin(), rest.end(), [](char c) { return address_char(c, "&-./:=?_~"); }))
            continue;
        // This is added even when the host reading succeeded, and its score of 0.5 sets it apart
        // from the exact readings at 0.0.
        if (const auto spelled = cs_spell_address_text(rest))
            out.push_back({cs_collapse_whitespace(prefix + *spelled), 0.5});
    }
    return out;
}

bool cs_is_product_name(std::string_view text)
{
    return cs_product_names().contains(std::string(text));
}

// Accepts one to three digits without a leading zero, so "0" and "120" are read but "012" and
// "1200" are not.
std::optional<std::string> cs_short_cardinal(std::string_view text)
{
    if (text.empty() || text.size() > 3 || !all_ascii_digits(text) || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    return cs_signed_cardinal(text);
}

// Reads point-separated numbers when their count lies between the two limits, both inclusive.
// max_parts must be at least 1, or the length limit wraps around. With four parts the limit is 4 *
// 4 - 1 = 15 characters: twelve digits and three points.
std::optional<std::string> cs_version_reading(std::string_view text, std::size_t min_parts, std::size_t max_parts)
{
    // Each part is one to three digits.
    if (text.size() > 4 * max_parts - 1 || text.find_first_not_of("0123456789.") != std::string_view::npos)
        return std::nullopt;
    const auto points = static_cast<std::size_t>(std::count(text.begin(), text.end(), '.'));
    if (points + 1 < min_parts || points + 1 > max_parts)
        return std::nullopt;
    const std::vector<std::string_view> parts = split_all(text, '.');
    // Three or more parts that all have three digits after the first look like a number with
    // grouped thousands, so "1.234.567" is refused. "1.234" has only two parts and passes this
    // test.
    if (parts.size() > 2 && parts[0].size() <= 3 &&
        std::all_of(parts.begin() + 1, parts.end(),
                    [](std::string_view part) { return part.size() == 3 && all_ascii_digits(part); }))
        return std::nullopt;
    std::string words;
    for (const std::string_view part : parts) {
        const auto part_words = cs_short_cardinal(part);
        if (!part_words)
            return std::nullopt;
        words += (words.empty() ? "" : " tečka ") + *part_words;
    }
    return words;
}

// The order decides between patterns, and an exact entry in the code table overrides them all. A
// pattern that matches only in part falls through to the next one.
std::optional<std::string> cs_code_reading(std::string_view token)
{
    if (const std::string* spoken = find_pair(cs_code_words(), token))
        return *spoken;
    // "v2.1" and a product's "v1.2.3" alike.
    if ((token.starts_with('v') || token.starts_with('V')))
        if (const auto words = cs_version_reading(token.substr(1), 2, 4))
            return "verze " + *words;
    // The name ends at the first space, so a product name that itself contains a space cannot
    // match here.
    if (const std::size_t space = token.find(' '); space != std::string_view::npos &&
                                                    cs_is_product_name(token.substr(0, space)))
        if (const auto words = cs_version_reading(token.substr(space + 1), 2, 3))
            return std::string(token.substr(0, space)) + " " + *words;
    // Without a "v" or a product name, three parts are required, so a bare "2.1" is not taken for
    // a version.
    if (auto words = cs_version_reading(token, 3, 4))
        return words;
    // The text after the caret must be a whole entry of the power table. The base is one of the
    // listed letters, kept as written, or a number.
    if (const std::size_t caret = token.find('^'); caret != std::string_view::npos) {
        const std::string_view exponent = token.substr(caret + 1);
        const std::string* exponent_word = find_pair(cs_power_words(), exponent);
        const std::string_view base = token.substr(0, caret);
        std::optional<std::string> base_words;
        if (base.size() == 1 && std::string_view("XYZabcnxyz").find(base[0]) != std::string_view::npos)
            base_words = std::string(base);
        else
            base_words = cs_signed_cardinal(base);
        if (exponent_word && base_words)
            return *base_words + " na " + *exponent_word;
    }
    // Matches codes like "AB-12-CD": capitals, a number of up to three digits, capitals. The
    // capitals are kept as written and the hyphens are dropped.
    if (const auto parts = std::count(token.begin(), token.end(), '-') == 2 ? split_all(token, '-')
                                                                             : std::vector<std::string_view>{};
        parts.size() == 3) {
        const auto upper = [](std::string_view part) {
            return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        };
        if (upper(parts[0]) && upper(parts[2]))
            if (const auto words = cs_short_cardinal(parts[1]))
                return std::string(parts[0]) + " " + *words + " " + std::string(parts[2]);
    }
    return std::nullopt;
}

// Names the digits one by one. digit_count must be the number of digits in token: it is trusted
// here without a recount, and it also ensures that token is not empty when its last character is
// read. With a plus, 7 to 15 digits are accepted; without one, exactly 9.
std::optional<std::string> cs_telephone_reading(std::string_view token, std::size_t digit_count)
{
    const bool plus = token.starts_with('+');
    if (plus ? digit_count < 7 || digit_count > 15 : digit_count != 9)
        return std::nullopt;
    std::string words = plus ? "plus" : "";
    bool seen_digit = false;
    for (const char c : token.substr(plus ? 1 : 0)) {
        if (is_ascii_digit(c)) {
            append_word(words, cs_unit_words()[static_cast<unsigned>(c - '0')]);
            seen_digit = true;
        } else if (c == ' ' || c == '-' || c == '.' || (plus && (c == '(' || c == ')'))) {
            // Without a plus, a separator before the first digit means that the token does not
            // start with the number. Brackets are accepted only after a plus.
            if (!plus && !seen_digit)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // A full stop, dash or space after the last digit belongs to the
    // sentence, not to the number: read with it, a number that ends a
    // sentence would lose the sentence's full stop.
    if (!is_ascii_digit(token.back()) && !(plus && token.back() == ')'))
        return std::nullopt;
    return words;
}

} // namespace tavro::normaliser::cs
