/*
 * Recognises web addresses, mail addresses and "@" handles that fill a whole word, and writes them
 * as electronic token text. One matcher, fields, does the work for both the tagger and
 * pt_address_of, so a change to its accepted forms or to the start of its text affects both. It
 * tries domains with a protocol, then a bare domain, then a name and domain around "@", then a
 * leading "@".
 */
#include "built_once.h"
#include "lang/common/bare_domain.h"
#include "lang/common/span_white.h"
#include "lang/pt/tables.h"
#include "lang/pt/taggers/taggers.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::pt {
namespace {

// Protocol prefixes, longest first within each scheme.
constexpr std::u32string_view protocols[] = {U"https://www.", U"http://www.", U"https://", U"http://", U"www.", U""};

std::vector<char32_t> build_symbols()
{
    std::vector<char32_t> out;
    for (const TsvRow& row : pt_electronic_symbol_rows())
        if (!row.empty() && !row[0].empty())
            out.push_back(to_code_points(row[0]).front());
    // The sorted order is what the binary search in is_address_char depends on.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

const std::vector<char32_t>& electronic_symbols()
{
    return built_once<std::vector<char32_t>, build_symbols>();
}

bool is_address_char(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || is_ascii_digit(c) ||
           std::binary_search(electronic_symbols().begin(), electronic_symbols().end(), c);
}

// Two or more non-empty parts apart by ".", each of address characters.
bool valid_domain(Chars text)
{
    if (text.empty())
        return false;
    std::size_t parts = 1, part_length = 0;
    for (char32_t c : text) {
        // The full stop is tested before the symbol table, so it splits parts even if the table
        // lists it. "a..b" fails at the second stop, "a." at the final length test, and "a" for
        // having one part.
        if (c == '.') {
            if (part_length == 0)
                return false;
            ++parts;
            part_length = 0;
        } else if (is_address_char(c)) {
            ++part_length;
        } else {
            return false;
        }
    }
    return part_length > 0 && parts >= 2;
}

std::optional<std::string> fields(Chars w)
{
    if (w.empty())
        return std::nullopt;
    for (std::u32string_view prefix : protocols) {
        if (!pt_starts_with(w, 0, prefix) || !valid_domain(w.subspan(prefix.size())))
            continue;
        // A bare domain's labels begin and end with a letter or digit.
        if (prefix.empty() && !fits_bare_domain(w))
            continue;
        std::string out;
        if (!prefix.empty())
            out = "protocol: \"" + to_utf8(std::u32string(prefix)) + "\" ";
        return out + "domain: \"" + pt_utf8(w.subspan(prefix.size())) + "\"";
    }
    // Each "@" is tried as the split until one has a non-empty name before it and a valid domain
    // after it.
    for (std::size_t a = 0; a < w.size(); ++a) {
        if (w[a] != '@')
            continue;
        const Chars user = w.subspan(0, a);
        if (a > 0 && std::all_of(user.begin(), user.end(), is_address_char) && valid_domain(w.subspan(a + 1)))
            return "username: \"" + pt_utf8(user) + "\" domain: \"" + pt_utf8(w.subspan(a + 1)) + "\"";
    }
    // A handle is either free of full stops or shaped like a domain; the "@" itself is left out,
    // so "@abc" gives username "abc".
    if (w[0] == '@') {
        const Chars h = w.subspan(1);
        const bool plain = !h.empty() && std::all_of(h.begin(), h.end(), [](char32_t c) {
            return c != '.' && is_address_char(c);
        });
        if (plain || valid_domain(h))
            return "username: \"" + pt_utf8(h) + "\"";
    }
    return std::nullopt;
}

} // namespace

PtAddress pt_address_of(Chars word)
{
    const auto found = fields(word);
    if (!found)
        return PtAddress::none;
    // Only a bare domain's fields begin with the domain.
    return found->starts_with("domain:") ? PtAddress::bare_domain : PtAddress::other;
}

void PtElectronicTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const char32_t c = chars[pos];
    if (is_span_white(c) || !(is_address_char(c) || c == '@'))
        return;
    const std::size_t end = pt_word_end(chars, pos);
    const Chars w = chars.subspan(pos, end - pos);
    // Every form that fields accepts contains "@" or ".", so this quick test drops ordinary words
    // without losing a match.
    if (std::none_of(w.begin(), w.end(), [](char32_t x) { return x == '@' || x == '.'; }))
        return;
    const auto found = fields(w);
    if (!found)
        return;
    out.push_back({"electronic { " + *found + " preserve_order: true }", static_cast<std::uint32_t>(end), weight_, 0});
}

} // namespace tavro::normaliser::pt
