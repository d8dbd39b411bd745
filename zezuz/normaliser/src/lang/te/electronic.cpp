// Electronic addresses: web addresses with a scheme or "www.", e-mail
// addresses, file paths, IPv4 addresses, domain names, file names and
// chemical formulas with subscript digits. Every reading that fits the whole
// span is offered with the weight of its kind.

#include "built_once.h"
#include "lang/common/every_code_point.h"
#include "lang/common/number_signs.h"
#include "lang/te/tables.h"
#include "lang/te/telugu.h"
#include "tables/shared_rows.h"
#include "text/ascii_chars.h"
#include "text/split.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tavro::normaliser::te {
namespace {

constexpr std::int64_t address_weight = 2100000;
constexpr std::int64_t name_weight = 2200000;
constexpr std::int64_t formula_weight = 2300000;

// The weight of a web address after the first shared prefix: 1,100,000
// plus (factor + 1) × 1,000,000.
constexpr std::int64_t first_web_prefix_weight = 3100000;

// Paths and web addresses use this test, which takes Telugu and subscript digits besides ASCII
// letters. E-mail addresses, domains and file names use the narrower is_ascii_alnum.
bool is_word_char(char32_t c)
{
    return is_ascii_letter(c) || te_is_digit(c) || is_subscript_digit(c);
}

// Each kind is one bit, so a separator shared by several kinds fits in a single byte and is tested
// with one mask.
enum SeparatorKind : std::uint8_t { kind_email = 1, kind_url = 2, kind_unix = 4, kind_windows = 8, kind_chem = 16 };

// The kinds of each separator: ASCII by code point, then the en dash. Every
// character of every span is tested against it.
struct Separators {
    std::array<std::uint8_t, 128> ascii{};
    std::uint8_t en_dash = 0;
};

// Turns the comma-separated kind names of each table row into a mask on first use. A row naming
// "email,url" becomes 1 | 2 = 3, and a name not listed here adds no bit.
const Separators& separators()
{
    static const BuiltOnce<Separators> table([] {
        Separators built;
        for (const TePair& row : te_separator_kinds()) {
            std::uint8_t kinds_of = 0;
            std::string_view kinds = row.spoken;
            while (!kinds.empty()) {
                const std::size_t comma = kinds.find(',');
                const std::string_view kind = kinds.substr(0, comma);
                kinds_of |= kind == "email"     ? kind_email
                                   : kind == "url"     ? kind_url
                                   : kind == "unix"    ? kind_unix
                                   : kind == "windows" ? kind_windows
                                   : kind == "chem"    ? kind_chem
                                                       : 0;
                // Without a further comma the list becomes empty, which ends the loop; otherwise
                // it moves on past the comma.
                kinds = comma == std::string_view::npos ? std::string_view() : kinds.substr(comma + 1);
            }
            const char32_t c = first_code_point(row.written);
            // The array has room for ASCII alone, so the en dash needs its own field and a row for
            // another non-ASCII character is dropped.
            if (c < 128)
                built.ascii[c] = kinds_of;
            else if (c == U'\u2013')
                built.en_dash = kinds_of;
        }
        return built;
    });
    return table.get();
}

bool separator_allowed(char32_t c, SeparatorKind kind)
{
    const Separators& table = separators();
    // A character outside ASCII other than the en dash has no kinds and is refused for each of
    // them.
    const std::uint8_t kinds = c < 128 ? table.ascii[c] : c == U'\u2013' ? table.en_dash : 0;
    return (kinds & kind) != 0;
}

// Checks a relative path cut at its first slash. The part before it must hold something, while
// later slashes in the rest pass if the table lists the slash as a unix separator.
bool unix_pair_ok(std::string_view first, std::string_view rest)
{
    const auto allowed = [](char32_t c) { return is_word_char(c) || separator_allowed(c, kind_unix); };
    return !first.empty() && first.find('/') == std::string_view::npos && every_code_point(first, allowed) &&
           every_code_point(rest, allowed);
}

bool is_path(std::string_view text)
{
    // A drive path needs at least one character after the "C:\" part, hence more than three bytes.
    // The cast keeps a byte above 0x7F from becoming a negative char and then a huge code point.
    if (text.size() > 3 && is_ascii_letter(static_cast<unsigned char>(text[0])) && text[1] == ':' &&
        text[2] == '\\' && every_code_point(text.substr(3), [](char32_t c) {
            return is_word_char(c) || c == U' ' || separator_allowed(c, kind_windows);
        }))
        return true;
    if (text.size() >= 2 && text[0] == '\\' && every_code_point(text.substr(1), [](char32_t c) {
            // The slash is excluded even where the table allows it for unix paths, so a path that
            // opens with a backslash cannot mix both kinds of slash here.
            return is_word_char(c) || c == U' ' || c == U'\\' || (c != U'/' && separator_allowed(c, kind_unix));
        }))
        return true;
    // A leading slash is decided here. The relative form below would refuse it anyway, as nothing
    // stands before its first slash.
    if (text.starts_with('/'))
        return text.size() > 1 &&
               every_code_point(text.substr(1), [](char32_t c) { return is_word_char(c) || separator_allowed(c, kind_unix); });
    const std::size_t slash = text.find('/');
    return slash != std::string_view::npos && unix_pair_ok(text.substr(0, slash), text.substr(slash + 1));
}

bool is_email(std::string_view text)
{
    // The cut is at the first "@", and the domain side admits just ASCII letters, digits, hyphens
    // and dots, so a second "@" fails unless the first part is already refused.
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == text.size())
        return false;
    return every_code_point(text.substr(0, at),
                     [](char32_t c) { return is_ascii_alnum(c) || separator_allowed(c, kind_email); }) &&
           every_code_point(text.substr(at + 1), [](char32_t c) { return is_ascii_alnum(c) || c == U'-' || c == U'.'; });
}

