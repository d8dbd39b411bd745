/*
 * Spells Italian cardinals from word tables that are loaded once, and weighs digit strings without
 * spelling them. A number is padded with zeros to 24 digits and cut into groups of three: six
 * groups with a scale word, then the last six digits with "mille" or "mila". The helpers append to
 * a per-thread scratch text and return false when a group has no reading; only a finished text is
 * copied to the caller, with its spaces evened out. The functions at the end adjust a final "un"
 * or "uno" for the verbalisers.
 */
#include "lang/it/number_words.h"

#include "built_once.h"
#include "lang/it/embedded_tables.h"
#include "per_thread.h"
#include "text/ascii_chars.h"
#include "text/word_table.h"

#include <array>

namespace tavro::normaliser::it {
namespace {

using DigitWords = std::array<std::string, 10>;

// The slot in each array is a digit from 0 to 9. A slot that no table row fills stays an empty
// string and adds nothing when appended. The arrays with uno and otto hold the complete word for
// tens plus 1 or 8, so no unit word follows them.
struct ItNumberWords {
    std::string zero;
    DigitWords unit_words;
    DigitWords teens;
    DigitWords tens;
    DigitWords tens_with_uno;
    DigitWords tens_with_otto;
    DigitWords hundreds;
};

// Slot d gets the word of the last row whose digits column has d at index.
DigitWords words_by_digit(std::string_view tsv, std::size_t index)
{
    DigitWords out;
    for (const WordTableEntry& row : load_tsv_table(tsv).entries)
        if (row.spoken.size() > index && row.spoken[index] >= '0' && row.spoken[index] <= '9')
            out[static_cast<std::size_t>(row.spoken[index] - '0')] = row.written;
    return out;
}

ItNumberWords build_number_words()
{
    ItNumberWords w;
    const WordTable zero = load_tsv_table(tables::zero_word_tsv());
    if (!zero.entries.empty())
        w.zero = zero.entries.front().written;
    w.unit_words = words_by_digit(tables::digit_words_tsv(), 0);
    // Teens share their first digit, so the second one picks the slot: a row for "14" fills slot
    // 4. The other tables go by the first digit, so "40" fills slot 4 of the tens.
    w.teens = words_by_digit(tables::teen_words_tsv(), 1);
    w.tens = words_by_digit(tables::tens_words_tsv(), 0);
    w.tens_with_uno = words_by_digit(tables::tens_uno_words_tsv(), 0);
    w.tens_with_otto = words_by_digit(tables::tens_otto_words_tsv(), 0);
    w.hundreds = words_by_digit(tables::hundred_words_tsv(), 0);
    return w;
}

const ItNumberWords& words()
{
    return built_once<ItNumberWords, build_number_words>();
}

// The result is used as an array index, so c has to be an ASCII digit; other characters would give
// an index outside the ten slots.
std::size_t digit(char c)
{
    return static_cast<std::size_t>(c - '0');
}

// Picks out the same pairs for which it_tens_units lowers the weight: "21" and "98" count, while
// "11" and "18" are teens with words of their own.
bool elided(char tens, char units)
{
    return tens >= '2' && tens <= '9' && (units == '1' || units == '8');
}

// The words are assembled here, then evened out into the caller's string.
struct SpellScratch {
    std::string text;
};

// Returns false for "000", and for "001" before a scale word, since the callers write "mille" or
// "un milione" for that themselves. Leading zeros only choose the branch: "045" goes to
// it_tens_units as '4' and '5'.
bool spell_three(std::string_view group, bool before_scale, std::string& out, std::int64_t& weight)
{
    if (group[0] != '0')
        return it_spell_hundreds(group, out, weight);
    if (group[1] != '0')
        return it_tens_units(group[1], group[2], out, weight);
    if (group[2] == '0' || (group[2] == '1' && before_scale))
        return false;
    out += words().unit_words[digit(group[2])];
    return true;
}

bool spell_six(std::string_view block, bool before_scale, std::string& out, std::int64_t& weight)
{
    const std::string_view thousands = block.substr(0, 3);
    const std::string_view units = block.substr(3);
    // With no thousands the last three digits stand alone, so "000000" ends in false and the
    // caller has to test for it first. "002001" takes the long way: "due", "mila", a space, "uno".
    if (thousands == "000")
        return spell_three(units, before_scale, out, weight);
    if (thousands == "001") {
        out += "mille";
    } else {
        if (!spell_three(thousands, true, out, weight))
            return false;
        out += "mila";
    }
    if (units == "000")
        return true;
    out += ' ';
    return spell_three(units, false, out, weight);
}

// A group of a thousand to the power of two or more: "un milione",
// "tre miliardi"; a single space follows either way.
bool spell_scale_group(std::string_view group, std::string_view one, std::string_view many, std::string& out,
                       std::int64_t& weight)
{
    if (group == "001") {
        out += "un ";
        out += one;
    } else if (group != "000") {
        if (!spell_three(group, true, out, weight))
            return false;
        out += ' ';
        out += many;
    }
    // An empty group still adds its space, so 1000000 starts with five spaces before "un milione";
    // it_spell_cardinal removes them.
    out += ' ';
    return true;
}

struct ScaleWords {
    std::string_view one;
    std::string_view many;
};

// From the highest group down: each a thousand times the next.
constexpr std::array<ScaleWords, 6> scale_words{{
    {"triliardo", "triliardi"},
    {"trilione", "trilioni"},
    {"biliardo", "biliardi"},
    {"bilione", "bilioni"},
    {"miliardo", "miliardi"},
    {"milione", "milioni"},
}};

// Besides refusing "007" and the empty string, this bounds the length for padded, whose
// subtraction would wrap above 24 digits, and keeps non-digits away from digit().
bool readable(std::string_view digits)
{
    if (digits.empty() || digits.size() > it_longest_number || (digits.size() > 1 && digits[0] == '0'))
        return false;
    for (const char c : digits)
        if (!is_ascii_digit(c))
            return false;
    return true;
}

std::string padded(std::string_view digits)
{
    return std::string(it_longest_number - digits.size(), '0').append(digits);
}

} // namespace

const std::string& it_zero_word()
{
    return words().zero;
}

// Units 1 and 8 take one elided word and lower the weight by 10000; teens leave it alone. When
// tens is '0' or no digit, the result is false and neither out nor weight has changed.
bool it_tens_units(char tens, char units, std::string& out, std::int64_t& weight)
{
    const ItNumberWords& w = words();
    if (tens == '1') {
        out += w.teens[digit(units)];
        return true;
    }
    if (tens < '2' || tens > '9')
        return false;
    const std::size_t t = digit(tens);
    if (units == '0') {
        out += w.tens[t];
    } else if (units == '1') {
        out += w.tens_with_uno[t];
        weight -= 10000;
    } else if (units == '8') {
        out += w.tens_with_otto[t];
        weight -= 10000;
    } else {
        out += w.tens[t];
        out += w.unit_words[digit(units)];
    }
    return true;
}

bool it_spell_hundreds(std::string_view group, std::string& out, std::int64_t& weight)
{
    const char h = group[0], t = group[1], u = group[2];
    if (h < '1' || h > '9')
        return false;
    if (h == '1') {
        // The space is added for a bare "100" too; it_spell_cardinal strips it, but a direct
        // caller receives it.
        out += "cento ";
    } else {
        out += words().hundreds[digit(h)];
        if (t == '0' && u == '0')
            return true;
        out += ' ';
    }
    if (t != '0')
        return it_tens_units(t, u, out, weight);
    if (u != '0')
        out += words().unit_words[digit(u)];
    return true;
}

bool it_spell_two_digits(std::string_view digits, std::string& out)
{
    std::int64_t weight = 0;
    if (digits.size() == 2) {
        // The weight is of no use here and is dropped. "05" becomes a space and the unit word,
        // while a lone "5" gets no space.
        if (digits[0] != '0')
            return it_tens_units(digits[0], digits[1], out, weight);
        out += ' ';
        if (digits[1] < '1' || digits[1] > '9')
            return false;
        out += words().unit_words[digit(digits[1])];
        return true;
    }
    if (digits.size() == 1 && digits[0] >= '1' && digits[0] <= '9') {
        out += words().unit_words[digit(digits[0])];
        return true;
    }
    return false;
}

void it_append_digit_word(char d, std::string& out)
{
    if (!out.empty())
        out += ' ';
    out += d == '0' ? words().zero : words().unit_words[digit(d)];
}

void it_spell_cardinal(std::string_view digits, std::string& out)
{
    if (!readable(digits))
        return;
    // Zero needs its own case, because a padded number of zeros alone would yield nothing but
    // spaces.
    if (digits == "0") {
        out += words().zero;
        return;
    }
    const std::string all = padded(digits);
    auto lease = PerThreadSlot<Exclusive<SpellScratch>>::get().borrow();
    std::string& text = lease->text;
    text.clear();
    std::int64_t weight = 0;
    const std::string_view v(all);
    // Entry g covers the three digits from g * 3, so "milione" takes digits 15 to 17. A failure
    // returns before out is touched.
    for (std::size_t g = 0; g < scale_words.size(); ++g)
        if (!spell_scale_group(v.substr(g * 3, 3), scale_words[g].one, scale_words[g].many, text, weight))
            return;
    // Without the zero test spell_six would return false for 2000000 and "due milioni" would be
    // lost.
    if (v.substr(18) != "000000" && !spell_six(v.substr(18), false, text, weight))
        return;
    // The spaces after "cento" and the scale words never reach the result
    // doubled or at its ends.
    bool first = true;
    // Only words of this number are counted, so text already in out gets no space before the first
    // one; that is up to the caller.
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ')
            ++i;
        if (i == start)
            break;
        if (!first)
            out += ' ';
        first = false;
        out.append(text, start, i - start);
    }
}

