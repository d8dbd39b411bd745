// A Roman numeral from I to XXI after a section word (read as a cardinal),
// a ruler's name (a masculine ordinal) or a century (a feminine ordinal).
// A numeral standing alone is never read here.

#include "lang/he/cardinal.h"
#include "lang/he/readers.h"
#include "lang/he/tables.h"

#include <array>

namespace tavro::normaliser::he {
namespace {

constexpr std::int64_t roman_weight = 900'000;
constexpr std::array<std::string_view, 21> numerals{"I",   "II",   "III", "IV",  "V",   "VI",   "VII",
                                                    "VIII", "IX",  "X",   "XI",  "XII",  "XIII", "XIV",
                                                    "XV",  "XVI",  "XVII", "XVIII", "XIX", "XX", "XXI"};
// A century pattern and the word it is read as.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> century_patterns{{
    {"המאה ה-", "המאה"},
    {"המאה ה\u05BE", "המאה"},
    {"המאה", "המאה"},
    {"במאה ה-", "במאה"},
    {"במאה ה\u05BE", "במאה"},
    {"במאה", "במאה"},
}};

} // namespace

void he_roman_readings(std::string_view t, HeReadings& out)
{
    for (std::size_t value = 1; value <= numerals.size(); ++value) {
        const std::string_view numeral = numerals[value - 1];
        if (t.size() <= numeral.size() || !t.ends_with(numeral))
            continue;
        const std::string_view prefix = t.substr(0, t.size() - numeral.size());
        if (prefix.back() == ' ') {
            const std::string_view word = prefix.substr(0, prefix.size() - 1);
            for (const TsvRow& row : he_roman_word_rows()) {
                if (row[0] != word)
                    continue;
                if (row[1] == "section")
                    out.push_back({std::string(word) + " " + *he_cardinal_words(std::to_string(value), false), roman_weight});
                else
                    out.push_back({std::string(word) + " " + he_roman_ordinals(true)[value], roman_weight});
            }
        }
        for (const auto& [pattern, replacement] : century_patterns)
            if (prefix == pattern || (prefix.size() == pattern.size() + 1 && prefix.starts_with(pattern) && prefix.back() == ' '))
                out.push_back({std::string(replacement) + " " + he_roman_ordinals(false)[value], roman_weight});
    }
}

} // namespace tavro::normaliser::he
