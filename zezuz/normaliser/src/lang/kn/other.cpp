/*
 * Adds readings for written forms beyond plain numbers: abbreviations, dotted initials, Roman
 * numerals beside context words, and telephone, electronic, power, unit and mixed-code forms.
 * kn_tag_other runs the readers in a fixed order with early returns between them, so a reader
 * placed lower sees only the chunks that passed the tests above it. The small predicates near the
 * top serve as those tests and add nothing themselves. kn_other_may_continue answers a separate
 * question, whether a chunk could still become one of these forms if it grows, and
 * kn_spell_letters turns text into letter names.
 */
#include "lang/kn/other.h"

#include "lang/common/code_points.h"
#include "lang/common/last_code_point.h"
#include "lang/common/unicode_white_space.h"
#include "lang/kn/graph_utils.h"
#include "lang/kn/numeric.h"
#include "lang/kn/tables.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::kn {
namespace {

constexpr std::int64_t abbreviation_weight = 1'010'000;
constexpr std::int64_t roman_weight = 1'100'000;

// Digits, one "x" (or "X"), digits: a screen size, not a code.
bool is_dimension(std::string_view chunk)
{
    for (const char x : {'x', 'X'}) {
        // Only the first "x" splits the chunk: "10x20" passes, while "10x20x30" leaves "20x30" on
        // the right, which is not all digits.
        const std::size_t at = chunk.find(x);
        if (at != std::string_view::npos && at > 0 && kn_all_digits(chunk.substr(0, at)) && kn_all_digits(chunk.substr(at + 1)))
            return true;
    }
    return false;
}

// Looser than the ordinal reader in numeric.cpp: neither the length nor a leading zero matters
// here, so a long or zero-led number with an ordinal suffix is also kept from the mixed-code
// reader.
bool is_written_ordinal(std::string_view chunk)
{
    for (const std::string_view suffix : kn_ordinal_suffixes)
        if (chunk.ends_with(suffix) && kn_all_digits(chunk.substr(0, chunk.size() - suffix.size())))
            return true;
    return false;
}

// Digits, or digits, a dash, digits: what may stand before a unit.
bool is_measure_number(std::string_view p)
{
    if (kn_all_digits(p))
        return true;
    std::size_t at = p.find('-');
    std::size_t size = 1;
    if (at == std::string_view::npos) {
        at = p.find("\u2013");
        // The en dash takes three bytes in UTF-8, against one for the hyphen. It is looked for
        // only when the chunk has no hyphen.
        size = 3;
    }
    // Both sides need content: "5-10" passes, "-10" and "5-" do not.
    if (at == std::string_view::npos || at == 0 || at + size >= p.size())
        return false;
    return kn_all_digits(p.substr(0, at)) && kn_all_digits(p.substr(at + size));
}

// The unit index holds every unit and rate under its last character.
bool is_measure(std::string_view chunk)
{
    const std::vector<UnitEntry>* entries = kn_unit_index(last_code_point(chunk));
    if (entries == nullptr)
        return false;
    // The strict size test leaves at least one byte in front of the unit, so a bare unit is not a
    // measure.
    for (const UnitEntry& entry : *entries)
        if (chunk.size() > entry.written.size() && chunk.ends_with(entry.written) &&
            is_measure_number(chunk.substr(0, chunk.size() - entry.written.size())))
            return true;
    return false;
}

bool is_money(std::string_view chunk)
{
    // A quick filter before the scan of all currency rows. The edge sets must cover the first and
    // last characters of the written forms, or a row would be missed here.
    const CurrencyEdges& edges = kn_currency_edges();
    if (!kn_in_chars(edges.first, first_code_point(chunk)) && !kn_in_chars(edges.last, last_code_point(chunk)))
        return false;
    for (const KnRow& row : kn_currency_rows()) {
        if (chunk.starts_with(row.written) && kn_all_digits(chunk.substr(row.written.size())))
            return true;
        if (chunk.ends_with(row.written) && kn_all_digits(chunk.substr(0, chunk.size() - row.written.size())))
            return true;
    }
    return false;
}

bool is_decade(std::string_view chunk)
{
    for (const std::string_view suffix : {std::string_view("s"), std::string_view("ರ"), std::string_view("ರಲ್ಲಿ")}) {
        if (!chunk.ends_with(suffix))
            continue;
        const std::string_view before = chunk.substr(0, chunk.size() - suffix.size());
        // "1990s" passes: four digits, the first 1 or 2, the last 0. "1995s" and "3000s" fail.
        // Because the digits are checked here, the kn_digit results below can be dereferenced
        // without a test.
        if (code_point_count(before) != 4 || !kn_all_digits(before))
            continue;
        const char32_t first = first_code_point(before);
        const char32_t last = last_code_point(before);
        if ((*kn_digit(first) == 1 || *kn_digit(first) == 2) && *kn_digit(last) == 0)
            return true;
    }
    return false;
}

bool has_roman_letter(std::string_view chunk) { return chunk.find_first_of("CDILMVX") != std::string_view::npos; }

bool electronic_may_start(std::string_view chunk)
{
    // The first character must be ASCII, a Kannada digit (U+0CE6 to U+0CEF) or a subscript digit
    // (U+2080 to U+2089). A space is allowed only after a drive prefix such as "C:\", since such
    // paths may hold spaces.
    const char32_t c = first_code_point(chunk);
    if (!(c < 0x80 || (c >= 0x0CE6 && c <= 0x0CEF) || (c >= 0x2080 && c <= 0x2089)))
        return false;
    return chunk.find(' ') == std::string_view::npos || chunk.substr(1, 2) == ":\\";
}

} // namespace