// Works from the digits alone: 1000021 has the groups "001", "000" and "021" at its end, which
// gives -1000 for "un milione" and -10000 for the elided 21, together -11000.
std::optional<std::int64_t> it_cardinal_weight(std::string_view digits)
{
    if (!readable(digits))
        return std::nullopt;
    const std::string all = padded(digits);
    std::int64_t weight = 0;
    for (std::size_t g = 0; g < 8; ++g)
        if (elided(all[g * 3 + 1], all[g * 3 + 2]))
            weight -= 10000;
    // Only the six groups with scale words are checked, so "mille" costs nothing.
    for (std::size_t g = 0; g < scale_words.size(); ++g)
        if (std::string_view(all).substr(g * 3, 3) == "001")
            weight -= 1000;
    return weight;
}

void it_fix_final_uno(std::string& s, std::size_t from)
{
    // Only the bytes from offset from onwards count, so an "un" that begins before it is left
    // alone, and an offset past the end changes nothing. "ún" is three bytes long in UTF-8.
    const std::size_t part = s.size() >= from ? s.size() - from : 0;
    if (part >= 2 && s.ends_with("un"))
        s.replace(s.size() - 2, 2, "uno");
    else if (part >= 3 && s.ends_with("ún"))
        s.replace(s.size() - 3, 3, "uno");
}

std::string it_string_with_uno(std::string_view text)
{
    std::string s(text);
    it_fix_final_uno(s, 0);
    return s;
}

std::string it_feminine_una(std::string_view text)
{
    std::string s(text);
    if (s.size() >= 3 && s.ends_with("uno"))
        s.replace(s.size() - 3, 3, "una");
    else if (s.ends_with("un"))
        s.replace(s.size() - 2, 2, "una");
    else if (s.size() >= 3 && s.ends_with("ún"))
        s.replace(s.size() - 3, 3, "una");
    return s;
}

} // namespace tavro::normaliser::it
