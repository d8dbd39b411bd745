/*
 * Turns whole numbers into Hungarian words, adds range and ordinal endings to them, and reads
 * written digits back into values. The words come from embedded tables gathered once into a shared
 * Words object; number_words cuts a value into three-digit groups and has words_below_thousand
 * spell them. The range and ordinal helpers work on finished UTF-8 text and choose an ending by
 * how the word ends. read_number lists several candidate readings and leaves the choice to its
 * caller.
 */
#include "lang/hu/numbers.h"

#include "built_once.h"
#include "lang/hu/tables.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::hu {
namespace {

struct Words {
    // hundreds holds what stands before "száz", tens the round tens, and tens_prefix the form a
    // unit follows (the "huszon" of 21). A "-" in the table is stored as an empty string.
    std::array<std::string, 10> units, hundreds, tens, tens_prefix;
    std::array<std::string, 8> scales; // by group index; 0 unused
};

Words build_words()
{
    Words w;
    for (const TsvRow& row : number_word_rows()) {
        const unsigned v = static_cast<unsigned>(row.at(0).at(0) - '0');
        w.units.at(v) = row.at(1);
        w.hundreds.at(v) = row.at(2) == "-" ? "" : row.at(2);
        w.tens.at(v) = row.at(3) == "-" ? "" : row.at(3);
        w.tens_prefix.at(v) = row.at(4) == "-" ? "" : row.at(4);
    }
    for (const TsvRow& row : scale_word_rows())
        w.scales.at(static_cast<unsigned>(row.at(0).at(0) - '0')) = row.at(1);
    return w;
}

const Words& words()
{
    return built_once<Words, build_words>();
}

// The vowel that decides between "tól" and "től": the last back or front
// vowel of the word.
bool takes_back_suffix(std::string_view word)
{
    // "i" and "í" are in neither list, so a word with no other vowel, such as "tíz", falls through
    // to "től".
    const std::u32string_view back = U"aáoóuú";
    const std::u32string_view front = U"eéöőüű";
    for (std::size_t i = word.size(); i-- > 0;) {
        if (is_continuation_byte(word[i]))
            continue;
        std::size_t length = 0;
        const char32_t c = decode_at(word, i, length);
        if (back.find(c) != std::u32string_view::npos)
            return true;
        if (front.find(c) != std::u32string_view::npos)
            return false;
    }
    return false;
}

} // namespace

void words_below_thousand(unsigned n, std::string& out)
{
    const Words& w = words();
    if (n == 0) {
        out += w.units[0];
        return;
    }
    if (const unsigned h = n / 100; h > 0) {
        // One hundred is plain "száz" with no "egy": 122 gives "száz", then "huszon" and "kettő".
        if (h > 1)
            out += w.hundreds[h];
        out += "száz";
    }
    const unsigned r = n % 100;
    if (r == 0)
        return;
    if (r < 10)
        out += w.units[r];
    else if (r % 10 == 0)
        out += w.tens[r / 10];
    else
        out += w.tens_prefix[r / 10] + w.units[r % 10];
}

void number_words(Value value, std::string& out, bool write_egy)
{
    if (value == 0) {
        words_below_thousand(0, out);
        return;
    }
    // Lowest group first: 2021 gives groups[0] = 21 and groups[1] = 2. Eight groups hold 24
    // digits, which is where the limit of 10^24 comes from; higher digits would not be spoken.
    std::array<unsigned, 8> groups{};
    for (unsigned& g : groups) {
        g = static_cast<unsigned>(value % 1000);
        value /= 1000;
    }
    const Words& w = words();
    bool first = true;
    for (std::size_t k = groups.size(); k-- > 0;) {
        const unsigned g = groups[k];
        if (g == 0)
            continue;
        // A hyphen joins the groups, except that the units follow a thousands group of one
        // directly: 2021 is "kettőezer-huszonegy", 1021 is "ezerhuszonegy".
        if (!first && !(k == 0 && groups[1] == 1))
            out += '-';
        first = false;
        if (k == 0) {
            words_below_thousand(g, out);
        } else if (g == 1) {
            // A thousands group of one stays plain "ezer" even when write_egy is set.
            if (k >= 2 && write_egy)
                out += w.units[1];
            out += w.scales[k];
        } else {
            words_below_thousand(g, out);
            // Two before "millió" and the larger scales is "két" ("kétmillió").
            if (k >= 2 && out.ends_with("kettő"))
                out.replace(out.size() - std::string_view("kettő").size(), std::string_view("kettő").size(), "két");
            out += w.scales[k];
        }
    }
}

