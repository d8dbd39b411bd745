// Roman numerals that a word in front tells how to say: a division word
// reads a number ("kapitel XIV", "kapitel fjorton"), a regnal name an
// ordinal ("Karl XII", "Karl den tolfte").

#include "lang/sv/tables.h"
#include "lang/sv/taggers.h"

#include "lang/common/numbers.h"
#include "lang/common/spaces.h"

#include <string_view>

namespace tavro::normaliser::sv {
namespace {

// The length limit below depends on this bound: 2388 takes 13 letters, but 2888 would take 14, so
// the two must be raised together.
constexpr unsigned most_roman = 2499;
constexpr unsigned most_regnal = 39;
// The longest standard form up to 2499, "MMCCCLXXXVIII": no longer run of
// letters is a numeral.
constexpr std::size_t longest_numeral = 13;
constexpr std::string_view nbsp = "\u00A0";

bool is_roman_letter(char32_t c)
{
    return c == U'I' || c == U'V' || c == U'X' || c == U'L' || c == U'C' || c == U'D' || c == U'M';
}

bool word_then_blank(SvText text, std::size_t pos, const CodePoints& word)
{
    // At least one character must follow the blank, so the caller can start a numeral there. This
    // bound is tested first and also keeps the compared view inside the text.
    const std::size_t blank = pos + word.size();
    return blank + 1 < text.size() && text[blank] == U' ' &&
           std::u32string_view(text.data() + pos, word.size()) == std::u32string_view(word.data(), word.size());
}

// Calls numeral(end, value) for each prefix of the Roman letters at `from`
// that is the standard form of a value.
template <class Numeral>
void each_numeral_prefix(SvText text, std::size_t from, Numeral&& numeral)
{
    // Shorter prefixes are offered too: "XIV" gives 10 for "X", 11 for "XI" and 14 for the whole.
    // A prefix without a value is passed over and the loop goes on to the next letter.
    for (std::size_t end = from + 1; end <= text.size() && end - from <= longest_numeral && is_roman_letter(text[end - 1]);
         ++end)
        if (const auto value = sv_roman_value(text.subspan(from, end - from)))
            numeral(end, *value);
}

} // namespace

std::optional<unsigned> sv_roman_value(SvText numeral)
{
    if (numeral.empty() || numeral.size() > longest_numeral)
        return std::nullopt;
    for (char32_t c : numeral)
        if (!is_roman_letter(c))
            return std::nullopt;
    // The reader may stop before the end, so its end is compared with the length: letters left
    // over mean that the span as a whole has no value.
    const auto read = read_roman(numeral, 0, RomanOptions{true, 1, most_roman, LetterCase::upper});
    if (!read || read->end != numeral.size())
        return std::nullopt;
    return read->value;
}

// Tries the division words and then the regnal names that start with the character at `pos`, and
// returns a reading for each numeral prefix that fits. The readings may overlap and differ in
// length; choosing between them is left to the caller.
std::vector<SvRomanReading> sv_tag_roman(SvText text, std::size_t pos)
{
    std::vector<SvRomanReading> readings;
    if (pos >= text.size())
        return readings;
    const char32_t c = text[pos];
    if (const auto words = sv_roman_context_words().find(c); words != sv_roman_context_words().end()) {
        for (const SvKeyedRow& row : words->second) {
            if (!word_then_blank(text, pos, row.written))
                continue;
            const std::size_t from = pos + row.written.size() + 1;
            each_numeral_prefix(text, from, [&](std::size_t end, unsigned value) {
                // A lone C, D, L or M gives no number here, while I, V and X do. Longer numerals
                // that start with those letters still count, such as "CD" for 400.
                const char32_t single = end - from == 1 ? text[from] : 0;
                if (single == U'C' || single == U'D' || single == U'L' || single == U'M')
                    return;
                std::string number;
                // The result needs no check, as the value is 1 to 2499 and so always a valid digit
                // string. With both flags false a final one is "ett": "kapitel I" becomes "kapitel
                // ett".
                sv_spell_digits(number, std::to_string(value), false, false);
                readings.push_back({row.spoken + std::string(nbsp) + no_break_spaces(number), end});
            });
        }
    }
    if (const auto names = sv_regnal_names().find(c); names != sv_regnal_names().end()) {
        for (const SvKeyedRow& name : names->second) {
            if (!word_then_blank(text, pos, name.written))
                continue;
            const std::size_t from = pos + name.written.size() + 1;
            each_numeral_prefix(text, from, [&](std::size_t end, unsigned value) {
                if (value > most_regnal)
                    return;
                const auto ordinal = sv_ordinal_words(std::to_string(value));
                if (!ordinal)
                    return;
                std::string words = name.spoken + std::string(nbsp) + "den" + std::string(nbsp) + no_break_spaces(*ordinal);
                // The plain reading is kept beside the longer ones. "Karl XII." adds one with the
                // same words that also takes the full stop, and "Karl XII:s" adds the genitive
                // "Karl den tolftes", which ends after the "s".
                readings.push_back({words, end});
                if (end < text.size() && text[end] == U'.')
                    readings.push_back({words, end + 1});
                else if (end + 1 < text.size() && text[end] == U':' && (text[end + 1] == U's' || text[end + 1] == U'S'))
                    readings.push_back({words + "s", end + 2});
            });
        }
    }
    return readings;
}

} // namespace tavro::normaliser::sv
