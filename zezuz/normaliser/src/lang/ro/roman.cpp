// Roman numerals after titles (read as cardinals), after rulers' names
// and school classes (read as ordinals), and before "secol".

#include "lang/ro/readers.h"

#include "lang/common/numbers.h"
#include "lang/ro/tables.h"

#include <array>

namespace tavro::normaliser::ro {
namespace {

// Kept apart from the loop in the function below, which stops at the largest listed value.
constexpr unsigned thirty = 30;

// Compares the text with the standard form of one value after another, so any other spelling of a
// number gives 0, which the caller takes as "no numeral". "XXX" is tested on its own and gives 30
// before the loop runs.
unsigned roman_value(std::string_view text)
{
    if (text == "XXX")
        return thirty;
    for (unsigned v = 1; v <= largest_listed_roman; ++v)
        if (roman_standard_form(v) == text)
            return v;
    return 0;
}

void add_titles(Words& out, std::string_view text)
{
    for (const auto& [written, spoken] : ro_title_prefixes()) {
        // The size test comes first so that the character after the title can be read. That
        // character must be a space, and everything after it must form one numeral.
        if (text.size() <= written.size() || !text.starts_with(written) || text[written.size()] != ' ')
            continue;
        const unsigned value = roman_value(text.substr(written.size() + 1));
        if (value == 0)
            continue;
        if (auto words = ro_number_words(std::to_string(value), masculine))
            out.push_back(spoken + " " + *words);
    }
}

void add_century_before(Words& out, std::string_view text)
{
    constexpr std::string_view secol = " secol";
    if (text.size() < secol.size() || !text.ends_with(secol))
        return;
    // "XX secol" hands on "XX". The flag is false for forms with "al" and true for those with "a",
    // here and in the two functions below.
    if (auto words = ro_roman_ordinal_words(text.substr(0, text.size() - secol.size()), false))
        out.push_back("al " + *words + std::string(secol));
}

void add_rulers(Words& out, std::string_view text)
{
    for (const std::string& name : ro_ruler_names()) {
        if (!text.starts_with(name))
            continue;
        const std::string_view rest = text.substr(name.size());
        // The first of a name has its own word and no "al" or "-lea" around it, so it is matched
        // whole.
        if (rest == " I") {
            out.push_back(name + " întâi");
        } else if (rest.size() >= 8 && rest.starts_with(" al ") && rest.ends_with("-lea")) {
            // Prefix and ending take 4 bytes each, so a length of 8 keeps them from overlapping: "
            // al II-lea" has 10 bytes, and the cut leaves the 2 of "II".
            if (auto words = ro_roman_ordinal_words(rest.substr(4, rest.size() - 8), false))
                out.push_back(name + " al " + *words);
        } else if (rest.size() >= 5 && rest.starts_with(" a ") && rest.ends_with("-a")) {
            // Here the frame is 3 bytes before and 2 after: " a II-a" has 7 bytes and leaves "II".
            if (auto words = ro_roman_ordinal_words(rest.substr(3, rest.size() - 5), true))
                out.push_back(name + " a " + *words);
        }
    }
}

void add_classes(Words& out, std::string_view text)
{
    for (const std::string_view word : {std::string_view("clasa "), std::string_view("Clasa ")}) {
        if (text.size() <= word.size() || !text.starts_with(word))
            continue;
        const std::string_view rest = text.substr(word.size());
        if (rest == "I") {
            out.push_back(std::string(word) + "întâi");
        } else if (rest.size() >= 4 && rest.starts_with("a ") && rest.ends_with("-a")) {
            // "a V-a" has 5 bytes, of which 4 are frame, leaving "V". The output keeps the capital
            // or small letter of the matched word.
            if (auto words = ro_roman_ordinal_words(rest.substr(2, rest.size() - 4), true))
                out.push_back(std::string(word) + "a " + *words);
        }
    }
}

} // namespace

Words ro_roman_readings(std::string_view text)
{
    return ro_readings_of<std::string>(text, {add_titles, add_century_before, add_rulers, add_classes});
}

} // namespace tavro::normaliser::ro
