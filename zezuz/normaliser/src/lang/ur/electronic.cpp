/*
 * Tests a whole token against a series of written forms and reports a reading for each one it
 * fits, so one token can yield several. The tests don't exclude one another; the weights tell
 * their readings apart. The token comes in twice, as characters for the per-character tests and as
 * UTF-8 for prefixes and field values, and both must hold the same text. A form fits only if the
 * token matches from its first character to its last.
 */
#include "lang/ur/electronic.h"

#include "lang/common/address_symbols.h"
#include "lang/common/field_text.h"
#include "lang/common/number_signs.h"
#include "lang/ur/chars.h"
#include "lang/ur/kinds.h"
#include "tables/shared_rows.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ur {
namespace {

// Addresses with a user name, paths and IPv4 addresses share path_weight; domain and file names
// share name_weight. A web prefix adds its own offset to first_prefix_weight.
constexpr std::int64_t first_prefix_weight = 3'100'000;
constexpr std::int64_t path_weight = 2'100'000;
constexpr std::int64_t name_weight = 2'200'000;
constexpr std::int64_t formula_weight = 2'300'000;

// kind is a bit mask, and sharing one bit with the symbol's kinds is enough.
bool allowed(char32_t c, std::uint8_t kind)
{
    return (address_symbol_kinds(c) & kind) != 0;
}

// Used for web addresses and paths, which may thus hold "₂"; user names, domains and file names
// test for ASCII alone.
bool is_alnum(char32_t c)
{
    return is_ascii_alnum(c) || is_subscript_digit(c);
}

// True for an empty text, so callers that need content test the length themselves.
template <class Test>
bool all_of(std::u32string_view text, Test test)
{
    return std::all_of(text.begin(), text.end(), test);
}

// Every label non-empty, of ASCII letters, digits and "-".
bool good_domain_labels(std::u32string_view name)
{
    // Runs once per label. For "a..b" the second label is empty and the name fails; an empty name
    // fails in the same way, which rejects ".com".
    for (std::size_t from = 0;;) {
        const std::size_t dot = name.find(U'.', from);
        // Without a further dot the count is npos, which takes the rest of the name as the last
        // label.
        const std::u32string_view label = name.substr(from, dot == std::u32string_view::npos ? dot : dot - from);
        if (label.empty() || !all_of(label, [](char32_t c) { return is_ascii_alnum(c) || c == U'-'; }))
            return false;
        if (dot == std::u32string_view::npos)
            return true;
        from = dot + 1;
    }
}

bool is_domain_ending(std::string_view ending)
{
    return is_top_level_domain(ending) || ending == "pk";
}

std::string utf8(std::u32string_view text)
{
    return to_utf8(std::span<const char32_t>(text.data(), text.size()));
}

// Walks the UTF-8 bytes and marks in flags which offsets a valid split into symbols, digits and
// chemical symbols can reach. In "H₂O", H marks offset 1, the three-byte "₂" marks 4 and O marks
// 5, the end, so the word passes. "H2O" has no subscript digit and is turned down at once.
bool is_formula(std::u32string_view word)
{
    if (!std::any_of(word.begin(), word.end(), is_subscript_digit))
        return false;
    if (word.find(U'(') == std::u32string_view::npos && word.back() == U')')
        return false;
    const std::string bytes = utf8(word);
    std::vector<std::uint8_t> flags(bytes.size() + 1, 0); // 1: symbols only, 2: a formula part read
    flags[0] = 1;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(bytes, i, length);
        const std::size_t j = i + length;
        // An offset no split has reached is skipped, so nothing can continue from it.
        if (flags[i] != 0) {
            // A symbol passes the state on unchanged, while a digit needs a formula part before
            // it.
            if (allowed(c, address_kind::formula))
                flags[j] |= flags[i];
            else if ((flags[i] & 2) && ((c >= U'0' && c <= U'9') || is_subscript_digit(c)))
                flags[j] |= 2;
            // Tries one-letter and two-letter symbols from the same offset and keeps both
            // outcomes, since the right split shows only further on.
            for (std::size_t n = 1; n <= 2 && i + n <= bytes.size(); ++n)
                if (is_chemical_symbol(std::string_view(bytes).substr(i, n)))
                    flags[i + n] |= 2;
        }
        i = j;
    }
    // Symbols alone leave just bit 1 at the end, which is not a formula.
    return (flags[bytes.size()] & 2) != 0;
}

} // namespace

bool ur_is_electronic_symbol(char32_t c)
{
    return address_symbol_kinds(c) != 0;
}

void ur_electronic_tagger(std::string_view text, std::size_t end, ReadingSink& sink)
{
    const std::vector<char32_t> points = to_code_points(text);
    ur_electronic_tagger(std::u32string_view(points.data(), points.size()), text, end, sink);
}