bool is_ipv4(std::string_view text)
{
    const std::vector<std::string_view> parts = split_all(text, '.', 4);
    return parts.size() == 4 && std::all_of(parts.begin(), parts.end(), [](std::string_view part) {
               // The size is in bytes, which equals the number of digits because only ASCII digits
               // pass.
               return part.size() <= 3 && is_ascii_digits(part);
           });
}

bool is_label(std::string_view label)
{
    return !label.empty() && every_code_point(label, [](char32_t c) { return is_ascii_alnum(c) || c == U'-'; });
}

bool is_domain(std::string_view text)
{
    // A trailing slash is dropped for the test only; the tagger still emits the span as it was
    // written.
    const std::string_view name = te_drop_trailing(text, '/');
    const std::size_t stop = name.rfind('.');
    if (stop == std::string_view::npos || !is_top_level_domain(name.substr(stop + 1)))
        return false;
    std::string_view labels = name.substr(0, stop);
    while (true) {
        const std::size_t dot = labels.find('.');
        // With no dot left, substr takes the whole remainder, so the last label is checked before
        // the loop returns. A leading dot or two dots in a row leave an empty label and fail.
        if (!is_label(labels.substr(0, dot)))
            return false;
        if (dot == std::string_view::npos)
            return true;
        labels.remove_prefix(dot + 1);
    }
}

bool is_file_name(std::string_view text)
{
    // The extension starts after the last dot and the base may not hold a dot, so "a.tar.gz" is
    // not a file name here.
    const std::size_t stop = text.rfind('.');
    if (stop == std::string_view::npos || stop == 0 || !is_file_extension(text.substr(stop + 1)))
        return false;
    return every_code_point(text.substr(0, stop), [](char32_t c) { return is_ascii_alnum(c) || c == U'_' || c == U'-'; });
}

// Marks every byte position a chemical symbol at pos reaches.
void mark_symbols(std::string_view text, std::size_t pos, std::vector<bool>& reachable)
{
    // All matching symbols are marked, not just the longest: if both "C" and "Cl" are listed, "Cl"
    // reaches positions 1 and 2, and the scan follows both. A match lies inside the text, so the
    // index never passes text.size().
    for (const std::string& symbol : chemical_symbols())
        if (text.substr(pos).starts_with(symbol))
            reachable[pos + symbol.size()] = true;
}

