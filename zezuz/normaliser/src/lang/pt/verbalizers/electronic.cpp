/*
 * Says the fields of an electronic token: a domain, a username with or without a domain, or a
 * protocol followed by a domain. Usernames and domains go through segment, which cuts them into
 * known words and single characters and spells as few characters as it can. The words for symbols
 * and digits come from lists built once and shared, which must stay sorted because word_of
 * searches them by halves. Fields out of order or left over make the whole reading fail.
 */
#include "built_once.h"
#include "lang/pt/tables.h"
#include "lang/pt/verbalizers/verbalizers.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

namespace tavro::normaliser::pt {
namespace {

using CharWords = std::vector<std::pair<char32_t, std::string>>;

struct PtSymbolWords {
    CharWords all;     // symbols, then digits
    CharWords symbols; // symbols only
};

// The rows of a table whose written form is one character, a character
// already listed keeping its first word.
void single_char_words(const WordTable& table, CharWords& list)
{
    for (const WordTableEntry& e : table.entries) {
        const CodePoints c = to_code_points(e.written);
        if (c.size() != 1)
            continue;
        if (std::none_of(list.begin(), list.end(), [&](const auto& p) { return p.first == c[0]; }))
            list.emplace_back(c[0], e.spoken);
    }
}

PtSymbolWords build_symbol_words()
{
    PtSymbolWords words;
    single_char_words(pt_electronic_symbol_words(), words.symbols);
    // The symbols go in before the digits, so a character found in both keeps its symbol word.
    words.all = words.symbols;
    single_char_words(pt_number_units(), words.all);
    single_char_words(pt_number_zero(), words.all);
    const auto by_char = [](const auto& a, const auto& b) { return a.first < b.first; };
    // Sorting waits until the lists are complete; the duplicate check above is a linear scan and
    // needs no order.
    std::sort(words.all.begin(), words.all.end(), by_char);
    std::sort(words.symbols.begin(), words.symbols.end(), by_char);
    return words;
}

const PtSymbolWords& symbol_words()
{
    return built_once<PtSymbolWords, build_symbol_words>();
}

// The pointer refers into the list, so it lasts as long as the list does. A character without a
// word gives nullptr.
const std::string* word_of(const CharWords& list, char32_t c)
{
    const auto it = std::lower_bound(list.begin(), list.end(), c, [](const auto& p, char32_t x) { return p.first < x; });
    return it != list.end() && it->first == c ? &it->second : nullptr;
}

using TableList = std::span<const WordTable* const>;

const std::array<const WordTable*, 2>& address_list()
{
    // The order counts: when two tables offer matches of equal cost, segment keeps the one from
    // the earlier table.
    static const std::array<const WordTable*, 2> list{&pt_mail_providers(), &pt_common_address_words()};
    return list;
}

const std::array<const WordTable*, 3>& domain_list()
{
    static const std::array<const WordTable*, 3> list{&pt_domain_endings(), &pt_mail_providers(),
                                                      &pt_common_address_words()};
    return list;
}

struct Step {
    // Characters spelt one by one from this position to the end of the text.
    std::size_t cost;
    std::size_t next;
    // Null when the step is a lone character.
    const std::string* word;
};

// The fewest characters spelt one by one: known words cost nothing, each
// lone character 1; ties keep the first found.
void segment(std::span<const char32_t> c, TableList tables, std::string& out)
{
    const std::size_t n = c.size();
    std::vector<Step> steps(n + 1);
    steps[n] = {0, n, nullptr};
    // Runs from the end, so the cost of each later position is final before it is used. If "gmail"
    // is known and no word starts at "x", "xgmail" costs 1: the lone "x", then the word.
    for (std::size_t i = n; i-- > 0;) {
        const std::size_t single = steps[i + 1].cost == std::numeric_limits<std::size_t>::max()
                                       ? steps[i + 1].cost
                                       : steps[i + 1].cost + 1;
        Step best{single, i + 1, nullptr};
        for (const WordTable* table : tables) {
            PrefixWalk walk = word_table_prefix_walk(*table, c, i);
            while (const auto match = word_table_prefix_next(walk)) {
                const std::size_t j = i + match->consumed;
                // The test j > i makes every step move forward, which the output loop below needs
                // in order to finish. The strict comparison keeps the first of equal matches.
                if (j > i && steps[j].cost < best.cost)
                    best = {steps[j].cost, j, &match->entry->spoken};
            }
        }
        steps[i] = best;
    }
    const CharWords& all = symbol_words().all;
    // Follows the chosen steps from the front. A lone character is said by its symbol or digit
    // word, or written as it is if it has none.
    for (std::size_t i = 0; i < n; i = steps[i].next) {
        if (i > 0)
            out += ' ';
        if (steps[i].word != nullptr)
            out += *steps[i].word;
        else if (const std::string* w = word_of(all, c[i]))
            out += *w;
        else
            append_utf8(out, c[i]);
    }
}

void read_part(std::string_view part, TableList tables, std::string& out)
{
    const CodePoints c = to_code_points(part);
    segment(c, tables, out);
}

} // namespace

// The first key selects the shape, and the fields must then come in exactly that order.
std::optional<std::string> pt_verbalize_electronic(const FieldList& fields)
{
    if (fields.empty())
        return std::nullopt;
    FieldCursor cursor{&fields};
    std::string out;
    if (pt_next_key_is(cursor, "domain")) {
        const auto domain = pt_next_field(cursor, "domain");
        if (!domain)
            return std::nullopt;
        read_part(*domain, domain_list(), out);
    } else if (pt_next_key_is(cursor, "username")) {
        const auto user = pt_next_field(cursor, "username");
        if (!user)
            return std::nullopt;
        // With a domain the result is user, "arroba", domain; without one, "arroba" goes in front,
        // as in a handle written "@name".
        if (pt_next_key_is(cursor, "domain")) {
            const auto domain = pt_next_field(cursor, "domain");
            if (!domain)
                return std::nullopt;
            read_part(*user, address_list(), out);
            out += " arroba ";
            read_part(*domain, domain_list(), out);
        } else {
            out = "arroba ";
            read_part(*user, address_list(), out);
        }
    } else if (pt_next_key_is(cursor, "protocol")) {
        const auto protocol = pt_next_field(cursor, "protocol");
        if (!protocol || protocol->find(' ') != std::string_view::npos)
            return std::nullopt;
        const CodePoints chars = to_code_points(*protocol);
        for (std::size_t i = 0; i < chars.size(); ++i) {
            if (i > 0)
                out += ' ';
            // The symbol list is used here rather than the full one, so a digit in a protocol
            // stays a digit while ":" or "/" can become a word.
            if (const std::string* w = word_of(symbol_words().symbols, chars[i]))
                out += *w;
            else
                append_utf8(out, chars[i]);
        }
        out += ' ';
        const auto domain = pt_next_field(cursor, "domain");
        if (!domain)
            return std::nullopt;
        read_part(*domain, domain_list(), out);
    } else {
        return std::nullopt;
    }
    skip_preserve_order(cursor);
    return pt_at_end(cursor) ? std::optional(out) : std::nullopt;
}

} // namespace tavro::normaliser::pt
