/*
 * Collects the possible Danish readings of a written token that mixes letters, signs and numbers,
 * and of Roman numerals. da_lexical_readings looks up abbreviations, then hands the text to a row
 * of independent readers that append to one shared vector; da_roman_readings does the same with
 * table lookups. A reader that does not recognise the text adds nothing, so several readings, even
 * equal ones, can come back and an empty vector means none fitted. The number and letter words
 * themselves come from the graph_utils functions.
 */
#include "lang/da/lexical.h"

#include "lang/common/one_space.h"
#include "lang/da/graph_utils.h"
#include "lang/da/numeric.h"
#include "lang/da/tables.h"

#include <array>
#include <utility>

namespace tavro::normaliser::da {
namespace {

// Every matching entry is tried, and overlaps sort themselves out: "nr. 5" also matches "nr", but
// that leaves ". 5", which is not a number. "§§ 5" likewise leaves "§ 5" after the single sign.
constexpr std::array<std::pair<std::string_view, std::string_view>, 18> number_prefixes{{
    {"Nr.", "nummer"},  {"nr.", "nummer"},  {"Nr", "nummer"},    {"nr", "nummer"},    {"No.", "nummer"},
    {"no.", "nummer"},  {"No", "nummer"},   {"no", "nummer"},    {"s.", "side"},      {"S.", "side"},
    {"kap.", "kapitel"}, {"Kap.", "kapitel"}, {"fig.", "figur"},  {"Fig.", "figur"},   {"tab.", "tabel"},
    {"Tab.", "tabel"},  {"§§", "paragraffer"}, {"§", "paragraf"},
}};

// The spoken side ends in a space because the first number is appended straight to it. "v" also
// matches the start of "version 1.2.3", but the leftover "ersion 1" is no number and that attempt
// drops out.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> version_prefixes{{
    {"iOS ", "i o s "}, {"ios ", "i o s "}, {"v", "v "}, {"V", "V "}, {"ver. ", "version "}, {"version ", "version "},
}};

// These are stripped from the front, and the rest must be exactly a numeral. A spelling listed
// with and without its space matches twice for "century XX"; the shorter one leaves the space on
// the numeral.
constexpr std::array<std::string_view, 9> century_prefixes{
    "century ", "century", "Century ", "Century", "århundrede ", "Århundrede ", "årh. ", "årh.", "årh "};

// Accepts subscript digits as well, through da_spell_digits on the single character. i must lie
// inside the text.
bool is_any_digit_at(std::string_view text, std::size_t i)
{
    return is_ascii_digit(text[i]) || da_spell_digits(text.substr(i, char_length(text, i))).has_value();
}

bool has_any_digit(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); i += char_length(text, i))
        if (is_any_digit_at(text, i))
            return true;
    return false;
}

// An ASCII letter or one of æøåÆØÅ.
bool has_spellable_letter(std::string_view text)
{
    // Walks bytes rather than characters: the six Danish letters all start with 0xC3 in UTF-8, so
    // other bytes need no string comparison.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return true;
        if (c != '\xC3')
            continue;
        for (const std::string_view letter : {"æ", "ø", "å", "Æ", "Ø", "Å"})
            if (text.substr(i, letter.size()) == letter)
                return true;
    }
    return false;
}

std::optional<std::string> neuter(std::string_view text) { return da_cardinal_from_digits(text, Gender::neuter); }

// "nr. 5" gives "nummer fem", and "s. 12-14" gives "side tolv til fjorten" through the dash
// splits.
void number_prefix_readings(std::string_view text, std::vector<std::string>& out)
{
    for (const auto& [prefix, word] : number_prefixes) {
        if (!text.starts_with(prefix))
            continue;
        const std::string_view rest = drop_one_leading_space(text.substr(prefix.size()));
        if (const auto number = neuter(rest))
            out.push_back(std::string(word) + " " + *number);
        for_each_dash_split(rest, [&, word = word](std::string_view left_text, std::string_view right_text) {
            const auto left = neuter(left_text);
            const auto right = neuter(right_text);
            if (left && right)
                out.push_back(std::string(word) + " " + *left + " til " + *right);
            // Returning false keeps the split going, so each dash is tried; only one with a number
            // on both sides adds a reading.
            return false;
        });
    }
}

void cent_reading(std::string_view text, std::vector<std::string>& out)
{
    constexpr std::string_view cent = "¢";
    if (text.size() < 2 || !text.ends_with(cent))
        return;
    const std::string_view number = drop_one_trailing_space(text.substr(0, text.size() - cent.size()));
    // Common gender makes "1 ¢" read "en cent". A lone "¢" gets past the length test, being two
    // bytes, but leaves an empty number, which is refused here.
    if (const auto words = da_cardinal_from_digits(number, Gender::common))
        out.push_back(*words + " cent");
}

// Letters, digits, letters with exactly two hyphens: "AB-12-C" gives "a b et to c". Any empty part
// refuses the text, as the spelling functions give none for it.
void code_reading(std::string_view text, std::vector<std::string>& out)
{
    const std::size_t first = text.find('-');
    if (first == std::string_view::npos)
        return;
    const std::size_t second = text.find('-', first + 1);
    if (second == std::string_view::npos || text.find('-', second + 1) != std::string_view::npos)
        return;
    const auto a = da_spell_letters(text.substr(0, first));
    const auto b = da_spell_digits(text.substr(first + 1, second - first - 1));
    const auto c = da_spell_letters(text.substr(second + 1));
    if (a && b && c)
        out.push_back(*a + " " + *b + " " + *c);
}