// Decides whether the text splits into symbols, digits and chemical separators by marking the byte
// positions that can be reached. For "H₂O", H reaches 1, the three-byte subscript reaches 4 and O
// reaches 5, the full size, so it is a formula.
bool is_formula(std::string_view text)
{
    // U+2080..U+2089 are E2 82 80..89 in UTF-8.
    bool subscript = false;
    // At least one subscript digit is required, which keeps ordinary words made of symbol letters
    // out. Other characters that share the first two bytes do not count, and the search goes on
    // after them.
    for (std::size_t at = text.find("\xE2\x82"); at != std::string_view::npos && !subscript;
         at = text.find("\xE2\x82", at + 1))
        subscript = at + 2 < text.size() && static_cast<unsigned char>(text[at + 2]) >= 0x80 &&
                    static_cast<unsigned char>(text[at + 2]) <= 0x89;
    if (!subscript)
        return false;
    if (text.find('(') == std::string_view::npos && text.ends_with(')'))
        return false;
    // One slot more than the bytes, since the end of the text is a position too.
    std::vector<bool> reachable(text.size() + 1, false);
    std::size_t p = 0;
    mark_symbols(text, p, reachable);
    // Lets separators such as an opening bracket, if listed, stand before the first symbol. The
    // positions passed are not marked themselves, so a text must contain a symbol and cannot start
    // with a digit.
    while (p < text.size()) {
        std::size_t length = 0;
        const char32_t c = decode_at(text, p, length);
        if (!separator_allowed(c, kind_chem))
            break;
        p += length;
        mark_symbols(text, p, reachable);
    }
    // Each step marks positions further right only, so one pass from left to right is enough.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!reachable[at] || is_continuation_byte(text[at]))
            continue;
        std::size_t length = 0;
        const char32_t c = decode_at(text, at, length);
        if ((c >= U'0' && c <= U'9') || is_subscript_digit(c) || separator_allowed(c, kind_chem))
            reachable[at + length] = true;
        mark_symbols(text, at, reachable);
    }
    return reachable[text.size()];
}

} // namespace

// The kinds are not exclusive: each test runs, and a span that fits several is emitted once for
// each.
void te_electronic_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink)
{
    for (const UrlPrefix& prefix : url_prefixes()) {
        // A prefix with nothing after it is not an address.
        if (!span.starts_with(prefix.written) || span.size() == prefix.written.size())
            continue;
        const std::string_view rest = span.substr(prefix.written.size());
        if (!every_code_point(rest, [](char32_t c) { return is_word_char(c) || separator_allowed(c, kind_url); }))
            continue;
        // The callback captures rest and prefix by reference, so the sink has to run it before
        // emit returns. The other callbacks here hold their locals in the same way.
        sink.emit(end, first_web_prefix_weight + prefix.weight_over_first, class_electronic, [&] {
            return te_token("electronic", false, {{"protocol", prefix.protocol_key}, {"domain", rest}});
        });
    }
    if (is_email(span)) {
        const std::size_t at = span.find('@');
        sink.emit(end, address_weight, class_electronic, [&] {
            return te_token("electronic", false, {{"username", span.substr(0, at)}, {"domain", span.substr(at + 1)}});
        });
    }
    if (is_path(span))
        sink.emit(end, address_weight, class_electronic, [&] { return te_token("electronic", false, {{"path", span}}); });
    if (is_ipv4(span))
        sink.emit(end, address_weight, class_electronic, [&] { return te_token("electronic", false, {{"domain", span}}); });
    if (is_domain(span))
        sink.emit(end, name_weight, class_electronic, [&] { return te_token("electronic", false, {{"domain", span}}); });
    // File names share the field and weight of domain names, so a span that passes both tests
    // yields the same token twice.
    if (is_file_name(span))
        sink.emit(end, name_weight, class_electronic, [&] { return te_token("electronic", false, {{"domain", span}}); });
    if (is_formula(span))
        sink.emit(end, formula_weight, class_electronic, [&] { return te_token("electronic", false, {{"fragment_id", span}}); });
}

} // namespace tavro::normaliser::te
