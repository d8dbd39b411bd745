/*
 * Turns a span into a spoken name token when it is a listed abbreviation, a numbering mark before
 * a number, or a Roman numeral in a fitting context. Both readers build plain words and hand them
 * to push_name, which emits them with a reading id and a cost. For numerals, roman_words decides
 * from the word or "ke-" in front whether the value is spoken as a cardinal or an ordinal, and
 * id_parse_roman supplies the value. A span that fits none of these adds no reading.
 */
#include "lang/id/other.h"

#include "lang/id/number.h"
#include "lang/id/tables.h"
#include "lang/id/text_parts.h"
#include "tag/fields.h"
#include "text/ascii.h"

#include <array>
#include <vector>

namespace tavro::normaliser::id {
namespace {

constexpr double abbreviation_cost = 1.01;
constexpr double roman_cost = 1.08;
constexpr std::uint32_t most_regnal_number = 39;

struct NumberingPrefix {
    std::string_view written;
    std::string_view spoken;
};
constexpr std::array<NumberingPrefix, 8> numbering_prefixes{{{"No.", "nomor"},
                                                             {"no.", "nomor"},
                                                             {"N\u00B0", "nomor"},
                                                             {"n\u00B0", "nomor"},
                                                             {"N\u00BA", "nomor"},
                                                             {"n\u00BA", "nomor"},
                                                             {"\u00A7", "pasal"},
                                                             {"\u00A9", "hak cipta"}}};

// Removes any mix of ordinary, no-break and narrow no-break spaces. The counts 1, 2 and 3 are
// their lengths in UTF-8 bytes and must stay matched to the literals.
std::string_view skip_spaces(std::string_view text)
{
    for (;;) {
        if (text.starts_with(' '))
            text.remove_prefix(1);
        else if (text.starts_with("\u00A0"))
            text.remove_prefix(2);
        else if (text.starts_with("\u202F"))
            text.remove_prefix(3);
        else
            return text;
    }
}

bool single_large_numeral(std::string_view text)
{
    return text == "C" || text == "D" || text == "L" || text == "M";
}

// The ordinal of 1 is irregular; other values join "ke" to the cardinal without a space.
std::string ordinal_words(std::uint32_t value)
{
    return value == 1 ? std::string("pertama") : "ke" + id_cardinal_words(value);
}

// "ke-II" → 2; none for "ke-" with anything but a numeral a section word
// may take.
std::optional<std::uint32_t> ordinal_numeral(std::string_view word)
{
    if (word.size() < 3 || !(word.starts_with("ke-") || word.starts_with("Ke-")))
        return std::nullopt;
    const std::string_view numeral = word.substr(3);
    if (single_large_numeral(numeral))
        return std::nullopt;
    return id_parse_roman(numeral);
}

// The words move into the callback, so making the token text does not depend on the caller's
// string.
void push_name(IdEmitter& out, std::int32_t id, double cost, std::string words)
{
    out.push(cost, id, [words = std::move(words)] { return id_name_token_text(words); });
}

// Spoken words of a span that ends in a Roman numeral, or none.
std::optional<std::string> roman_words(std::string_view span)
{
    const std::size_t space = span.rfind(' ');
    if (space != std::string_view::npos) {
        const std::string_view head = span.substr(0, space);
        const std::string_view last = span.substr(space + 1);
        // The whole head must be a section word, in any letter case. A lone C, D, L or M is
        // refused here and falls through to the ruler test, where C and L exceed the limit of 39
        // and D and M do not parse.
        if (id_is_section_word(ascii_lower(head)) && !(last.size() < 3 && single_large_numeral(last))) {
            if (last.starts_with("ke-") || last.starts_with("Ke-")) {
                if (const auto value = ordinal_numeral(last))
                    return std::string(head) + " " + ordinal_words(*value);
            } else if (const auto value = id_parse_roman(last)) {
                return std::string(head) + " " + id_cardinal_words(*value);
            }
        }
        // The head is looked up as written, without lowering its case. "Louis XIV" passes with 14,
        // while XL, being 40, is over the limit.
        if (id_is_regnal_name(head))
            if (const auto value = id_parse_roman(last); value && *value <= most_regnal_number)
                return std::string(head) + " " + id_cardinal_words(*value);
        return std::nullopt;
    }
    // Without a space, the numeral needs its "ke-": "ke-II" gives the ordinal of 2, a bare "XIV"
    // gives nothing.
    if (const auto value = ordinal_numeral(span))
        return ordinal_words(*value);
    return std::nullopt;
}

} // namespace

std::string id_name_token_text(std::string_view words)
{
    return name_field(words).value_or(std::string());
}

std::optional<std::uint32_t> id_parse_roman(std::string_view text)
{
    struct Symbol {
        std::string_view letters;
        std::uint32_t value;
    };
    constexpr std::array<Symbol, 8> order{
        {{"C", 100}, {"XC", 90}, {"L", 50}, {"XL", 40}, {"X", 10}, {"IX", 9}, {"V", 5}, {"IV", 4}}};
    std::uint32_t sum = 0;
    std::string_view rest = text;
    // Symbols are taken greedily from the largest down, so "XIV" is 10 plus 4. The bound on the
    // sum ends the loop early on long runs such as "CCCC".
    for (const Symbol& symbol : order)
        while (rest.starts_with(symbol.letters) && sum <= 100) {
            sum += symbol.value;
            rest.remove_prefix(symbol.letters.size());
        }
    for (char c : rest) {
        if (c != 'I')
            return std::nullopt;
        ++sum;
    }
    // Writing the sum back out catches what the greedy pass lets through: "IIII" adds up to 4, but
    // the standard form of 4 is "IV". The range is tested first, so roman_standard_form sees
    // values from 1 to 100.
    if (sum < 1 || sum > 100 || roman_standard_form(sum) != text)
        return std::nullopt;
    return sum;
}

void id_read_abbreviation(std::string_view span, IdEmitter& out)
{
    if (span.empty())
        return;
    const IdAbbreviations& table = id_abbreviations();
    // The size comparison has to come before lengths is indexed. A string for the lookup is built
    // only once the first byte and the length fit some entry.
    if (table.first_bytes[static_cast<unsigned char>(span.front())] && span.size() < table.lengths.size() &&
        table.lengths[span.size()])
        if (const auto found = table.words.find(std::string(span)); found != table.words.end())
            push_name(out, reading::abbreviation, abbreviation_cost, found->second);
    if (!(span.starts_with('n') || span.starts_with('N') || span.starts_with("\u00A7") || span.starts_with("\u00A9")))
        return;
    for (const NumberingPrefix& prefix : numbering_prefixes) {
        if (!span.starts_with(prefix.written))
            continue;
        // No prefix is the start of another, so at most one matches. "No. 12" gives "nomor" and
        // the cardinal of 12; a remainder that is not a number gives nothing.
        if (const auto value = id_parse_grouped_number(skip_spaces(span.substr(prefix.written.size()))))
            push_name(out, reading::abbreviation, abbreviation_cost,
                      std::string(prefix.spoken) + " " + id_cardinal_words(*value));
    }
}

void id_read_roman_numeral(std::string_view span, IdEmitter& out)
{
    // The empty test protects back(), and the last letter rules out most spans before any parsing.
    if (span.empty() || std::string_view("CDILMVX").find(span.back()) == std::string_view::npos)
        return;
    if (auto words = roman_words(span))
        push_name(out, reading::roman, roman_cost, std::move(*words));
}

} // namespace tavro::normaliser::id
