// IPv4 addresses, web addresses with a scheme or "www.", bare domains and
// e-mail addresses, read character by character where they are not words.

#include "lang/tr/classes.h"
#include "lang/tr/number_words.h"
#include "lang/tr/tables.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::tr {
namespace {

// A dot is no label character, so the scan in domain_readings stops at the first one. Bytes of
// letters beyond ASCII fail too.
bool is_label_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// The spoken word carries its own spaces on both sides, because spoken_path joins what it writes
// without a separator.
struct CharWord {
    char written;
    std::string_view spoken;
};
constexpr std::array<CharWord, 7> path_words{{{'&', " ve "}, {'-', " tire "}, {'.', " nokta "}, {'/', " bölü "},
                                              {'=', " eşittir "}, {'?', " soru işareti "}, {'_', " alt çizgi "}}};
// There is no "&", "/", "=" or "?" here, so a local part that holds one of them gets no reading at
// all.
constexpr std::array<CharWord, 4> local_part_words{{{'.', " nokta "}, {'-', " tire "}, {'+', " artı "}, {'_', " alt çizgi "}}};

// The word of a character among the given ones, a digit's word, or nothing
// for a letter, which stands for itself; none for any other character.
template <std::size_t N>
std::optional<std::string_view> char_word(char c, const std::array<CharWord, N>& words)
{
    for (const CharWord& w : words)
        if (w.written == c)
            return w.spoken;
    if (is_ascii_letter(c))
        return std::string_view();
    if (c >= '0' && c <= '9')
        return tr_digit_word(static_cast<unsigned>(c - '0'));
    return std::nullopt;
}

std::optional<std::string_view> path_word(char c)
{
    return char_word(c, path_words);
}

std::optional<std::string_view> local_part_word(char c)
{
    return char_word(c, local_part_words);
}

// The path must have passed is_path, since the word is dereferenced unchecked. Letters are copied
// as they are and marks become words: "a/b" gives "a bölü b".
void spoken_path(std::string_view path, std::string& out)
{
    for (const char c : path) {
        const std::string_view word = *path_word(c);
        if (word.empty())
            out += c;
        else
            out += word;
    }
}

// An empty path passes, so a domain with a bare "/" after it is read too, ending in "bölü".
bool is_path(std::string_view path)
{
    for (const char c : path)
        if (!path_word(c))
            return false;
    return true;
}

// After a domain: nothing, a port, a path.
void after_domain(std::string_view rest, bool allow_port, const std::string& base, Readings& out)
{
    if (rest.empty()) {
        out.add([&] { return base; });
        return;
    }
    if (rest[0] == ':' && allow_port) {
        // Counting starts behind the colon: for ":8080/x" digits ends at 5, the port is "8080" and
        // the tail "/x".
        std::size_t digits = 1;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
            ++digits;
        const std::string_view port = rest.substr(1, digits - 1);
        // The cardinal check refuses a leading zero such as "080", and it is what allows the
        // dereference of the port's words below.
        if (port.empty() || port.size() > 5 || !tr_is_cardinal(port))
            return;
        const std::string_view tail = rest.substr(digits);
        if (tail.empty())
            out.add([&] { return base + " iki nokta " + *tr_cardinal_words(port); });
        else if (tail[0] == '/' && is_path(tail.substr(1)))
            out.add([&] {
                std::string text = base + " iki nokta " + *tr_cardinal_words(port) + " bölü ";
                spoken_path(tail.substr(1), text);
                return text;
            });
        // A rest that starts with a colon ends here even when nothing was added, so a malformed
        // port leaves the domain without a reading.
        return;
    }
    if (rest[0] == '/' && is_path(rest.substr(1)))
        out.add([&] {
            std::string text = base + " bölü ";
            spoken_path(rest.substr(1), text);
            return text;
        });
}

// Tries every leading run of label characters as the label and looks for a table row right after
// it. Splits that leave something other than a port or a path are dropped by after_domain, so
// trying them all adds no false reading of the rest.
void domain_readings(std::string_view text, bool allow_port, Readings& out)
{
    for (std::size_t p = 1; p <= text.size() && is_label_char(text[p - 1]); ++p) {
        const std::string_view label = text.substr(0, p), rest = text.substr(p);
        // Where a port is allowed, the label alone may be the host: "localhost:8080" splits at p =
        // 9 and leaves ":8080". Without this a host with no listed ending would have no reading.
        if (allow_port)
            after_domain(rest, true, out.with_text() ? std::string(label) : std::string(), out);
        // The table is indexed by the first byte of rest, so rest must not be empty here.
        if (rest.empty())
            continue;
        for (const WordRow& row : tr_domains_by_first_byte()[static_cast<unsigned char>(rest[0])])
            if (rest.starts_with(row.written))
                after_domain(rest.substr(row.written.size()), allow_port,
                             out.with_text() ? std::string(label) + row.spoken : std::string(), out);
    }
}

// Needs exactly four parts of one to three characters. "1.2.3" fails at its last part with a count
// of 3, a fifth part fails as soon as it is counted, and "01" fails as a cardinal.
bool is_ipv4(std::string_view text)
{
    std::size_t parts = 0;
    for (std::size_t from = 0;;) {
        const std::size_t dot = text.find('.', from);
        const std::string_view part = text.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from);
        if (++parts > 4 || part.empty() || part.size() > 3 || !tr_is_cardinal(part))
            return false;
        if (dot == std::string_view::npos)
            return parts == 4;
        from = dot + 1;
    }
}

} // namespace

// The kinds are tried one after another and do not exclude each other, so one text may collect
// readings from several of them.
void tr_electronic_readings(std::string_view text, Readings& out)
{
    if (is_ipv4(text))
        out.add([&] {
            std::string spoken;
            for (std::size_t from = 0;;) {
                const std::size_t dot = text.find('.', from);
                // For the last part dot is npos, and npos - from is still larger than what is
                // left, so substr takes the rest of the text. The dereference relies on is_ipv4
                // having accepted every part.
                spoken += *tr_cardinal_words(text.substr(from, dot - from));
                if (dot == std::string_view::npos)
                    return spoken;
                spoken += " nokta ";
                from = dot + 1;
            }
        });
    for (const WordRow& scheme : tr_scheme_rows()) {
        if (!text.starts_with(scheme.written))
            continue;
        // The domain is read into a separate part first, so that the scheme's words go before
        // these readings and not before those already in out.
        Readings domains = out.part();
        domain_readings(text.substr(scheme.written.size()), true, domains);
        out.each(domains, [&](const std::string& d) { return scheme.spoken + d; });
    }
    // Without a scheme neither a port nor a lone label counts, so an ordinary word is not taken
    // for a domain. A path is still allowed.
    domain_readings(text, false, out);
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos || at == 0)
        return;
    const std::string_view local = text.substr(0, at);
    // Checking every character first makes the dereference in the final step valid.
    for (const char c : local)
        if (!local_part_word(c))
            return;
    Readings domains = out.part();
    domain_readings(text.substr(at + 1), false, domains);
    // A domain after "@" holds no path.
    const std::string_view host = text.substr(at + 1);
    if (host.find('/') != std::string_view::npos)
        return;
    // Each character of the local part becomes an item of its own, unlike in a path, where letters
    // run together: "ab1" before the "@" gives "a b bir et" and then the domain.
    out.each(domains, [&](const std::string& d) {
        std::string items;
        for (const char c : local) {
            if (!items.empty())
                items += ' ';
            const std::string_view word = *local_part_word(c);
            if (word.empty())
                items += c;
            else
                items += word;
        }
        return items + " et " + d;
    });
}

} // namespace tavro::normaliser::tr
