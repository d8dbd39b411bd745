// The Indonesian tagger's limits on how far a span grows: on random texts
// made of what makes spans long (digit groups, amounts, known words, clock
// times, runs of marks), the language with its limits reads every text as
// the same language with limits no text here reaches.

#include "lang/id/id_language.h"
#include "wrapper/normalise.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

namespace tavro::normaliser::id {
namespace {

constexpr std::array<std::string_view, 24> pieces{
    "tahun", "pukul", "Agustus", "Jan.", "Rp", "Rp5.000", "5.000", "17", "1945", "10.30", "WIB", "-",
    "–",     "km",    "jam",     "ke-II", "Bab", "IV",    "dll",   "2,5", "juta", "$12.50", "....", "rumah"};

std::string random_text(std::mt19937& random)
{
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> count(10, 60);
    std::uniform_int_distribution<int> digits(0, 999);
    std::string text;
    for (int i = count(random); i > 0; --i) {
        if (!text.empty())
            text += ' ';
        if (random() % 3 == 0)
            text += std::to_string(digits(random));
        else
            text += pieces[piece(random)];
    }
    return text;
}

TEST(SpanLimits, ChangeNoReadingOfLongDigitAndKnownWordTexts)
{
    const auto unlimited = id_language_with({100000, 100000, 100000});
    std::mt19937 random(67);
    for (int round = 0; round < 200; ++round) {
        const std::string text = random_text(random);
        EXPECT_EQ(normalize_guarded(id_language(), text), normalize_guarded(*unlimited, text)) << text;
    }
}

} // namespace
} // namespace tavro::normaliser::id
