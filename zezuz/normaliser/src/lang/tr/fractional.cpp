// Ordinals, decimal numbers (also before a scale word) and fractions.

#include "lang/tr/classes.h"
#include "lang/common/one_space.h"
#include "lang/tr/number_words.h"
#include "lang/tr/tables.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::tr {
namespace {

// The colon at the front keeps the longer endings apart: ":inci" does not also end in ":nci", so a
// text matches one entry at most.
constexpr std::array<std::string_view, 8> ordinal_endings{".", ":a", ":inci", ":nci", ":üncü", ":uncu", ":ncı", ":ıncı"};
constexpr std::array<std::string_view, 4> chapter_words{"kap", "kap.", "bölüm", "kısım"};

// Anything that is no cardinal, the empty text included, is dropped here, so callers may pass
// whatever stands before the ending. The check also makes the dereference valid.
void add_ordinal(std::string_view number, Readings& out, std::string_view tail = {})
{
    if (tr_is_cardinal(number))
        out.add([&] { return *tr_spell_ordinal(number) + std::string(tail); });
}

// The readings of a fraction part of 1 or more digits.
void fraction_part_readings(std::string_view digits, Readings& out)
{
    // The index of the first digit that is not zero, which is also the number of leading zeros;
    // npos when all digits are zero.
    const std::size_t zeros = digits.find_first_not_of('0');
    if (digits.size() <= 3) {
        if (zeros == std::string_view::npos)
            out.add([&] { return *tr_spell_digits(digits); });
        else
            out.add([&] {
                std::string words;
                // Leading zeros are spoken one by one because the cardinal parser refuses them:
                // "05" becomes "sıfır beş" and "050" becomes "sıfır elli".
                for (std::size_t i = 0; i < zeros; ++i)
                    words += "sıfır ";
                return words + *tr_cardinal_words(digits.substr(zeros));
            });
    }
    // Digit by digit, unless that is what the reading above already says.
    const bool same_as_first = digits.size() == 1 || (digits.size() <= 3 && digits.size() - (zeros == std::string_view::npos ? digits.size() : zeros) <= 1);
    // "25" gets both "yirmi beş" and its digits one by one. "05" has one digit left after its
    // zeros, so both ways would say the same and the second is left out. Four digits or more have
    // this reading alone.
    if (!same_as_first)
        out.add([&] { return *tr_spell_digits(digits); });
}

} // namespace

// may_be_number in measure.cpp relies on this to tell a scale word from other letters inside a
// number.
bool tr_is_scale_word(std::string_view text)
{
    return tr_has_row(tr_scale_word_rows(), text);
}

void tr_ordinal_readings(std::string_view text, Readings& out)
{
    for (const std::string_view ending : ordinal_endings)
        if (text.ends_with(ending))
            add_ordinal(text.substr(0, text.size() - ending.size()), out);
    for (const std::string_view word : chapter_words) {
        // The size test comes before the look at the character in front of the word, which does
        // not exist when the text is the word alone.
        if (!text.ends_with(word) || text.size() == word.size() || text[text.size() - word.size() - 1] != ' ')
            continue;
        std::string_view number = text.substr(0, text.size() - word.size() - 1);
        // "3. bölüm" and "3 bölüm" both leave "3", so the full stop is optional before a chapter
        // word.
        if (number.ends_with("."))
            number.remove_suffix(1);
        add_ordinal(number, out, " bölüm");
    }
}

void tr_decimal_plain_readings(std::string_view text, Readings& out)
{
    std::string_view rest = text;
    const std::string_view sign = strip_minus(rest) ? "eksi " : "";
    // The last character must be a digit, so a mark found below has something after it and the
    // fraction is not empty.
    if (rest.empty() || rest.back() < '0' || rest.back() > '9')
        return;
    // Each mark is tried as the decimal point. In "1.234,5" the full stop fails because "234,5" is
    // not all digits; the comma passes with "1.234" as the whole part and gives "bin iki yüz otuz
    // dört virgül beş".
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] != ',' && rest[i] != '.')
            continue;
        const std::string_view whole = rest.substr(0, i);
        const std::string_view fraction = rest.substr(i + 1);
        // A mark that groups the whole part's digits is no decimal point too,
        // nor a full stop before a group of three that makes a grouped number
        // ("1.000" is a thousand).
        if (!is_ascii_digits(fraction) || !tr_is_cardinal(whole) || whole.find(rest[i]) != std::string_view::npos ||
            (rest[i] == '.' && fraction.size() == 3 && tr_is_cardinal(rest)))
            continue;
        // "0.125" gets this far although three digits follow the full stop: with its leading zero
        // it is no grouped number. Each reading of the fraction then makes one reading of the
        // whole, so "72,25" yields two.
        Readings parts = out.part();
        fraction_part_readings(fraction, parts);
        out.each(parts, [&](const std::string& f) {
            return std::string(sign) + *tr_cardinal_words(whole) + " virgül " + f;
        });
    }
}

