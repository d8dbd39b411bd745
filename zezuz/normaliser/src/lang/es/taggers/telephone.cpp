#include "lang/es/number_words.h"
#include "lang/common/append_word.h"
#include "lang/es/tables.h"
#include "lang/es/taggers/reader.h"
#include "lang/es/taggers/taggers.h"
#include "text/ascii_chars.h"

#include <algorithm>

// Telephone numbers are proposed from positions alone; their words are
// written only for the reading the lattice chooses, from the characters
// between its start and end.

namespace tavro::normaliser::es {
namespace {

constexpr std::int64_t telephone_weight = 1110000;
constexpr std::int64_t free_phone_weight = 10000;
constexpr std::int32_t extension_rank = 5;

bool separator(Chars chars, std::size_t i)
{
    return i < chars.size() && (chars[i] == ' ' || chars[i] == '-' || chars[i] == '.');
}

bool digits_at(Chars chars, std::size_t p, std::size_t n)
{
    for (std::size_t i = p; i < p + n; ++i)
        if (!es_digit_at(chars, i))
            return false;
    return true;
}

// Calls at(p), and at(p + 1) after a separator at p.
template <class At>
void each_side(Chars chars, std::size_t p, At&& at)
{
    at(p);
    if (separator(chars, p))
        at(p + 1);
}

std::string digit_name(char32_t c)
{
    if (c == '0')
        return "cero";
    if (c == '1')
        return "uno";
    return *es_digit_words()[c - '0'];
}

// The digits of from..to, each said on its own.
std::string digit_names(Chars chars, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t i = from; i < to; ++i)
        if (is_ascii_digit(chars[i]))
            append_word(out, digit_name(chars[i]));
    return out;
}

// How the characters of a number are said.
enum class Said : std::uint8_t {
    one_by_one, // "nueve uno dos …"
    free_phone, // "ochocientos", then segments: digit words run together, letters as written
    dotted,     // runs of digits apart by "punto"
};

struct PhoneNumber {
    std::size_t from; // the first character said
    std::size_t end;
    std::int64_t weight;
    std::int32_t rank;
    Said said;
};

std::string phone_number_words(Chars chars, const PhoneNumber& n)
{
    if (n.said == Said::one_by_one)
        return digit_names(chars, n.from, n.end);
    std::string out;
    if (n.said == Said::free_phone) {
        out = "ochocientos ";
        for (std::size_t i = n.from; i < n.end; ++i)
            out += is_ascii_digit(chars[i])          ? digit_name(chars[i])
                   : is_ascii_letter(chars[i]) ? std::string(1, char(chars[i]))
                                                  : " ";
        return out;
    }
    for (std::size_t i = n.from; i < n.end; ++i)
        append_word(out, chars[i] == '.' ? std::string("punto") : digit_name(chars[i]));
    return out;
}

// A country code from..to ("+" included): one digit, a two-digit number, or
// three digits.
std::string code_words(Chars chars, std::size_t from, std::size_t to)
{
    std::string out;
    if (chars[from] == '+') {
        out = "más ";
        ++from;
    }
    if (to - from == 2) {
        std::string words = *es_tens_word_table()[(chars[from] - '0') * 10 + (chars[from + 1] - '0')];
        if (words.ends_with(" y un"))
            words += 'o';
        return out + words;
    }
    return out + digit_names(chars, from, to);
}

template <class At>
void country_code_ends(Chars chars, std::size_t p, At&& at)
{
    const std::size_t d = p < chars.size() && chars[p] == '+' ? p + 1 : p;
    if (es_digit_at(chars, d))
        at(d + 1);
    if (digits_at(chars, d, 2) && chars[d] != '0')
        at(d + 2);
    if (digits_at(chars, d, 3))
        at(d + 3);
}

// Where a number may begin and what is said before it: nothing, or a
// country_code field of a phrase and a country code.
struct Lead {
    std::size_t pos;
    bool has_field = false;
    const WordTableEntry* phrase = nullptr; // an address phrase, said as its spoken form
    bool call = false;                      // a call phrase, said as written
    std::size_t code_from = 0;
    std::size_t code_to = 0;
};

std::string lead_words(Chars chars, const Lead& lead)
{
    std::string out;
    if (lead.phrase != nullptr)
        out = lead.call ? lead.phrase->written + " " : lead.phrase->spoken;
    if (lead.code_to > lead.code_from)
        out += code_words(chars, lead.code_from, lead.code_to);
    return out;
}

std::vector<Lead> leads(Chars chars, std::size_t start)
{
    std::vector<Lead> prefixes;
    country_code_ends(chars, start, [&](std::size_t end) { prefixes.push_back({end, true, nullptr, false, start, end}); });
    {
        PrefixWalk walk = word_table_prefix_walk(es_ip_phrases(), chars, start);
        while (const auto match = word_table_prefix_next(walk))
            prefixes.push_back({start + match->consumed, true, match->entry});
    }
    {
        PrefixWalk walk = word_table_prefix_walk(es_call_phrases(), chars, start);
        while (const auto match = word_table_prefix_next(walk)) {
            const std::size_t e = start + match->consumed;
            if (e >= chars.size() || chars[e] != ' ')
                continue;
            prefixes.push_back({e + 1, true, match->entry, true});
            country_code_ends(chars, e + 1,
                              [&](std::size_t end) { prefixes.push_back({end, true, match->entry, true, e + 1, end}); });
        }
    }
    std::vector<Lead> out{{start}};
    for (const Lead& prefix : prefixes)
        each_side(chars, prefix.pos, [&](std::size_t p1) {
            each_side(chars, p1, [&](std::size_t p2) {
                Lead lead = prefix;
                lead.pos = p2;
                out.push_back(lead);
            });
        });
    return out;
}

// Calls at(end) for each group of first digits, then second digits, after
// a state that ends at from, with a separator allowed before each group.
template <class At>
void digit_groups(Chars chars, std::size_t from, std::size_t first, std::size_t second, At&& at)
{
    each_side(chars, from, [&](std::size_t p) {
        if (digits_at(chars, p, first))
            each_side(chars, p + first, [&](std::size_t q) {
                if (digits_at(chars, q, second))
                    at(q + second);
            });
    });
}

template <class At>
void free_phone_ends(Chars chars, std::size_t p, int segments, At&& at)
{
    for (std::size_t i = p; i < p + 8 && i < chars.size() && (es_digit_at(chars, i) || is_ascii_letter(chars[i]));
         ++i) {
        at(i + 1);
        if (segments + 1 < 3 && separator(chars, i + 1))
            free_phone_ends(chars, i + 2, segments + 1, at);
    }
}

// Ends of one to three digits from p.
template <class At>
void short_run_ends(Chars chars, std::size_t p, At&& at)
{
    for (std::size_t i = p; i < p + 3 && es_digit_at(chars, i); ++i)
        at(i + 1);
}

struct Area {
    std::size_t from; // its three digits
    std::size_t end;  // after them, or after ")"
};

std::vector<PhoneNumber> numbers_at(Chars chars, std::size_t pos)
{
    std::vector<Area> areas;
    for (const std::size_t a : {pos, pos + 1}) {
        if (a == pos + 1 && !(pos < chars.size() && chars[pos] == '('))
            continue;
        if (digits_at(chars, a, 3)) {
            areas.push_back({a, a + 3});
            if (a + 3 < chars.size() && chars[a + 3] == ')')
                areas.push_back({a, a + 4});
        }
    }
    std::vector<PhoneNumber> out;
    for (const Area& area : areas) {
        const std::int32_t rank = chars[area.from] == '0' ? 26 : 10;
        digit_groups(chars, area.end, 3, 4, [&](std::size_t e) { out.push_back({pos, e, 0, rank, Said::one_by_one}); });
    }
    for (const Area& area : areas)
        digit_groups(chars, area.end, 3, 3, [&](std::size_t e) { out.push_back({pos, e, 0, 30, Said::one_by_one}); });
    for (const Area& area : areas)
        digit_groups(chars, area.end, 4, 4, [&](std::size_t e) { out.push_back({pos, e, 0, 20, Said::one_by_one}); });
    digit_groups(chars, pos, 4, 4, [&](std::size_t e) { out.push_back({pos, e, 0, 20, Said::one_by_one}); });
    for (const Area& area : areas) {
        if (chars[area.from] != '8' || chars[area.from + 1] != '0' || chars[area.from + 2] != '0')
            continue;
        each_side(chars, area.end, [&](std::size_t p) {
            free_phone_ends(chars, p, 0,
                            [&](std::size_t e) { out.push_back({p, e, free_phone_weight, 40, Said::free_phone}); });
        });
    }
    std::vector<std::size_t> dotted;
    short_run_ends(chars, pos, [&](std::size_t e) { dotted.push_back(e); });
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<std::size_t> next;
        for (const std::size_t s : dotted)
            if (s < chars.size() && chars[s] == '.')
                short_run_ends(chars, s + 1, [&](std::size_t e) { next.push_back(e); });
        dotted = std::move(next);
    }
    for (const std::size_t e : dotted)
        out.push_back({pos, e, 0, 0, Said::dotted});
    return out;
}