void letter_digit_readings(std::string_view text, std::vector<std::string>& out)
{
    // The loops below try a split at each character and again inside the right side, so texts
    // without a letter are turned away first. This also rules out an empty text, which char_length
    // must not be given.
    if (!has_spellable_letter(text))
        return;
    for (std::size_t i = char_length(text, 0); i < text.size(); i += char_length(text, i)) {
        const std::string_view left = text.substr(0, i);
        const std::string_view right = text.substr(i);
        const auto letters = da_spell_letters(left);
        if (letters && is_any_digit_at(right, 0)) {
            // Tries each length of digits after the letters, up to the whole right side; the extra
            // step of 1 at the end is what finishes the loop. For "AB12C", k = 1 fails because
            // "2C" is not all letters, and k = 2 gives "a b et to c".
            for (std::size_t k = char_length(right, 0); k <= right.size(); k += k < right.size() ? char_length(right, k) : 1) {
                const auto digits = da_spell_digits(right.substr(0, k));
                if (!digits)
                    continue;
                if (k == right.size()) {
                    out.push_back(*letters + " " + *digits);
                } else if (const auto tail = da_spell_letters(right.substr(k))) {
                    out.push_back(*letters + " " + *digits + " " + *tail);
                }
            }
        }
        // Digits before a closing G or K, as in "5G", read "fem g". Setting bit 0x20 lowers an
        // ASCII letter.
        if (right == "G" || right == "K" || right == "g" || right == "k")
            if (const auto digits = da_spell_digits(left))
                out.push_back(*digits + " " + static_cast<char>(right[0] | 0x20));
    }
}

void version_readings(std::string_view text, std::vector<std::string>& out)
{
    for (const auto& [prefix, spoken] : version_prefixes) {
        if (!text.starts_with(prefix))
            continue;
        const std::string_view rest = text.substr(prefix.size());
        std::size_t stops = 0;
        for (const char c : rest)
            stops += c == '.' ? 1 : 0;
        // Needs at least two full stops, so "v1.2" gets no reading here while "v1.2.3" gives "v et
        // punktum to punktum tre".
        if (stops < 2)
            continue;
        std::string words(spoken);
        bool first = true;
        bool reads = true;
        for (std::size_t from = 0; reads;) {
            const std::size_t at = rest.find('.', from);
            // Splitting at the stops first keeps "1.234.567" from being taken as one grouped
            // number. A part that is empty or has a leading zero, such as "05", discards the whole
            // reading.
            const auto piece = neuter(rest.substr(from, at == std::string_view::npos ? rest.npos : at - from));
            reads = piece.has_value();
            if (reads)
                words += (first ? "" : " punktum ") + *piece;
            first = false;
            if (at == std::string_view::npos)
                break;
            from = at + 1;
        }
        if (reads)
            out.push_back(std::move(words));
    }
}

} // namespace

// The abbreviation lookup comes before the digit test because an abbreviation need not hold a
// digit; the readers after it all do.
std::vector<std::string> da_lexical_readings(std::string_view text)
{
    std::vector<std::string> out;
    if (const std::string* spoken = find_in(da_abbreviation_map(), text))
        out.push_back(*spoken);
    if (!has_any_digit(text))
        return out;
    number_prefix_readings(text, out);
    cent_reading(text, out);
    code_reading(text, out);
    letter_digit_readings(text, out);
    if (text.find('^') != std::string_view::npos)
        if (auto power = da_power_words(text))
            out.push_back(std::move(*power));
    version_readings(text, out);
    return out;
}

// Each form is matched on its own: a numeral with a full stop, a regnal name, a section word, a
// century before or after. Regnal names and centuries take ordinals, section words cardinals.
std::vector<std::string> da_roman_readings(std::string_view text)
{
    std::vector<std::string> out;
    const TextMap& ordinals = da_roman_ordinal_map();
    const TextMap& cardinals = da_roman_cardinal_map();
    if (text.ends_with("."))
        if (const std::string* ordinal = find_in(ordinals, text.substr(0, text.size() - 1)))
            out.push_back(*ordinal);
    for (const std::string& name : da_regnal_names())
        if (text.starts_with(name + " "))
            if (const std::string* ordinal = find_in(ordinals, text.substr(name.size() + 1)))
                out.push_back(name + " den " + *ordinal);
    for (const auto& [written, spoken] : da_section_words())
        if (text.starts_with(written + " "))
            if (const std::string* cardinal = find_in(cardinals, text.substr(written.size() + 1)))
                out.push_back(spoken + " " + *cardinal);
    for (const std::string_view prefix : century_prefixes) {
        if (!text.starts_with(prefix))
            continue;
        const std::string_view numeral = text.substr(prefix.size());
        // The ordinal is preferred; the cardinal is used only when the ordinal map lacks the
        // numeral.
        const std::string* word = find_in(ordinals, numeral);
        if (word == nullptr)
            word = find_in(cardinals, numeral);
        if (word != nullptr)
            out.push_back("århundrede " + *word);
    }
    constexpr std::string_view century = " århundrede";
    if (text.size() >= 12 && text.ends_with(century)) {
        std::string_view head = text.substr(0, text.size() - century.size());
        std::string_view article;
        // "Det " is accepted but spoken in lower case. Both spellings are four bytes, which is
        // what gets removed.
        if (head.size() >= 4 && (head.starts_with("det ") || head.starts_with("Det "))) {
            article = "det ";
            head.remove_prefix(4);
        }
        if (head.ends_with("."))
            head.remove_suffix(1);
        // "århundrede" is neuter, so "det II. århundrede" must say "andet" rather than the map's
        // own word; the numeral still has to be in the map.
        if (const std::string* ordinal = find_in(ordinals, head))
            out.push_back(std::string(article) + (head == "II" ? std::string("andet") : *ordinal) + " århundrede");
    }
    return out;
}

} // namespace tavro::normaliser::da
