#include "lang/es/es_language.h"
#include "lang/common/bare_domain.h"
#include "lang/common/span_white.h"
#include "lang/es/tables.h"
#include "lang/es/taggers/reader.h"
#include "lang/es/taggers/taggers.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <tuple>

#include <algorithm>

namespace tavro::normaliser::es {
namespace {

constexpr std::int64_t electronic_weight = 1110000;

enum ElectronicRank : std::int32_t { address = 0, bare_domain = 1 };

bool label_char(char32_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    const auto& symbols = es_electronic_symbol_chars();
    return std::find(symbols.begin(), symbols.end(), c) != symbols.end();
}

struct AddressMarkRun;
struct LabelRun;

// A domain name has at most 253 characters: a run such as "1.1.1.1..." would
// otherwise offer a domain from every start to every end, a number of
// readings quadratic in its length.
constexpr std::size_t max_domain_length = 253;

// Where a domain starting at p may end: after a letter or digit of a label,
// once a dot was passed, before a boundary or at the end of the text, and at
// most max_domain_length characters after p; a bare one (no protocol or "@"
// before it) only where each of its labels begins and ends with a letter or
// digit.
std::vector<std::size_t> domain_ends(Chars chars, std::size_t p, bool bare = false)
{
    std::vector<std::size_t> out;
    std::size_t dots = 0;
    std::size_t label = 0;
    BareDomainLabels labels;
    const std::size_t end = std::min(chars.size(), p + max_domain_length);
    for (std::size_t i = p; i < end; ++i) {
        const char32_t c = chars[i];
        if (bare && !labels.take(c))
            break;
        if (c == '.') {
            if (label == 0)
                break;
            ++dots;
            label = 0;
            continue;
        }
        if (!label_char(c))
            break;
        ++label;
        // A domain ends with a letter or digit: the comma or mark after it
        // belongs to the sentence ("ruvido.com, es").
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (dots > 0 && alnum && (!bare || labels.at_end()) && (i + 1 == chars.size() || es_is_boundary(chars[i + 1])))
            out.push_back(i + 1);
    }
    return out;
}

std::string copied(Chars chars, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t i = from; i < to; ++i)
        append_utf8(out, chars[i]);
    return out;
}

void emit(ReadingSink& sink, std::size_t end, std::int32_t rank, Chars chars,
          std::initializer_list<std::tuple<std::string_view, std::size_t, std::size_t>> fields)
{
    for (const auto& [key, from, to] : fields)
        if (!quotable(chars.subspan(from, to - from)))
            return;
    sink.emit(end, electronic_weight, rank, [&] {
        std::string out = "electronic {";
        for (const auto& [key, from, to] : fields)
            out += " " + quoted_field(key, copied(chars, from, to)).value();
        return out + " preserve_order: true }";
    });
}

} // namespace

void es_scan_electronic(Chars chars, std::size_t start, ReadingSink& sink)
{
    // An address holds a full stop or "@" before any white space.
    const std::size_t g = es_run_end<AddressMarkRun>(
        chars, start, [&](std::size_t p) { return chars[p] != '.' && chars[p] != '@' && !is_span_white(chars[p]); });
    if (g == chars.size() || is_span_white(chars[g]) || start >= chars.size())
        return;
    for (const std::size_t d : domain_ends(chars, start, true))
        emit(sink, d, bare_domain, chars, {{"domain", start, d}});
    std::vector<std::size_t> domain_starts;
    if (es_spells(chars, start, U"https://")) {
        domain_starts.push_back(start + 8);
        if (es_spells(chars, start + 8, U"www."))
            domain_starts.push_back(start + 12);
    }
    if (es_spells(chars, start, U"http://")) {
        domain_starts.push_back(start + 7);
        if (es_spells(chars, start + 7, U"www."))
            domain_starts.push_back(start + 11);
    }
    if (es_spells(chars, start, U"www."))
        domain_starts.push_back(start + 4);
    for (auto p = domain_starts.rbegin(); p != domain_starts.rend(); ++p)
        for (const std::size_t d : domain_ends(chars, *p))
            emit(sink, d, address, chars, {{"protocol", start, *p}, {"domain", *p, d}});
    // A user name is the run of label characters before "@"; every start
    // inside one run ends it at the same place.
    const std::size_t u = es_run_end<LabelRun>(chars, start, [&](std::size_t p) { return label_char(chars[p]); });
    if (u < chars.size() && u > start && chars[u] == '@')
        for (const std::size_t d : domain_ends(chars, u + 1))
            emit(sink, d, address, chars, {{"username", start, u}, {"domain", u + 1, d}});
    if (chars[start] == '@') {
        std::vector<std::size_t> ends;
        for (std::size_t i = start + 1; i < chars.size() && chars[i] != '.' && label_char(chars[i]); ++i)
            ends.push_back(i + 1);
        for (const std::size_t d : domain_ends(chars, start + 1))
            ends.push_back(d);
        std::sort(ends.begin(), ends.end());
        ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
        for (const std::size_t e : ends)
            emit(sink, e, address, chars, {{"username", start + 1, e}});
    }
}

} // namespace tavro::normaliser::es
