/*
 * Reads network addresses aloud in Greek. el_recognize_electronic tries the span as an IPv4
 * address, then by its scheme, then by an "@", and last as a bare domain; a span with a known
 * scheme or an "@" does not fall through to a later test. The shape is checked first, and spelt
 * then turns the text into speech one character at a time. That speech is built inside accepted,
 * once the checks have passed.
 */
#include "lang/el/electronic.h"

#include "lang/el/number.h"
#include "lang/el/numeric.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <array>
#include <vector>

namespace tavro::normaliser::el {
namespace {

struct Symbol {
    char written;
    std::string_view spoken; // with its surrounding spaces
};
// Any delimiter that el_recognize_electronic allows in segments needs an entry here, since spelt
// copies a character without one as it stands.
constexpr std::array<Symbol, 9> symbols{{
    {'&', " και "},
    {'-', " παύλα "},
    {'.', " τελεία "},
    {'/', " κάθετος "},
    {':', " άνω κάτω τελεία "},
    {'=', " ίσον "},
    {'?', " ερωτηματικό "},
    {'@', " παπάκι "},
    {'_', " κάτω παύλα "},
}};

struct Scheme {
    std::string_view written;
    std::string_view spoken;
};
// The colon of the scheme is left unspoken and its two slashes are already in these words, so
// spelt must be given the text after the scheme, not the whole span.
constexpr std::array<Scheme, 2> schemes{{
    {"https://", "https κάθετος κάθετος "},
    {"http://", "http κάθετος κάθετος "},
}};

constexpr std::array<std::string_view, 9> bare_domains{"ai", "io", "gr", "dev", "com", "org", "net", "edu", "gov"};

bool is_segment_char(char c) { return is_ascii_letter(c) || (c >= '0' && c <= '9'); }

// Non-empty segments of ASCII letters and digits apart by single
// delimiters from the given set; no delimiter at either end.
bool segments(std::string_view text, std::string_view delimiters)
{
    // Starting as if a delimiter had just passed refuses one at the front and makes empty text
    // fail at the return. "a..b" fails at its second dot, and "a." at the return.
    bool after_delimiter = true;
    for (const char c : text) {
        if (is_segment_char(c)) {
            after_delimiter = false;
        } else if (delimiters.find(c) != std::string_view::npos && !after_delimiter) {
            after_delimiter = true;
        } else {
            return false;
        }
    }
    return !after_delimiter;
}

std::string spelt(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // A single ASCII digit is taken to have words, so the result is used without a test.
            // The space keeps neighbouring digits apart.
            out += *el_digit_words(std::string_view(&c, 1));
            out += ' ';
            continue;
        }
        bool symbol = false;
        for (const Symbol& s : symbols)
            if (s.written == c) {
                out += s.spoken;
                symbol = true;
            }
        if (!symbol)
            out += c;
    }
    return out;
}

Words ipv4(std::string_view span)
{
    const std::vector<std::string_view> parts = split_all(span, '.');
    if (parts.size() != 4)
        return std::nullopt;
    // The parts are checked before any speech is built, so the code below can rely on one to three
    // ASCII digits in each.
    for (const std::string_view part : parts)
        if (part.empty() || part.size() > 3 || !all_ascii_digits(part))
            return std::nullopt;
    return accepted([&] {
        std::string out;
        for (const std::string_view part : parts) {
            // Nothing goes before the first part, so the four parts get three spoken dots.
            if (!out.empty())
                out += " τελεία ";
            out += *el_digit_words(part);
        }
        return out;
    });
}

} // namespace

Words el_recognize_electronic(std::string_view span)
{
    if (Words words = ipv4(span))
        return words;
    for (const Scheme& scheme : schemes) {
        if (!span.starts_with(scheme.written))
            continue;
        const std::string_view rest = span.substr(scheme.written.size());
        if (rest.empty() || !segments(rest, "&-./:=?_"))
            return std::nullopt;
        return accepted([&] { return std::string(scheme.spoken) + spelt(rest); });
    }
    if (const std::size_t at = span.find('@'); at != std::string_view::npos) {
        const std::string_view domain = span.substr(at + 1);
        const std::size_t dot = domain.find('.');
        if (!segments(span.substr(0, at), "-._") || dot == std::string_view::npos ||
            !is_ascii_word(domain.substr(0, dot)) || !is_ascii_word(domain.substr(dot + 1)))
            return std::nullopt;
        return accepted([&] { return spelt(span); });
    }
    const std::size_t dot = span.find('.');
    if (dot == std::string_view::npos || !is_ascii_word(span.substr(0, dot)))
        return std::nullopt;
    const std::string_view domain = span.substr(dot + 1);
    for (const std::string_view known : bare_domains)
        if (domain == known)
            return accepted([&] { return spelt(span); });
    return std::nullopt;
}

} // namespace tavro::normaliser::el