// A text with a case suffix is handled first and on its own. Otherwise the number before a scale
// word is tried, and then the whole text as a plain decimal. A whole number alone gets no reading
// here; number_readings in measure.cpp adds that itself.
void tr_decimal_readings(std::string_view text, Readings& out)
{
    // "72,5'e", "32.50'ye": the case suffix on the fraction's number.
    if (const auto suffixed = tr_split_case_suffix(text)) {
        std::string_view rest = suffixed->number;
        const std::string_view sign = strip_minus(rest) ? "eksi " : "";
        // The mark a comma, or a full stop before no group of three
        // ("32.50'ye", not "1.000'e").
        std::size_t mark = rest.find(',');
        // A size of 4 from the mark on means the full stop and three characters. In "1.000" the
        // mark is at 1 and the size is 5, so it is taken as grouping.
        if (mark == std::string_view::npos && (mark = rest.find('.')) != std::string_view::npos && rest.size() - mark == 4)
            mark = std::string_view::npos;
        // With no mark, substr takes the whole number and the fraction stays empty. Then zeros is
        // npos and the test below adds nothing, as it also does for a fraction of zeros alone,
        // such as "5,00".
        const std::string_view whole = rest.substr(0, mark);
        const std::string_view fraction = mark == std::string_view::npos ? "" : rest.substr(mark + 1);
        const std::size_t zeros = fraction.find_first_not_of('0');
        if (tr_is_cardinal(whole) && is_ascii_digits(fraction) && fraction.size() <= 3 && zeros != std::string_view::npos)
            out.add([&] {
                std::string words = std::string(sign) + *tr_cardinal_words(whole) + " virgül ";
                for (std::size_t i = 0; i < zeros; ++i)
                    words += "sıfır ";
                words += *tr_cardinal_words(fraction.substr(zeros));
                // The suffix is fitted to the finished words, and this must happen before the next
                // statement moves them away.
                const std::string suffix = tr_harmonised_suffix(words, suffixed->suffix);
                return tr_words_with_suffix(std::move(words), suffix);
            });
        // Leaves even when nothing was added: a text with a split suffix is not tried as a scaled
        // or plain number.
        return;
    }
    const std::size_t space = text.rfind(' ');
    // The last space is the one before a possible scale word, so a number grouped with spaces
    // stays in one piece in front of it.
    if (space != std::string_view::npos && space > 0) {
        const std::string_view number = text.substr(0, space);
        if (const auto spoken = tr_lookup(tr_scale_word_rows(), text.substr(space + 1))) {
            const std::string scale(*spoken);
            if (tr_is_cardinal(number))
                out.add([&] { return *tr_cardinal_words(number) + " " + scale; });
            Readings plain = out.part();
            tr_decimal_plain_readings(number, plain);
            out.each(plain, [&](const std::string& r) { return r + " " + scale; });
        }
    }
    // Also runs for texts with a space, since the space may group digits: "1 000,5" is read here
    // as "bin virgül beş".
    tr_decimal_plain_readings(text, out);
}

void tr_fraction_readings(std::string_view text, Readings& out)
{
    std::string_view rest = text;
    const std::string_view sign = strip_minus(rest) ? "eksi " : "";
    // Every written fraction holds a "/" or is a character beyond ASCII.
    const bool may_hold_row = std::any_of(rest.begin(), rest.end(), [](char c) { return c == '/' || static_cast<unsigned char>(c) >= 0x80; });
    for (const WordRow& row : tr_fraction_rows()) {
        if (!may_hold_row)
            break;
        // An exact match is finished here, as no whole number is left in front of it.
        if (rest == row.written) {
            out.add([&] { return std::string(sign) + row.spoken; });
            continue;
        }
        if (!rest.ends_with(row.written))
            continue;
        // What stands before the fraction is the whole number, with or without one space: "3½" and
        // "3 ½" both leave "3".
        const std::string_view whole = drop_one_trailing_space(rest.substr(0, rest.size() - row.written.size()));
        if (whole.empty() || !tr_is_cardinal(whole))
            continue;
        out.add([&] {
            std::string word;
            // After a whole number a half has a word of its own, so "3 ½" is "üç buçuk" and not
            // the row's spoken form. A quarter is "üç tam çeyrek", and other rows take "tam"
            // before their words.
            if (row.written == "½" || row.written == "1/2")
                word = "buçuk";
            else if (row.written == "¼" || row.written == "1/4")
                word = "tam çeyrek";
            else
                word = "tam " + row.spoken;
            return std::string(sign) + *tr_cardinal_words(whole) + " " + word;
        });
    }
    // Runs besides the table, so "1/2" also gets "bir bölü iki". A second slash ends up in the
    // denominator, which is then no cardinal and is refused.
    const std::size_t slash = rest.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view numerator = rest.substr(0, slash);
        const std::string_view denominator = rest.substr(slash + 1);
        if (tr_is_cardinal(numerator) && tr_is_cardinal(denominator))
            out.add([&] {
                return std::string(sign) + *tr_cardinal_words(numerator) + " bölü " + *tr_cardinal_words(denominator);
            });
    }
}

} // namespace tavro::normaliser::tr
