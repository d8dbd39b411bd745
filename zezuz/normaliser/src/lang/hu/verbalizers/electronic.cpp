/*
 * Turns the fields of a web or mail address into one spoken Hungarian string, or into none when
 * they don't fit. The first field's key picks the way: a domain goes to read_domain, while a
 * username or a protocol is spelt character by character and the domain in the next field is read
 * after it. Both ways end in spoken_char, which decides how a single character sounds. Fields left
 * over after that may only be order markers.
 */
#include "lang/hu/verbalizers/verbalizers.h"

#include "lang/hu/tables.h"
#include "text/utf8.h"

#include <array>
#include <vector>

namespace tavro::normaliser::hu {
namespace {

// Indexed by the digit's value, so the words must stay in order from zero to nine.
constexpr std::array<std::string_view, 10> digit_words = {"nulla", "egy", "kettő", "három", "négy",
                                                         "öt",    "hat", "hét",   "nyolc", "kilenc"};

std::optional<std::string> symbol_name(char32_t c)
{
    std::string written;
    append_utf8(written, c);
    WordLookup lookup = word_table_get(symbol_names(), written);
    if (const WordTableEntry* entry = lookup.next())
        return entry->spoken;
    return std::nullopt;
}

// A digit's word, a symbol's name, or the character itself.
std::string spoken_char(char32_t c, bool digits_as_words)
{
    // With digits_as_words off, a digit is handled like any other character: looked up as a
    // symbol, and kept as it is when it has no name there.
    if (digits_as_words && c >= '0' && c <= '9')
        return std::string(digit_words[c - '0']);
    if (auto name = symbol_name(c))
        return *name;
    std::string out;
    append_utf8(out, c);
    return out;
}

std::string spell(std::string_view text, bool digits_as_words)
{
    std::string out;
    for (char32_t c : to_code_points(text)) {
        if (!out.empty())
            out += ' ';
        out += spoken_char(c, digits_as_words);
    }
    return out;
}

// The best reading found for one tail of the domain; count is how many of its characters had to be
// spelt alone.
struct Choice {
    std::size_t count = 0;
    std::string reading;
};

// The cheapest reading of a domain from the right: known endings and host
// words cost nothing, every character spelt alone costs one.
std::string read_domain(std::string_view domain)
{
    // One slot for each byte offset, and one more for the empty tail, which costs nothing and
    // starts the search. Only offsets where a character starts get filled, so an entry that would
    // end anywhere else is passed over.
    std::vector<std::optional<Choice>> best(domain.size() + 1);
    best[domain.size()] = Choice{};
    const auto join = [](std::string head, const Choice& rest) {
        return rest.reading.empty() ? head : head + " " + rest.reading;
    };
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < domain.size(); ++i)
        if (!is_continuation_byte(domain[i]))
            starts.push_back(i);
    // Goes from right to left because each choice builds on tails that must already be settled. If
    // ".hu" is a known ending, "ab.hu" costs 0 from the dot, 1 from "b" and 2 from "a".
    for (std::size_t n = starts.size(); n-- > 0;) {
        const std::size_t i = starts[n];
        const std::size_t j = n + 1 < starts.size() ? starts[n + 1] : domain.size();
        const Choice& after = *best[j];
        Choice choice{after.count + 1, join(spell(domain.substr(i, j - i), true), after)};
        for (const WordTable* table : {&domain_endings(), &domain_words()})
            for (const WordTableEntry& entry : table->entries) {
                const std::size_t k = i + entry.written.size();
                // An empty entry would lead back to i itself. Only a strictly lower count replaces
                // the choice, so on a tie the earlier candidate stays.
                if (entry.written.empty() || domain.substr(i).substr(0, entry.written.size()) != entry.written ||
                    !best[k] || best[k]->count >= choice.count)
                    continue;
                std::string spoken;
                // Digits and symbols inside the entry's spoken text become words too, but its
                // letters are joined without spaces, unlike in spell.
                for (char32_t c : to_code_points(entry.spoken))
                    spoken += c == ' ' ? std::string(" ") : spoken_char(c, true);
                choice = Choice{best[k]->count, join(spoken, *best[k])};
            }
        best[i] = choice;
    }
    return best[0]->reading;
}

bool usable(std::string_view value, bool spaces_allowed)
{
    return !value.empty() && value.find('"') == std::string_view::npos &&
           (spaces_allowed || value.find(' ') == std::string_view::npos);
}

} // namespace

std::optional<std::string> hu_verbalize_electronic(const FieldList& fields)
{
    if (fields.empty() || fields[0].kind != TokenField::Kind::text)
        return std::nullopt;
    const std::string_view first = fields[0].value;
    const bool domain_next = fields.size() > 1 && fields[1].key == "domain" && fields[1].kind == TokenField::Kind::text;
    std::string reading;
    std::size_t consumed = 1;
    if (fields[0].key == "domain") {
        if (!usable(first, true))
            return std::nullopt;
        reading = read_domain(first);
    } else if (fields[0].key == "username") {
        if (!usable(first, false))
            return std::nullopt;
        if (domain_next) {
            if (!usable(fields[1].value, true))
                return std::nullopt;
            reading = spell(first, true) + " kukac " + read_domain(fields[1].value);
            consumed = 2;
        } else {
            reading = "kukac " + spell(first, true);
        }
    } else if (fields[0].key == "protocol") {
        if (!domain_next || !usable(fields[1].value, true) || !usable(first, false))
            return std::nullopt;
        reading = spell(first, false) + " " + read_domain(fields[1].value);
        consumed = 2;
    } else {
        return std::nullopt;
    }
    for (std::size_t i = consumed; i < fields.size(); ++i) {
        const TokenField& f = fields[i];
        // The length is counted in characters, not bytes, so a single accented letter passes.
        const bool one_char_order = f.key == "field_order" && f.kind == TokenField::Kind::text &&
                                    to_code_points(f.value).size() == 1 && f.value != "\"";
        if (!one_char_order && f.kind != TokenField::Kind::preserve_order)
            return std::nullopt;
    }
    return reading;
}

} // namespace tavro::normaliser::hu
