/*
 * Builds Tamil ordinals from numbers and reads written ones back to their value. ta_ordinal_words
 * puts the ordinal ending on the last part only: the parts before it take their combining form,
 * and the remainder goes through the same function again with inner set. Values up to 99 come from
 * a table indexed by n - 1, so n must not be 0.
 */
#include "lang/ta/ordinal.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/ta/embedded_tables.h"
#include "lang/ta/number.h"
#include "lang/ta/text.h"
#include "text/word_table.h"

#include <array>
#include <vector>

namespace tavro::normaliser::ta {
namespace {

constexpr std::array<std::string_view, 10> ordinal_hundreds = {
    "",           "நூறாவது",    "இருநூறாவது", "முந்நூறாவது", "நானூறாவது",
    "ஐநூறாவது", "அறுநூறாவது", "எழுநூறாவது", "எண்நூறாவது", "தொள்ளாயிரத்தாவது"};

// A row without a second column keeps its place as an empty string, so the rows after it still
// match their numbers.
std::vector<std::string> build_ordinals()
{
    std::vector<std::string> out;
    for (const TsvRow& row : read_tsv_rows(tables::ordinals_tsv(), {.comments = TsvOptions::Comments::none}))
        if (out.size() < 99)
            out.push_back(row.size() > 1 ? row[1] : std::string());
    return out;
}

const std::vector<std::string>& ordinal_table()
{
    return built_once<std::vector<std::string>, build_ordinals>();
}

// The count before a unit: "ஒரு" for one, else the cardinal words.
std::string unit_count(std::uint64_t q)
{
    return q == 1 ? std::string("ஒரு") : ta_cardinal(q);
}

} // namespace

std::size_t ta_ordinal_table_size()
{
    return ordinal_table().size();
}

std::string ta_ordinal_words(std::uint64_t n, bool inner)
{
    if (n <= 99)
        return n == 1 && inner ? std::string("ஒன்றாவது") : ordinal_table()[n - 1];
    if (n <= 999) {
        const std::uint64_t h = n / 100, r = n % 100;
        if (r == 0)
            return std::string(ordinal_hundreds[h]);
        return std::string(ta_hundreds_combining(static_cast<unsigned>(h))) + " " + ta_ordinal_words(r, true);
    }
    if (n <= 99'999) {
        // The general path below would give "ஆயிரத்தாவது" instead.
        if (n == 1000)
            return "ஆயிரமாவது";
        const std::uint64_t r = n % 1000;
        std::string stem = ta_cardinal(n - r);
        // Relies on ta_cardinal ending a round thousand in "ம்": 2000 loses it and becomes
        // "இரண்டாயிரத்தாவது".
        stem.resize(stem.size() - std::string_view("ம்").size());
        if (r == 0)
            return stem + "த்தாவது";
        return stem + "த்து " + ta_ordinal_words(r, true);
    }
    // "கோடி" is the largest unit here, so 1,000,000,000 is counted as 100 of them.
    const bool lakh = n < 10'000'000;
    const std::uint64_t unit = lakh ? 100'000 : 10'000'000;
    const std::uint64_t q = n / unit, r = n % unit;
    if (r == 0)
        return unit_count(q) + (lakh ? " லட்சத்தாவது" : " கோடியாவது");
    return unit_count(q) + (lakh ? " லட்சத்து " : " கோடியே ") + ta_ordinal_words(r, true);
}

std::optional<std::uint64_t> ta_parse_ordinal_suffix(std::string_view text)
{
    // The first match decides, so the hyphenated endings must come first: with "ஆவது" ahead of
    // them, "5-ஆவது" would leave "5-" and be refused.
    static constexpr std::array<std::string_view, 8> endings = {"-ஆவது", "-வது", "ஆவது", "வது", "st", "nd", "rd", "th"};
    for (std::string_view ending : endings) {
        if (!text.ends_with(ending))
            continue;
        const std::string_view digits = text.substr(0, text.size() - ending.size());
        const std::size_t k = code_point_count(digits);
        if (k < 1 || k > 9 || !all_digits(digits) || digit_of(first_char(digits)) == 0)
            return std::nullopt;
        return ta_digits_value(digits);
    }
    return std::nullopt;
}

} // namespace tavro::normaliser::ta
