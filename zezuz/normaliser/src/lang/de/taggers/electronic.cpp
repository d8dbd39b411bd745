/*
 * Reads addresses with a protocol, bare domains, user names with a domain and @ handles, and emits
 * one reading for each place where such a span may end. tag measures the run of address characters
 * at pos, leaves early when it holds nothing like an address, then tries the forms one after
 * another. de_scan_domain_ends supplies the candidate ends for all of them. Spans must pass
 * quotable before they are emitted, and written_field relies on that when it dereferences its
 * result.
 */
#include "lang/de/taggers/taggers.h"

#include "built_once.h"
#include "lang/common/bare_domain.h"
#include "lang/de/tables.h"
#include "lang/de/taggers/cardinal.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace tavro::normaliser::de {
namespace {

// Form and length do not change the weight, so the readings made here are not ranked among
// themselves.
constexpr std::int64_t electronic_weight = 1110000;
// No domain name is longer (253 characters), nor an address's user name:
// walks stop there, so a long run of dotted text is read in linear time.
constexpr std::size_t longest_name = 256;

using SymbolSet = std::array<bool, 128>;

SymbolSet build_symbol_set()
{
    SymbolSet set{};
    for (const TsvRow& row : de_electronic_symbol_pairs()) {
        const CodePoints symbol = to_code_points(row.at(0));
        if (symbol.size() != 1)
            continue;
        // The set is indexed by code point and has 128 slots, so a larger symbol cannot be stored.
        // Entries of several characters were skipped above.
        if (symbol[0] >= 128)
            throw std::logic_error("non-ASCII electronic symbol");
        set[symbol[0]] = true;
    }
    return set;
}

bool is_symbol(char32_t c)
{
    static const BuiltOnce<SymbolSet> set(build_symbol_set);
    return c < 128 && set.get()[c];
}

bool is_ascii_alnum(char32_t c)
{
    return is_ascii_digit(c) || is_ascii_letter(c);
}

bool is_label_char(char32_t c)
{
    // The dot stays out even if the table lists it, because the domain scan counts it as the
    // border between labels.
    return is_ascii_alnum(c) || (c != '.' && is_symbol(c));
}

bool is_run_char(char32_t c)
{
    return is_ascii_alnum(c) || is_symbol(c);
}

// Where a domain from start may end; a bare one (no protocol or "@" before
// it) only where each of its labels begins and ends with a letter or digit.
std::vector<std::size_t> de_scan_domain_ends(Text text, std::size_t start, int dots_required, bool bare = false)
{
    std::vector<std::size_t> ends;
    bool label_empty = true;
    int dots = 0;
    BareDomainLabels labels;
    const std::size_t stop = std::min(text.size(), start + longest_name);
    for (std::size_t i = start; i < stop; ++i) {
        const char32_t c = text[i];
        if (bare && !labels.take(c))
            break;
        if (c == '.') {
            // A leading dot or a second dot in a row stops the scan, but ends found before it are
            // kept.
            if (label_empty)
                break;
            ++dots;
            label_empty = true;
            if (dots_required == 0)
                ends.push_back(i + 1);
        } else if (is_label_char(c)) {
            label_empty = false;
            // With one dot required, ab.de read from 0 can end at 4 or 5, but not inside ab.
            if (dots >= dots_required && (bare ? labels.at_end() : may_end_address(c)))
                ends.push_back(i + 1);
        } else {
            break;
        }
    }
    return ends;
}

std::string copy_of(Text text, std::size_t start, std::size_t end)
{
    std::string out;
    de_append_text(text, start, end, out);
    return out;
}

// One field of written text from within a span already found quotable.
std::string written_field(std::string_view key, Text text, std::size_t start, std::size_t end)
{
    return *quoted_field(key, copy_of(text, start, end));
}

} // namespace

bool DeElectronicTagger::can_start(char32_t c) const
{
    return is_ascii_alnum(c) || c == '@' || is_symbol(c);
}

void DeElectronicTagger::tag(Text text, std::size_t pos, ReadingSink& sink) const
{
    std::size_t u = pos;
    const std::size_t run_stop = std::min(text.size(), pos + longest_name);
    while (u < run_stop && is_run_char(text[u]))
        ++u;
    if (text[pos] != '@') {
        if (u == pos)
            return;
        bool dotted = false;
        for (std::size_t i = pos; i < u; ++i)
            dotted = dotted || text[i] == '.';
        // Plain words leave here before any domain scan. An address with a protocol gets past only
        // if the symbol table lists ':' and '/', since the run would otherwise stop right after
        // https.
        if (!dotted && !(u < text.size() && text[u] == '@'))
            return;
    }
    // Every field copies written text from within the span.
    const auto emit = [&](std::size_t end, auto build) {
        if (quotable(text.subspan(pos, end - pos)))
            sink.emit(end, electronic_weight, build);
    };
    for (std::u32string_view protocol : {std::u32string_view(U"https://"), std::u32string_view(U"http://")}) {
        if (!de_text_has(text, pos, protocol))
            continue;
        const std::size_t from = pos + protocol.size();
        for (std::size_t e : de_scan_domain_ends(text, from, 1))
            emit(e, [&] {
                return "electronic { " + written_field(field_key::protocol, text, pos, from) + " " +
                       written_field(field_key::domain, text, from, e) + " preserve_order: true }";
            });
        break;
    }
    for (std::size_t e : de_scan_domain_ends(text, pos, 1, true))
        emit(e, [&] { return "electronic { " + written_field(field_key::domain, text, pos, e) + " preserve_order: true }"; });
    if (u > pos && u < text.size() && text[u] == '@')
        for (std::size_t e : de_scan_domain_ends(text, u + 1, 1))
            emit(e, [&] {
                return "electronic { " + written_field(field_key::username, text, pos, u) + " " +
                       written_field(field_key::domain, text, u + 1, e) + " preserve_order: true }";
            });
    // A handle needs no dot, so @max can end at 2, 3 or 4. The @ counts in the span but is left
    // out of the field.
    if (text[pos] == '@')
        for (std::size_t e : de_scan_domain_ends(text, pos + 1, 0))
            emit(e, [&] {
                return "electronic { " + written_field(field_key::username, text, pos + 1, e) + " preserve_order: true }";
            });
}

} // namespace tavro::normaliser::de