// Where an extension may begin after a number that ends at end: past a
// separator, "ext." and another separator, each of them optional.
std::vector<std::size_t> extension_starts(Chars chars, std::size_t end)
{
    std::vector<std::size_t> out;
    each_side(chars, end, [&](std::size_t p) {
        each_side(chars, p, [&](std::size_t q) { out.push_back(q); });
        if (p + 4 <= chars.size() && std::u32string_view(chars.data() + p, 4) == U"ext.")
            each_side(chars, p + 4, [&](std::size_t q) { out.push_back(q); });
    });
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool worth_reading(Chars chars, std::size_t start)
{
    const char32_t c = chars[start];
    if (c == 'e' || c == 'l' || c == 'm') {
        for (const WordTable* table : {&es_ip_phrases(), &es_call_phrases()}) {
            PrefixWalk walk = word_table_prefix_walk(*table, chars, start);
            if (word_table_prefix_next(walk))
                return true;
        }
        return false;
    }
    if (!(is_ascii_digit(c) || c == '(' || c == '+'))
        return false;
    // Stops as soon as the run is known to qualify, and past the longest
    // number: each one holds eight digits, three full stops or "800", and
    // only characters of the run before them.
    std::size_t digits = 0, stops = 0;
    for (std::size_t i = start; i < std::min(chars.size(), start + es_longest_telephone); ++i) {
        const char32_t x = chars[i];
        if (!(is_ascii_digit(x) || x == ' ' || x == '(' || x == ')' || x == '+' || x == '-' || x == '.'))
            break;
        digits += is_ascii_digit(x) ? 1 : 0;
        stops += x == '.' ? 1 : 0;
        const bool eight_hundred = i >= start + 2 && chars[i - 2] == '8' && chars[i - 1] == '0' && x == '0';
        if (eight_hundred || digits >= 8 || stops >= 3)
            return true;
    }
    return false;
}

} // namespace

void es_scan_telephone_numbers(Chars chars, std::size_t start, ReadingSink& sink)
{
    if (!worth_reading(chars, start))
        return;
    for (const Lead& lead : leads(chars, start))
        for (const PhoneNumber& n : numbers_at(chars, lead.pos)) {
            const auto number_field = [&] {
                return (lead.has_field ? "country_code: \"" + lead_words(chars, lead) + "\" " : std::string()) +
                       "number_part: \"" + phone_number_words(chars, n) + "\"";
            };
            const std::int64_t weight = n.weight + telephone_weight;
            sink.emit(n.end, weight, n.rank, [&] { return "telephone { " + number_field() + " }"; });
            for (const std::size_t x0 : extension_starts(chars, n.end)) {
                if (!digits_at(chars, x0, 2))
                    continue;
                for (std::size_t x = x0 + 2; x <= x0 + 4 && es_digit_at(chars, x - 1); ++x)
                    sink.emit(x, weight, n.rank + extension_rank, [&] {
                        return "telephone { " + number_field() + " extension: \"extensión " +
                               digit_names(chars, x0, x) + "\" }";
                    });
            }
        }
}

} // namespace tavro::normaliser::es
