// Roman numerals next to names, division words, centuries and the world
// wars: "II. Mehmed", "Louis XIV", "XX. yüzyıl", "Bölüm IV".

#include "lang/tr/classes.h"
#include "lang/tr/number_words.h"
#include "lang/tr/tables.h"

#include <array>

namespace tavro::normaliser::tr {
namespace {

// Turns a Roman numeral or cardinal next to a known word into readings, trying each space as the
// split and looking both sides up in the tables. A number on the left becomes an ordinal before
// the word; a numeral on the right follows a division or a name. A numeral's value is its index in
// this list plus one, so the order must stay unbroken.
constexpr std::array<std::string_view, 21> small_romans{"I",   "II",   "III",   "IV",  "V",   "VI",   "VII",
                                                        "VIII", "IX",  "X",     "XI",  "XII", "XIII", "XIV",
                                                        "XV",  "XVI", "XVII", "XVIII", "XIX", "XX",   "XXI"};

} // namespace

// Exact and case-sensitive: "XIV" at index 13 gives 14, while "xiv", "XXII" and an empty text give
// none.
std::optional<unsigned> tr_small_roman_value(std::string_view text)
{
    for (std::size_t i = 0; i < small_romans.size(); ++i)
        if (small_romans[i] == text)
            return static_cast<unsigned>(i + 1);
    return std::nullopt;
}

void tr_roman_readings(std::string_view text, Readings& out)
{
    for (std::size_t space = text.find(' '); space != std::string_view::npos; space = text.find(' ', space + 1)) {
        // The right side is the whole rest, so "II. Dünya Savaşı" matches at its first space.
        const std::string_view left = text.substr(0, space), right = text.substr(space + 1);
        const std::string_view bare = left.ends_with(".") ? left.substr(0, left.size() - 1) : left;
        const std::optional<unsigned> left_value = tr_small_roman_value(bare);
        std::optional<std::string> number;
        if (left_value)
            number = std::to_string(*left_value);
        else if (tr_is_cardinal(bare))
            number = std::string(bare);
        // Only century words take plain digits as well as numerals.
        if (number) {
            if (const auto century = tr_lookup(tr_century_word_rows(), right))
                out.add([&] { return *tr_spell_ordinal(*number) + " " + *century; });
        }
        if (left_value) {
            if (right == "Dünya Savaşı")
                out.add([&] { return *tr_spell_ordinal(*number) + " dünya savaşı"; });
            if (const auto name = tr_lookup(tr_roman_follower_rows(), right))
                out.add([&] { return *tr_spell_ordinal(*number) + " " + *name; });
        }
        if (const std::optional<unsigned> right_value = tr_small_roman_value(right)) {
            if (const auto division = tr_lookup(tr_division_rows(), left))
                out.add([&] { return *division + " " + tr_cardinal_words_of(*right_value); });
            if (const auto name = tr_lookup(tr_roman_leader_rows(), left)) {
                // The ordinal comes first, the cardinal second; swapping them would change which
                // position the scanner gives each reading.
                out.add([&] { return *name + " " + *tr_spell_ordinal(std::to_string(*right_value)); });
                out.add([&] { return *name + " " + tr_cardinal_words_of(*right_value); });
            }
        }
    }
}

} // namespace tavro::normaliser::tr
