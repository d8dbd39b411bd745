/*
 * Reads digit text into a value and turns values into Russian words, mostly by looking up table
 * columns by digit. Cardinals are built from groups of three digits, billions first, with each
 * group's words followed by its scale noun. An ordinal is a stem plus an ending: leading groups
 * stay cardinal, the last nonzero group supplies the stem, and the ending class returned with it
 * picks the ending. Word lists hold views into the tables and the scale nouns, and are joined into
 * a string at the end. Values are expected to stay below 10^12, the most that three scales cover.
 */
#include "lang/ru/number.h"

#include "built_once.h"
#include "lang/ru/chars.h"
#include "lang/ru/tables.h"
#include "lang/common/spaces.h"
#include "text/ascii_chars.h"

#include <array>
#include <charconv>
#include <vector>

namespace tavro::normaliser::ru {
namespace {

// Columns of number_words.tsv after the digit.
enum Column { units_nominative = 1, units_feminine, units_genitive, units_feminine_genitive, teens, teens_genitive,
              tens, tens_genitive, hundreds, hundreds_genitive };

// The digit is used directly as the row index, so the table's rows must run in digit order. In the
// teens columns row u stands for 10 + u, which puts ten in row 0. Callers keep views of the
// returned string, so it has to be a reference into the table and not a copy.
const std::string& number_word(unsigned digit, int column)
{
    return ru_number_words()[digit][static_cast<std::size_t>(column)];
}

using Stems = std::array<std::pair<std::string, int>, 1000>;

// Spreads the rows (value, stem, ending class) over an array indexed by value, which must lie in 0
// to 999. A value without a row keeps an empty stem and class 0, and rows with fewer than three
// fields are skipped.
Stems build_stems()
{
    Stems stems;
    for (const TsvRow& row : ru_ordinal_stems())
        if (row.size() >= 3)
            stems[static_cast<std::size_t>(std::stoul(row[0]))] = {row[1], std::stoi(row[2])};
    return stems;
}

// The array is built from the table once and then shared by later calls. The index is not checked,
// so value must be below 1000.
const std::pair<std::string, int>& stem_of(unsigned value)
{
    static const BuiltOnce<Stems> stems(build_stems);
    return stems.get()[value];
}

// Rows are forms and columns are ending classes, shifted by one because column 0 is not an ending:
// class 2 in form 3 is row 3, column 3.
const std::string& ending(int ending_class, int form)
{
    return ru_ordinal_endings()[static_cast<std::size_t>(form)][static_cast<std::size_t>(ending_class) + 1];
}

// Appends the words for 0 to 999. Zero appends nothing, so callers that need a word for it must
// supply one themselves.
void below_thousand(unsigned value, bool feminine, bool genitive, std::vector<std::string_view>& words)
{
    if (value >= 100)
        words.push_back(number_word(value / 100, genitive ? hundreds_genitive : hundreds));
    const unsigned t = value / 10 % 10;
    const unsigned u = value % 10;
    // A teen is one word covering both tens and units, so the units step must not run after it.
    // For 310 the hundreds word is followed by teens row 0.
    if (t == 1) {
        words.push_back(number_word(u, genitive ? teens_genitive : teens));
        return;
    }
    if (t >= 2)
        words.push_back(number_word(t, genitive ? tens_genitive : tens));
    if (u != 0) {
        // Gender changes the units alone; hundreds, tens and teens have no feminine column.
        const int column = genitive ? (feminine ? units_feminine_genitive : units_genitive)
                                    : (feminine ? units_feminine : units_nominative);
        words.push_back(number_word(u, column));
    }
}

struct Scale {
    std::uint64_t size;
    // The first three positions equal form_one, form_few and form_many, so a nominative form can
    // index the array directly.
    std::array<std::string_view, 5> nouns; // one, few, many; genitive one, genitive other
};

// The order matters: leading_words takes scales from the front, and the tests for i == 2 pick out
// the thousands, whose noun is feminine.
constexpr std::array<Scale, 3> scales{{
    {1'000'000'000, {"миллиард", "миллиарда", "миллиардов", "миллиарда", "миллиардов"}},
    {1'000'000, {"миллион", "миллиона", "миллионов", "миллиона", "миллионов"}},
    {1'000, {"тысяча", "тысячи", "тысяч", "тысячи", "тысяч"}},
}};

// In the genitive ru_agreement_form answers form_genitive_one or form_many. The latter is 2, the
// nominative slot, so it has to be mapped to slot 4. A genitive group of 21 gives slot 3, a group
// of 5 slot 4.
std::string_view scale_noun(const Scale& scale, std::uint64_t group, bool genitive)
{
    const std::uint8_t form = ru_agreement_form(group, genitive);
    if (genitive)
        return scale.nouns[form == form_genitive_one ? 3 : 4];
    return scale.nouns[form];
}

std::string joined(const std::vector<std::string_view>& words)
{
    return join_with_spaces(words);
}

// The words of the first scale groups of an ordinal (billions, then
// millions, then thousands), a lone one as the bare noun.
void leading_words(std::uint64_t value, std::size_t scale_count, std::vector<std::string_view>& words)
{
    for (std::size_t i = 0; i < scale_count; ++i) {
        const Scale& scale = scales[i];
        const auto group = static_cast<unsigned>(value / scale.size % 1000);
        if (group == 0)
            continue;
        // A group of one drops its numeral: 1005 opens with "тысяча", not "одна тысяча". A group
        // of 21 keeps its words, in the feminine when it counts thousands.
        if (group != 1)
            below_thousand(group, i == 2, false, words);
        words.push_back(scale.nouns[group == 1 ? 0 : ru_agreement_form(group, false)]);
    }
}

// The empty check rejects the gap between two adjacent separators.
bool is_digit_text(std::string_view text)
{
    return !text.empty() && all_ascii_digits(text);
}

} // namespace

std::uint8_t ru_agreement_form(std::uint64_t value, bool genitive)
{
    // 11 to 14 must be tested before the last digit, or 112 would be taken for a "few" number
    // because it ends in 2. So 21 gives form_one, 22 form_few, and both 0 and 112 form_many.
    const std::uint64_t last_two = value % 100;
    if (last_two >= 11 && last_two <= 14)
        return form_many;
    const std::uint64_t last = value % 10;
    if (last == 1)
        return genitive ? form_genitive_one : form_one;
    if (last >= 2 && last <= 4)
        return genitive ? form_many : form_few;
    return form_many;
}

ParsedNumber ru_read_number(std::string_view text, bool genitive)
{
    // The result is filled in only once the text is accepted, so every rejection returns form_none
    // and ok() is false.
    ParsedNumber out;
    if (text.empty())
        return out;
    if (all_ascii_digits(text)) {
        // The limit counts written digits, leading zeros included. Longer runs pass only when they
        // are all zeros, which keeps the value within the three scales.
        if (text.size() > 12) {
            if (text.find_first_not_of('0') != std::string_view::npos)
                return out;
            out.value = 0;
        } else {
            std::from_chars(text.data(), text.data() + text.size(), out.value);
        }
        out.weight = 0;
        out.form = ru_agreement_form(out.value, genitive);
        return out;
    }
    if (!is_ascii_digit(static_cast<unsigned char>(text[0])))
        return out;
    std::string_view separator;
    std::int64_t weight = 0;
    // One separator is chosen for the whole text. In "1.000 000" the full stop wins, and the piece
    // "000 000" then fails the digit test.
    if (text.find('.') != std::string_view::npos) {
        separator = ".";
        weight = 110000;
    } else if (text.find("\u00A0") != std::string_view::npos) {
        separator = "\u00A0";
        weight = 10000;
    } else if (text.find(' ') != std::string_view::npos) {
        separator = " ";
        weight = 10000;
    } else {
        return out;
    }
    std::uint64_t value = 0;
    std::size_t digits = 0;
    std::size_t pieces = 0;
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(separator, at);
        const std::string_view piece = text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
        const bool head = pieces == 0;
        if (!is_digit_text(piece) || (head ? piece.size() > 3 : piece.size() != 3))
            return out;
        unsigned group = 0;
        std::from_chars(piece.data(), piece.data() + piece.size(), group);
        // Tested before the multiplication, since unsigned overflow would wrap silently into a
        // wrong value.
        if (value > (UINT64_MAX - group) / 1000)
            return out;
        value = value * 1000 + group;
        digits += piece.size();
        ++pieces;
        if (next == std::string_view::npos)
            break;
        // Advances by the separator's size because a no-break space takes two bytes in UTF-8.
        at = next + separator.size();
    }
    if (pieces < 2 || (digits > 12 && value != 0))
        return out;
    out.value = value;
    out.weight = weight;
    out.form = ru_agreement_form(value, genitive);
    return out;
}

std::string ru_cardinal_words(std::uint64_t value, bool feminine, bool genitive)
{
    // Zero has no nonzero group and would otherwise give an empty string.
    if (value == 0)
        return genitive ? "нуля" : "ноль";
    std::vector<std::string_view> words;
    for (std::size_t i = 0; i < scales.size(); ++i) {
        const Scale& scale = scales[i];
        const auto group = static_cast<unsigned>(value / scale.size % 1000);
        if (group == 0)
            continue;
        // Thousands are always feminine, whatever the caller asks; the feminine argument reaches
        // just the last group. With it set, 2001 has feminine units in both places.
        below_thousand(group, i == 2, genitive, words);
        words.push_back(scale_noun(scale, group, genitive));
    }
    below_thousand(static_cast<unsigned>(value % 1000), feminine, genitive, words);
    return joined(words);
}

std::pair<std::string, int> ru_ordinal_stem(std::uint64_t value)
{
    if (value == 0)
        return stem_of(0);
    const auto last = static_cast<unsigned>(value % 1000);
    const auto thousands = static_cast<unsigned>(value / 1000 % 1000);
    const auto millions = static_cast<unsigned>(value / 1'000'000 % 1000);
    const auto billions = static_cast<unsigned>(value / 1'000'000'000 % 1000);
    std::vector<std::string_view> words;
    std::string stem;
    int ending_class = 1;
    // The lowest nonzero group becomes the ordinal. 2023 takes the thousands as cardinal words,
    // then the tens word for 2, then the stem of 3.
    if (last != 0) {
        leading_words(value, 3, words);
        const unsigned t = last / 10 % 10;
        const unsigned u = last % 10;
        // Round hundreds such as 200 are skipped here because their whole word is the stem,
        // fetched in the last branch. 210 does get its hundreds word, followed by the stem of 10.
        if (last >= 100 && !(u == 0 && t == 0))
            words.push_back(number_word(last / 100, hundreds));
        if (t == 1) {
            stem = stem_of(10 + u).first;
        } else if (u != 0) {
            if (t >= 2)
                words.push_back(number_word(t, tens));
            std::tie(stem, ending_class) = stem_of(u);
        } else if (t >= 2) {
            std::tie(stem, ending_class) = stem_of(t * 10);
        } else {
            stem = stem_of(last).first;
        }
    } else if (thousands != 0) {
        // The thousands are left out of the leading words because they fuse with the stem:
        // 1,002,000 gives "миллион двухтысячн".
        leading_words(value, 2, words);
        stem = ru_ordinal_compound_prefix(thousands) + "тысячн";
    } else if (millions != 0) {
        leading_words(value, 1, words);
        stem = ru_ordinal_compound_prefix(millions) + "миллионн";
    } else if (billions != 0) {
        stem = ru_ordinal_compound_prefix(billions) + "миллиардн";
    }
    std::string out = joined(words);
    if (!out.empty())
        out += ' ';
    return {out + stem, ending_class};
}

std::string ru_ordinal_compound_prefix(std::uint64_t value)
{
    // One adds no prefix, so 1000 gives the bare "тысячн".
    if (value <= 1)
        return {};
    std::string out;
    const auto h = static_cast<unsigned>(value / 100 % 10);
    const auto t = static_cast<unsigned>(value / 10 % 10);
    const auto u = static_cast<unsigned>(value % 10);
    // Parts are run together in the genitive, with three exceptions: "сто" for 100, the nominative
    // tens word for 90 and "одно" for a final 1.
    if (h == 1)
        out += "сто";
    else if (h >= 2)
        out += number_word(h, hundreds_genitive);
    if (t == 1)
        return out + number_word(u, teens_genitive);
    if (t == 9)
        out += number_word(9, tens);
    else if (t >= 2)
        out += number_word(t, tens_genitive);
    if (u == 1)
        out += "одно";
    else if (u >= 2)
        out += number_word(u, units_genitive);
    return out;
}

std::string ru_ordinal_words(std::uint64_t value, int form)
{
    // Leading words are already inside the stem, so the ending touches the last word alone.
    auto [stem, ending_class] = ru_ordinal_stem(value);
    return stem + ending(ending_class, form);
}

std::optional<std::string> ru_suffixed_ordinal_words(std::string_view text)
{
    const std::size_t hyphen = text.find('-');
    if (hyphen == std::string_view::npos)
        return std::nullopt;
    const std::string_view digits = text.substr(0, hyphen);
    const std::string_view rest = text.substr(hyphen + 1);
    // Grouped digits such as "1.000-й" are refused here, although ru_read_number could read them.
    if (!is_digit_text(digits))
        return std::nullopt;
    const ParsedNumber number = ru_read_number(digits, false);
    if (!number.ok())
        return std::nullopt;
    const std::uint64_t value = number.value;
    // This plural ending is accepted just for multiples of ten: "90-х" passes and "95-х" does not.
    if (rest == "х") {
        if (value % 10 != 0)
            return std::nullopt;
        const auto [stem, ending_class] = ru_ordinal_stem(value);
        return stem + (ending_class == 2 ? "ьих" : "ых");
    }
    if (rest == "е") {
        const auto [stem, ending_class] = ru_ordinal_stem(value);
        return stem + (ending_class == 2 ? "ье" : "ые");
    }
    // The row's second field is the form number for the written ending; an unlisted ending gives
    // no reading.
    const TsvRow* row = ru_find_row(ru_written_ordinal_endings(), rest);
    if (row == nullptr || row->size() < 2)
        return std::nullopt;
    return ru_ordinal_words(value, std::stoi((*row)[1]));
}

std::string ru_agree_with_unit(std::string words, int form, const UnitEntry& unit)
{
    // Replaces whole words only, by requiring the start of the text or a space before the match.
    // "двадцать два" becomes "двадцать две", while a longer word with the same tail is left alone.
    const auto replace_last = [&words](std::string_view from, std::string_view to) {
        if (words.ends_with(from) && (words.size() == from.size() || words[words.size() - from.size() - 1] == ' '))
            words.replace(words.size() - from.size(), from.size(), to);
    };
    if (unit.gender == Gender::feminine) {
        if (form == form_one)
            replace_last("один", "одна");
        else if (form == form_few)
            replace_last("два", "две");
        else if (form == form_genitive_one)
            replace_last("одного", "одной");
    } else if (unit.gender == Gender::neuter && form == form_one) {
        replace_last("один", "одно");
    }
    return words + ' ' + unit.forms[static_cast<std::size_t>(form)];
}

} // namespace tavro::normaliser::ru