void ur_electronic_tagger(std::u32string_view word, std::string_view text, std::size_t end, ReadingSink& sink)
{
    // Also guards the word.back() call further down, which needs a non-empty token.
    if (text.empty())
        return;
    const std::int32_t rank = rank_of(UrKind::electronic);
    const auto emit = [&](std::int64_t weight, auto build) { sink.emit(end, weight, rank, build); };

    for (const UrlPrefix& prefix : url_prefixes()) {
        // A prefix with nothing after it is no address.
        if (!text.starts_with(prefix.written) || text.size() == prefix.written.size())
            continue;
        const std::string_view rest = text.substr(prefix.written.size());
        // word is indexed by character and text by byte, so the prefix length is counted in code
        // points here.
        if (all_of(std::u32string_view(word).substr(to_code_points(prefix.written).size()),
                   [](char32_t c) { return is_alnum(c) || allowed(c, address_kind::url); }))
            emit(first_prefix_weight + prefix.weight_over_first,
                 [&] { return field_text("protocol", prefix.protocol_key) + " " + field_text("domain", rest); });
    }

    // Splits at the first "@". A second one falls into the domain, whose character test rejects
    // it.
    if (const std::size_t at = word.find(U'@'); at != std::u32string_view::npos) {
        const std::u32string_view user = word.substr(0, at);
        const std::u32string_view domain = word.substr(at + 1);
        if (!user.empty() && !domain.empty() &&
            all_of(user, [](char32_t c) { return is_ascii_alnum(c) || allowed(c, address_kind::email); }) &&
            all_of(domain, [](char32_t c) { return is_ascii_alnum(c) || c == U'-' || c == U'.'; }))
            emit(path_weight, [&] { return field_text("username", utf8(user)) + " " + field_text("domain", utf8(domain)); });
    }

    const auto path = [&] { return field_text("path", text); };
    // The first three bytes are ASCII here, so three bytes are also three characters and substr(3)
    // skips the same part. A bare "C:\" is too short.
    if (text.size() >= 4 && ((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z')) &&
        text[1] == ':' && text[2] == '\\' &&
        all_of(word.substr(3), [](char32_t c) { return is_alnum(c) || c == U' ' || allowed(c, address_kind::windows_path); }))
        emit(path_weight, path);
    if (word.size() > 1 && word[0] == U'/' &&
        all_of(word.substr(1), [](char32_t c) { return is_alnum(c) || allowed(c, address_kind::unix_path); }))
        emit(path_weight, path);
    // Relative paths only, as slash > 0 leaves a leading "/" to the test above. The part after the
    // slash may be empty, so "a/" fits.
    if (const std::size_t slash = word.find(U'/'); slash != std::u32string_view::npos && slash > 0) {
        const auto unix_char = [](char32_t c) { return is_alnum(c) || allowed(c, address_kind::unix_path); };
        if (all_of(word.substr(0, slash), unix_char) && all_of(word.substr(slash + 1), unix_char))
            emit(path_weight, path);
    }
    // With a leading backslash, "/" is ruled out while further backslashes and spaces are
    // accepted.
    if (word.size() > 1 && word[0] == U'\\' && all_of(word.substr(1), [](char32_t c) {
            return is_alnum(c) || (allowed(c, address_kind::unix_path) && c != U'/') || c == U'\\' || c == U' ';
        }))
        emit(path_weight, path);

    std::size_t pieces = 1;
    bool ipv4 = true;
    std::size_t piece = 0;
    for (const char32_t c : word) {
        if (c == U'.') {
            ipv4 = ipv4 && piece >= 1 && piece <= 3;
            ++pieces;
            piece = 0;
        } else {
            ipv4 = ipv4 && c >= U'0' && c <= U'9';
            ++piece;
        }
    }
    // No dot closes the last group, so its length is tested here instead of in the loop.
    if (ipv4 && pieces == 4 && piece >= 1 && piece <= 3)
        emit(path_weight, [&] { return field_text("domain", text); });

    // One closing "/" is ignored for the test, but the reported domain keeps it.
    const std::u32string_view tested = word.back() == U'/' ? word.substr(0, word.size() - 1) : word;
    if (const std::size_t dot = tested.rfind(U'.'); dot != std::u32string_view::npos)
        if (is_domain_ending(utf8(tested.substr(dot + 1))) && good_domain_labels(tested.substr(0, dot)))
            emit(name_weight, [&] { return field_text("domain", text); });

    // The name may not hold a dot itself, so "a.b.txt" is not read as a file name.
    if (const std::size_t dot = word.rfind(U'.'); dot != std::u32string_view::npos) {
        const std::u32string_view name = word.substr(0, dot);
        if (!name.empty() &&
            all_of(name, [](char32_t c) { return is_ascii_alnum(c) || c == U'_' || c == U'-'; }) &&
            is_file_extension(utf8(word.substr(dot + 1))))
            emit(name_weight, [&] { return field_text("domain", text); });
    }

    if (is_formula(word))
        emit(formula_weight, [&] { return field_text("fragment_id", text); });
}

} // namespace tavro::normaliser::ur