std::string number_words(Value value, bool write_egy)
{
    std::string out;
    number_words(value, out, write_egy);
    return out;
}

std::string from_form(std::string_view word)
{
    if (!word.empty() && word.back() == 'a')
        return std::string(word.substr(0, word.size() - 1)) + "ától";
    return std::string(word) + (takes_back_suffix(word) ? "tól" : "től");
}

std::string until_form(std::string_view word)
{
    if (!word.empty() && word.back() == 'a')
        return std::string(word.substr(0, word.size() - 1)) + "áig";
    return std::string(word) + "ig";
}

std::string fix_suffixed_stem(std::string_view text)
{
    if (text.size() >= 6)
        for (const TsvRow& row : stem_contraction_rows())
            if (text.ends_with(row.at(0)))
                return std::string(text.substr(0, text.size() - row[0].size())) + row.at(1);
    return std::string(text);
}

std::string ordinal_word(std::string_view cardinal)
{
    // An exception must equal the whole word and is tried before the endings: "egy" becomes
    // "első", while "huszonegy" goes on to the endings. The first ending that matches wins, so the
    // order of the table rows counts.
    for (const TsvRow& row : ordinal_exception_rows())
        if (cardinal == row.at(0))
            return row.at(1);
    for (const TsvRow& row : ordinal_ending_rows())
        if (cardinal.ends_with(row.at(0)))
            return std::string(cardinal.substr(0, cardinal.size() - row[0].size())) + row.at(1);
    return std::string(cardinal);
}

std::string range_words(bool first_negative, Value first, bool second_negative, Value second)
{
    return std::string(first_negative ? "mínusz " : "") + from_form(number_words(first, true)) + " " +
           (second_negative ? "mínusz " : "") + until_form(number_words(second, true));
}

std::int64_t number_adjustment(Value value)
{
    std::int64_t adjustment = 0;
    // Starts at the millions, so a thousands group of one adds nothing: 1,001,001 gives -1000 and
    // 1,001,000,000 gives -2000.
    for (Value q = value / 1000000; q > 0; q /= 1000)
        if (q % 1000 == 1)
            adjustment -= 1000;
    return adjustment;
}

NumberReadings read_number(std::span<const char32_t> chars, std::size_t start)
{
    NumberReadings out;
    if (start >= chars.size() || !is_ascii_digit(chars[start]))
        return out;
    if (chars[start] == '0') {
        out.items[out.count++] = {start + 1, 0};
        return out;
    }
    Value value = 0;
    std::size_t pos = start;
    // Each digit adds a reading, so a run fills at most 24 of the 32 items, and a value of 24
    // digits fits easily in 128 bits.
    while (pos < chars.size() && is_ascii_digit(chars[pos]) && pos - start < 24) {
        value = value * 10 + (chars[pos] - '0');
        ++pos;
        out.items[out.count++] = {pos, value};
    }
    std::size_t digits = pos - start;
    // Separators are tried only after a short run: "12.345" gives 1, 12 and 12345, while
    // "1234.567" stops at 1234.
    if (digits > 3)
        return out;
    // With 21 digits read, one more group still keeps to 24. The separators may be mixed within
    // one number.
    while (digits <= 21 && pos + 3 < chars.size() && (chars[pos] == '.' || chars[pos] == ' ') &&
           is_ascii_digit(chars[pos + 1]) && is_ascii_digit(chars[pos + 2]) && is_ascii_digit(chars[pos + 3])) {
        value = value * 1000 + (chars[pos + 1] - '0') * 100 + (chars[pos + 2] - '0') * 10 + (chars[pos + 3] - '0');
        pos += 4;
        digits += 3;
        out.items[out.count++] = {pos, value};
    }
    return out;
}

bool all_digits(std::span<const char32_t> chars, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        if (!is_ascii_digit(chars[i]))
            return false;
    // An empty range does not count as digits. The caller must keep to within chars.
    return from < to;
}

bool is_hu_letter(char32_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    switch (c) {
    case U'Á': case U'É': case U'Í': case U'Ó': case U'Ö': case U'Ú': case U'Ü': case U'Ő': case U'Ű':
    case U'á': case U'é': case U'í': case U'ó': case U'ö': case U'ú': case U'ü': case U'ő': case U'ű':
        return true;
    default:
        return false;
    }
}

} // namespace tavro::normaliser::hu