void kn_abbreviation_readings(std::string_view chunk, KnReadings& out)
{
    // Skips the lookup for a spaced chunk when no abbreviation in the table has a space.
    if (chunk.find(' ') != std::string_view::npos && !kn_abbreviation_has_space())
        return;
    if (const auto spoken = kn_tsv_lookup(KnTable::abbreviations, chunk))
        out.add(abbreviation_weight, 0, KnHead::name, [&] { return kn_name_token(*spoken); });
}

void kn_initialism_readings(std::string_view chunk, KnReadings& out)
{
    if (chunk.empty() || chunk[0] < 'A' || chunk[0] > 'Z' || chunk.find('.') == std::string_view::npos)
        return;
    // The final dot is dropped so that it makes no empty last piece: "U.S.A." becomes "U.S.A",
    // three pieces, and is named "USA". "U.S." has only two pieces and gets no reading.
    const std::string_view t = chunk.ends_with('.') ? chunk.substr(0, chunk.size() - 1) : chunk;
    // Each separator is tried over the whole text, so the spacing must be uniform: "U. S. A."
    // matches the second one, but "U.S. A." matches neither.
    for (const std::string_view separator : {std::string_view("."), std::string_view(". ")}) {
        std::string joined;
        std::size_t pieces = 0;
        bool letters = true;
        for (std::size_t start = 0;;) {
            const std::size_t at = t.find(separator, start);
            const std::string_view piece = t.substr(start, at == std::string_view::npos ? at : at - start);
            letters &= piece.size() == 1 && piece[0] >= 'A' && piece[0] <= 'Z';
            joined += piece;
            ++pieces;
            if (at == std::string_view::npos)
                break;
            start = at + separator.size();
        }
        if (pieces >= 3 && letters)
            out.add(abbreviation_weight, 0, KnHead::name, [&] { return kn_name_token(joined); });
    }
}

void kn_roman_readings(std::string_view chunk, KnReadings& out)
{
    const auto cardinal = [](std::string_view r) { return kn_tsv_lookup(KnTable::roman_cardinals, r).has_value(); };
    for (const std::string& word : kn_roman_context_words())
        for (const char separator : {' ', '-'}) {
            // The size test comes first because it makes chunk[word.size()] a valid index. The
            // fields are written in the order of the text, word first here and numeral first in
            // the branch below.
            if (chunk.size() > word.size() && chunk.starts_with(word) && chunk[word.size()] == separator) {
                const std::string_view r = chunk.substr(word.size() + 1);
                if (cardinal(r))
                    out.add(roman_weight, 0, KnHead::other, [&] {
                        return "roman { preserve_order: true key_cardinal: \"" + word + "\" integer: \"" + std::string(r) + "\" }";
                    });
            }
            if (chunk.size() > word.size() && chunk.ends_with(word) && chunk[chunk.size() - word.size() - 1] == separator) {
                const std::string_view r = chunk.substr(0, chunk.size() - word.size() - 1);
                if (cardinal(r))
                    out.add(roman_weight, 0, KnHead::other, [&] {
                        return "roman { preserve_order: true integer: \"" + std::string(r) + "\" key_cardinal: \"" + word + "\" }";
                    });
            }
        }
    // Without a space, head is the whole chunk and tail is empty. An ordinal such as "IVನೇ" then
    // stands alone; with a tail it is read only if everything after the first space is a context
    // word.
    const std::size_t space = chunk.find(' ');
    const std::string_view head = chunk.substr(0, space);
    const std::optional<std::string_view> tail =
        space == std::string_view::npos ? std::nullopt : std::optional<std::string_view>(chunk.substr(space + 1));
    for (const std::string_view ending : {std::string_view("ನೇ"), std::string_view("ನೆ")}) {
        if (!head.ends_with(ending))
            continue;
        const std::string_view r = head.substr(0, head.size() - ending.size());
        const auto ordinal = kn_tsv_lookup(KnTable::roman_ordinals, r);
        if (!ordinal)
            continue;
        const std::string start = "roman { preserve_order: true integer: \"" + std::string(r) + "\" default_ordinal: \"" +
                                  std::string(*ordinal) + "\"";
        if (!tail)
            out.add(roman_weight, 0, KnHead::other, [&] { return start + " }"; });
        else if (kn_is_roman_context_word(*tail))
            out.add(roman_weight, 0, KnHead::other, [&] { return start + " key_cardinal: \"" + std::string(*tail) + "\" }"; });
    }
}

