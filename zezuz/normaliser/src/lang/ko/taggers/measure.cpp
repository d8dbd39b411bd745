/*
 * Finds a number with a unit behind it and returns it as a cardinal, decimal or fraction group
 * followed by a units field. The number readers run first and may give several ends for one start;
 * attach_units then joins each number with every unit text found at its end or after whitespace. A
 * unit text is a unit, a 퍼 part after a slash, or both together, and the weights of number and
 * unit are added. A number with no unit text after it yields nothing.
 */
#include "lang/ko/tables.h"
#include "lang/ko/taggers/taggers.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::ko {
namespace {

// Every unit key that begins at pos, shorter keys first.
template <class Each>
void units_at(Chars text, std::size_t pos, const Each& each)
{
    PrefixWalk walk = word_table_prefix_walk(ko_measure_units(), text, pos);
    while (const auto match = word_table_prefix_next(walk))
        each(*match->entry, pos + match->consumed);
}

// "퍼 " and a unit, after a "/" at x and any whitespace.
KoList per_unit(Chars text, std::size_t x)
{
    KoList list;
    if (x >= text.size() || text[x] != U'/')
        return list;
    // With no known unit after the slash the list stays empty, so a slash alone is not a unit
    // text.
    units_at(text, ko_skip_space(text, x + 1), [&](const WordTableEntry& unit, std::size_t end) {
        ko_add_candidate(list, end, "퍼 " + unit.spoken, unit.weight);
    });
    return list;
}

// The unit texts that may follow a number ending at e.
KoList units_after(Chars text, std::size_t e)
{
    KoList units;
    const std::size_t s = ko_skip_space(text, e);
    for (std::size_t q : {e, s}) {
        units_at(text, q, [&](const WordTableEntry& unit, std::size_t end) {
            // The plain unit is kept beside the joined one. If km and h are both keys of the
            // table, 5km/h can end after km or after h.
            ko_add_candidate(units, end, unit.spoken, unit.weight);
            const std::size_t s2 = ko_skip_space(text, end);
            for (std::size_t q2 : {end, s2})
                for (const KoListCandidate& per : per_unit(text, q2))
                    ko_add_candidate(units, per.end, unit.spoken + ' ' + per.text, per.weight + unit.weight);
        });
        for (KoListCandidate& per : per_unit(text, q))
            ko_add_candidate(units, per.end, std::move(per.text), per.weight);
        // Without whitespace both starts are the same, and a second pass would repeat the first.
        if (s == e)
            break;
    }
    return units;
}

// A filter that saves reading digits for ends that cannot be used. It also accepts a slash with no
// unit behind it; units_after then finds no text for that number.
bool unit_after(Chars text, std::size_t e) { return ko_unit_follows(text, ko_skip_space(text, e)); }

// Whole numbers of up to 17 digits directly followed by a unit.
KoList cardinals_before_unit(Chars text, std::size_t p)
{
    KoList list;
    if (p >= text.size() || !is_ascii_digit(text[p]))
        return list;
    // A leading 0 is tried alone, so in 05kg the end after 05 is not considered.
    const std::size_t last = text[p] == U'0' ? p + 1 : std::min(ko_digit_run_end(text, p), p + ko_longest_number);
    for (std::size_t e = p + 1; e <= last; ++e) {
        if (!unit_after(text, e))
            continue;
        std::string integer;
        ko_read_cardinal_digits(text, p, e, integer);
        ko_add_candidate(list, e, std::move(integer), 0);
    }
    return list;
}

// Appends to a list given by the caller, so that unsigned and signed readings end up together. The
// sign is either empty or a finished field with its trailing space.
void decimals_before_unit(Chars text, std::size_t p, std::string_view sign, KoList& into)
{
    for (KoListCandidate& item : ko_decimal_candidates(text, p))
        if (unit_after(text, item.end))
            ko_add_candidate(into, item.end, std::string(sign) + item.text, item.weight);
}

// Each number followed by every unit text after it, framed as its group.
void attach_units(Chars text, const KoList& numbers, std::string_view group, KoList& into)
{
    for (const KoListCandidate& number : numbers) {
        for (const KoListCandidate& unit : units_after(text, number.end)) {
            std::string out(group);
            out += " { ";
            // Cardinal text is bare words and gets its integer field here. The other groups bring
            // text that is inserted as it stands.
            if (group == "cardinal")
                ko_write_field(out, "integer", number.text);
            else
                out += number.text;
            out += " } ";
            ko_write_field(out, "units", unit.text);
            ko_add_candidate(into, unit.end, std::move(out), number.weight + unit.weight);
        }
    }
}

} // namespace

bool ko_unit_follows(Chars text, std::size_t pos)
{
    if (pos >= text.size())
        return false;
    return text[pos] == U'/' || ko_shortest_key_at(ko_measure_units(), text, pos).has_value();
}

KoList ko_measure_tagger(Chars text, std::size_t p)
{
    KoList result;
    if (p >= text.size())
        return result;
    const char32_t c = text[p];
    if (!is_ascii_digit(c) && c != U'-' && c != U'√' && c != U'마')
        return result;
    // This gives nothing when p holds a sign, because cardinals are read only from a digit at p.
    attach_units(text, cardinals_before_unit(text, p), "cardinal", result);
    KoList decimals;
    decimals_before_unit(text, p, {}, decimals);
    std::size_t s = 0;
    if (c == U'-')
        s = p + 1;
    else if (ko_starts_with(text, p, ko_minus_word))
        s = p + ko_minus_word.size();
    // Zero can stand for "no sign" because a sign takes at least one character, which puts s at 1
    // or more.
    if (s != 0) {
        const std::size_t i = ko_skip_space(text, s);
        // Visits s and then i, the position after the whitespace, or just one of them when they
        // are equal.
        for (std::size_t g = s; g <= i; g = g == i ? i + 1 : i)
            decimals_before_unit(text, g, "negative: \"마이너스\" ", decimals);
    }
    attach_units(text, decimals, "decimal", result);
    // The fraction reader handles the sign itself, so it starts at p and not at s.
    attach_units(text, ko_fraction_candidates(text, p), "fraction", result);
    return result;
}

} // namespace tavro::normaliser::ko
