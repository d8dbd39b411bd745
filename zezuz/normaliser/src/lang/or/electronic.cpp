/*
 * Reads web addresses, e-mail addresses, versions, dotted numbers and mixes of letters and digits
 * as Odia words, with Latin letters kept as written. or_electronic_readings compares the span with
 * a short list of powers and then offers it to a parser for each shape, collecting every result.
 * Each parser has to account for the whole span: one character it cannot read makes it return
 * nothing, never a partial reading.
 */
#include "lang/or/electronic.h"

#include "lang/or/graph_utils.h"
#include "lang/or/lexical.h"
#include "text/ascii_chars.h"
#include "text/split.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::odia {
namespace {

// The span must equal the written form exactly, so "x^4" or "2x^2" finds nothing in this table.
struct Power {
    std::string_view written;
    std::string_view words;
};
constexpr std::array<Power, 6> powers{{
    {"x^2", "ଏକ୍ସ ସ୍କୋୟାର"},
    {"x²", "ଏକ୍ସ ସ୍କୋୟାର"},
    {"y^3", "ୱାଇ କ୍ୟୁବ୍"},
    {"y³", "ୱାଇ କ୍ୟୁବ୍"},
    {"x^3", "ଏକ୍ସ କ୍ୟୁବ୍"},
    {"y^2", "ୱାଇ ସ୍କୋୟାର"},
}};

// The words bring their own space on both sides, so web_address can append them straight between
// letters: "a.b" in a path becomes "a ଡଟ୍ b".
std::optional<std::string_view> url_symbol_words(char c)
{
    switch (c) {
    case '%':
        return " ପ୍ରତିଶତ ";
    case '&':
        return " ଏବଂ ";
    case '-':
        return " ଡ୍ୟାସ୍ ";
    case '.':
        return " ଡଟ୍ ";
    case '/':
        return " ସ୍ଲାସ୍ ";
    case ':':
        return " କୋଲନ୍ ";
    case '=':
        return " ସମାନ ";
    case '?':
        return " ପ୍ରଶ୍ନ ଚିହ୍ନ ";
    case '@':
        return " ଆଟ୍ ";
    case '_':
        return " ଅଣ୍ଡରସ୍କୋର ";
    case '~':
        return " ଟିଲ୍ଡେ ";
    default:
        return std::nullopt;
    }
}

bool is_letter(char c)
{
    return is_ascii_letter(static_cast<unsigned char>(c));
}

bool all_letters(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), is_letter);
}

// The next character of a text as a digit value, or none; moves i past it.
std::optional<int> digit_at(std::string_view text, std::size_t& i)
{
    std::size_t length = 0;
    const char32_t c = decode_at(text, i, length);
    if (!or_is_digit(c))
        return std::nullopt;
    // The position moves only when a digit was found, so a caller can go on to test the same
    // character as something else. It moves by the decoded length because an Odia digit takes
    // three bytes in UTF-8.
    i += length;
    return or_digit_of(c);
}