// Adds every reading that fits the chunk. The readers down to the electronic one may see chunks
// with spaces or digits alone; those after the next return do not.
void kn_tag_other(std::string_view chunk, KnReadings& out)
{
    kn_abbreviation_readings(chunk, out);
    kn_initialism_readings(chunk, out);
    if (has_roman_letter(chunk))
        kn_roman_readings(chunk, out);
    kn_telephone_readings(chunk, out);
    if (!chunk.empty() && electronic_may_start(chunk))
        kn_electronic_readings(chunk, out);
    if (kn_any_char(chunk, is_unicode_white_space) || every_code_point(chunk, kn_is_digit))
        return;
    // From here on a chunk needs a digit, a hyphen, a slash, a caret or a superscript two or
    // three, so plain words stop here.
    if (!kn_any_char(chunk, [](char32_t c) { return kn_is_digit(c) || c == '-' || c == '/' || c == '^' || c == 0xB2 || c == 0xB3; }))
        return;
    if (code_point_count(chunk) < 2)
        return;
    if (chunk.find('^') != std::string_view::npos)
        kn_power_readings(chunk, out);
    // Must stay above the next test, which returns for money, measures and the like, and would
    // keep such chunks from this reader.
    kn_dotted_readings(chunk, out);
    // Forms the other readers take, tested cheapest first.
    if (every_code_point(chunk, [](char32_t c) { return is_ascii_letter(c) || c == '-' || c == '/'; }) || is_dimension(chunk) ||
        is_written_ordinal(chunk) || is_decade(chunk) || is_money(chunk) || is_measure(chunk))
        return;
    // Runs in addition to the mixed-code reader, not in place of it, so a chunk with "²" may get
    // readings from both.
    if (chunk.find("²") != std::string_view::npos || chunk.find("³") != std::string_view::npos ||
        chunk.find("-^") != std::string_view::npos || chunk.find("/^") != std::string_view::npos)
        kn_unit_expression_readings(chunk, out);
    kn_mixed_code_readings(chunk, out);
}

// Returning false stops nothing already read; it only says that these forms give no cause to grow
// the chunk. The tests mirror the readers above: "U." may become "U. S. A.", and a context word or
// a Roman numeral may be followed by the other.
bool kn_other_may_continue(std::string_view chunk)
{
    if (!chunk.empty() && (chunk[0] == '(' || chunk[0] == '+' || (chunk[0] >= 'A' && chunk[0] <= 'Z' && chunk.ends_with('.'))))
        return true;
    if (kn_is_roman_context_word(chunk))
        return true;
    if (!chunk.empty() && chunk[0] >= 'A' && chunk[0] <= 'Z' && kn_tsv_lookup(KnTable::roman_cardinals, chunk))
        return true;
    // Either ending is two Kannada characters of three bytes each, so a chunk under six bytes
    // cannot hold one.
    if (chunk.size() >= 6)
        for (const std::string_view ending : {std::string_view("ನೇ"), std::string_view("ನೆ")})
            if (chunk.ends_with(ending) && kn_tsv_lookup(KnTable::roman_ordinals, chunk.substr(0, chunk.size() - ending.size())))
                return true;
    if (chunk.size() >= 3 && chunk.substr(1, 2) == ":\\")
        return true;
    // A table entry of three words keeps the chunk growing after its first and second word, as the
    // next character in the entry is a space both times.
    if (kn_abbreviation_has_space())
        for (const KnRow& row : kn_table_rows(KnTable::abbreviations))
            if (row.written.size() > chunk.size() && row.written.starts_with(chunk) && row.written[chunk.size()] == ' ')
                return true;
    // Tries each tail of the chunk, since the words may begin in its middle. Continuation bytes
    // are skipped so that no tail starts inside a UTF-8 character.
    for (std::size_t p = 0; p < chunk.size(); ++p)
        if (!is_continuation_byte(chunk[p]) && kn_card_pin_words(chunk.substr(p)))
            return true;
    return false;
}

// All or nothing: one character without a name in the table, or empty text, gives nullopt.
// Capitals are lowered before the lookup, so "AB" and "ab" give the same two names with a space
// between.
std::optional<std::string> kn_spell_letters(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::string out;
    for (const char c : text) {
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        const auto name = kn_tsv_lookup(KnTable::letter_words, std::string_view(&lower, 1));
        if (!name)
            return std::nullopt;
        if (!out.empty())
            out += ' ';
        out += *name;
    }
    return out;
}

} // namespace tavro::normaliser::kn