std::optional<std::string> web_address(std::string_view span)
{
    std::string_view scheme;
    if (span.starts_with("http://"))
        scheme = "http";
    else if (span.starts_with("https://"))
        scheme = "https";
    else
        return std::nullopt;
    // The 3 skips "://". In the cuts that follow, a slash or colon that is not found is npos, and
    // substr then takes everything to the end.
    const std::string_view after = span.substr(scheme.size() + 3);
    const std::size_t slash = after.find('/');
    const std::string_view host = after.substr(0, slash);
    const std::size_t colon = host.find(':');
    const std::string_view name = host.substr(0, colon);
    std::string out = std::string(scheme) + " କୋଲନ୍ ସ୍ଲାସ୍ ସ୍ଲାସ୍ ";
    // A host of letters only, such as "localhost", is kept as written. Any other host has to be
    // readable as a domain.
    if (all_letters(name)) {
        out += name;
    } else if (const auto words = or_domain_words(name)) {
        out += *words;
    } else {
        return std::nullopt;
    }
    if (colon != std::string_view::npos) {
        const auto port = or_digit_words(host.substr(colon + 1));
        if (!port)
            return std::nullopt;
        out += " କୋଲନ୍ ";
        out += *port;
    }
    if (slash == std::string_view::npos)
        return out;
    const std::string_view path = after.substr(slash + 1);
    if (path.empty())
        return std::nullopt;
    out += " ସ୍ଲାସ୍ ";
    // Only the letter and symbol branches move i themselves; digit_at has already moved it past a
    // digit. Digits are spoken one by one, and a character outside the three groups, such as "#",
    // ends the whole reading.
    for (std::size_t i = 0; i < path.size();) {
        if (is_letter(path[i])) {
            out += path[i++];
        } else if (const auto digit = digit_at(path, i)) {
            out += ' ';
            out += or_table_word(static_cast<unsigned>(*digit));
            out += ' ';
        } else if (const auto symbol = url_symbol_words(path[i])) {
            out += *symbol;
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// A piece of an e-mail's user part.
std::optional<std::string> user_piece(std::string_view piece)
{
    // A piece that starts with a letter may mix letters and digits, so "ab12" keeps "ab" and
    // speaks 1 and 2 separately. Any other piece is left to or_digit_words as a whole.
    if (!piece.empty() && is_letter(piece[0])) {
        std::string out;
        for (std::size_t i = 0; i < piece.size();) {
            if (is_letter(piece[i])) {
                out += piece[i++];
            } else if (const auto digit = digit_at(piece, i)) {
                out += ' ';
                out += or_table_word(static_cast<unsigned>(*digit));
            } else {
                return std::nullopt;
            }
        }
        return out;
    }
    return or_digit_words(piece);
}

std::optional<std::string> email(std::string_view span)
{
    // The first "@" divides user and domain; a second one would fall into the domain part. Dots in
    // the user part are spoken between its pieces.
    const std::size_t at = span.find('@');
    if (at == std::string_view::npos)
        return std::nullopt;
    const auto domain = or_domain_words(span.substr(at + 1));
    if (!domain)
        return std::nullopt;
    std::string out;
    for (const std::string_view piece : split_all(span.substr(0, at), '.')) {
        const auto words = user_piece(piece);
        if (!words)
            return std::nullopt;
        if (!out.empty())
            out += " ଡଟ୍ ";
        out += *words;
    }
    return out + " ଆଟ୍ " + *domain;
}

std::optional<std::string> version(std::string_view span)
{
    if (!span.starts_with('v') && !span.starts_with('V'))
        return std::nullopt;
    const std::string_view rest = span.substr(1);
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const auto major = or_grouped_number_words(rest.substr(0, dot));
    const auto minor = or_grouped_number_words(rest.substr(dot + 1));
    if (!major || !minor)
        return std::nullopt;
    // The letter keeps the case it was written in. Only the first dot is spoken here; whatever
    // follows it has to be readable as one number.
    return std::string(1, span[0]) + " " + *major + " ଡଟ୍ " + *minor;
}

std::optional<std::string> dotted_numbers(std::string_view span)
{
    const std::vector<std::string_view> parts = split_all(span, '.');
    // Two parts, as in "1.5", are not enough; "1.2.3" is the shortest form read here.
    if (parts.size() <= 2)
        return std::nullopt;
    std::string out;
    for (const std::string_view part : parts) {
        const auto words = or_grouped_number_words(part);
        if (!words)
            return std::nullopt;
        if (!out.empty())
            out += " ଡଟ୍ ";
        out += *words;
    }
    return out;
}

std::optional<std::string> letter_digit_letter(std::string_view span)
{
    const std::vector<std::string_view> parts = split_all(span, '-');
    if (parts.size() != 3 || !all_letters(parts[0]) || !all_letters(parts[2]))
        return std::nullopt;
    const auto digits = or_digit_words(parts[1]);
    if (!digits)
        return std::nullopt;
    return std::string(parts[0]) + " " + *digits + " " + std::string(parts[2]);
}

// Letters, digits, maybe letters; or digits, then letters.
std::optional<std::string> letters_and_digits(std::string_view span)
{
    // Three greedy runs: letters, digits, letters. "AB12C" gives 2 letters, the digits 1 and 2,
    // and a trailing "C". Anything left over, as in "A1B2", or a span without digits is refused.
    std::size_t letters = 0;
    while (letters < span.size() && is_letter(span[letters]))
        ++letters;
    std::size_t i = letters;
    std::vector<int> digits;
    while (i < span.size())
        if (const auto digit = digit_at(span, i))
            digits.push_back(*digit);
        else
            break;
    // A byte position, not a number of digits: two Odia digits fill six bytes.
    const std::size_t digits_end = i;
    while (i < span.size() && is_letter(span[i]))
        ++i;
    if (i != span.size() || digits.empty())
        return std::nullopt;
    const std::string_view trailing = span.substr(digits_end);
    if (letters > 0) {
        std::string out(span.substr(0, letters));
        for (const int d : digits) {
            out += ' ';
            out += or_table_word(static_cast<unsigned>(d));
        }
        if (!trailing.empty()) {
            out += ' ';
            out += trailing;
        }
        return out;
    }
    if (trailing.empty())
        return std::nullopt;
    // Reached only for digits followed by letters, as in "12AB". The result is used without a
    // test, which relies on or_digit_words accepting any run of digits that digit_at has read.
    return *or_digit_words(span.substr(0, digits_end)) + " " + std::string(trailing);
}

} // namespace

OrReadings or_electronic_readings(std::string_view span)
{
    OrReadings readings;
    for (const Power& power : powers)
        if (span == power.written)
            readings.emplace_back(power.words);
    // All the parsers run before the loop starts, and their order here is the order of the
    // readings, after any power. Equal texts from two parsers are both kept.
    for (const auto& reading : {or_domain_words(span), web_address(span), email(span), version(span),
                                dotted_numbers(span), letter_digit_letter(span), letters_and_digits(span)})
        if (reading)
            readings.push_back(*reading);
    return readings;
}

} // namespace tavro::normaliser::odia
