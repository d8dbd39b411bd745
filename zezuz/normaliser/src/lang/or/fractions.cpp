/*
 * Turns written fractions into Odia words. The exported readers fall through to one another: the
 * common-fraction lookup tries a fixed table first and then the a/b rule. The full reader strips a
 * minus sign, adds the preferred reading from first_reading and then the more literal
 * alternatives, so the order of the result carries preference. Number words, digit values and the
 * reading list come from the numbers module; the tables here are constant, so no state is kept
 * between calls.
 */
#include "lang/or/fractions.h"

#include "lang/common/one_space.h"
#include "lang/or/graph_utils.h"

#include <array>

namespace tavro::normaliser::odia {
namespace {

// One fraction as a single character, in ASCII digits and in Odia digits, with the words shared by
// all its forms. Unused slots stay empty, and the lookup has to skip them, or an empty text would
// match the row for ⅛.
struct CommonFraction {
    std::array<std::string_view, 3> forms; // empty: no such form
    std::string_view words;
};
constexpr std::array<CommonFraction, 10> common_fractions{{
    {{"½", "1/2", "୧/୨"}, "ଅଧା"},
    {{"¼", "1/4", "୧/୪"}, "ଚଉଠ"},
    {{"¾", "3/4", "୩/୪"}, "ତିନି ଚତୁର୍ଥାଂଶ"},
    {{"⅓", "1/3", "୧/୩"}, "ଏକ ତୃତୀୟାଂଶ"},
    {{"⅔", "2/3", "୨/୩"}, "ଦୁଇ ତୃତୀୟାଂଶ"},
    {{"⅕", "1/5", "୧/୫"}, "ଏକ ପଞ୍ଚମାଂଶ"},
    {{"⅛", "", ""}, "ଏକ ଅଷ୍ଟମାଂଶ"},
    {{"⅝", "5/8", "୫/୮"}, "ପାଞ୍ଚ ଅଷ୍ଟମାଂଶ"},
    {{"⅞", "7/8", "୭/୮"}, "ସାତ ଅଷ୍ଟମାଂଶ"},
    {{"⅒", "1/10", "୧/୧୦"}, "ଏକ ଦଶମାଂଶ"},
}};

// The part word of denominators 0 to 10 (none below 2).
constexpr std::array<std::string_view, 11> part_words{
    "", "", "ଦ୍ୱିତୀୟାଂଶ", "ତୃତୀୟାଂଶ", "ଚତୁର୍ଥାଂଶ", "ପଞ୍ଚମାଂଶ", "ଷଷ୍ଠାଂଶ", "ସପ୍ତମାଂଶ", "ଅଷ୍ଟମାଂଶ", "ନବମାଂଶ", "ଦଶମାଂଶ"};

// Picks the counting rule in counting_form; the three spellings of one fraction share a value, so
// the rule is written once.
enum class Part : std::uint8_t { half, quarter, three_quarters };
struct FractionSuffix {
    std::string_view written;
    Part part;
};
constexpr std::array<FractionSuffix, 9> fraction_suffixes{{
    {"1/2", Part::half},
    {"୧/୨", Part::half},
    {"½", Part::half},
    {"1/4", Part::quarter},
    {"୧/୪", Part::quarter},
    {"¼", Part::quarter},
    {"3/4", Part::three_quarters},
    {"୩/୪", Part::three_quarters},
    {"¾", Part::three_quarters},
}};

// The text before a suffix that ends it, less one space before the suffix.
std::string_view before_suffix(std::string_view text, std::string_view suffix)
{
    const std::string_view number = text.substr(0, text.size() - suffix.size());
    return number.empty() ? number : drop_one_trailing_space(number);
}

std::optional<std::string> counting_form(std::string_view text, const FractionSuffix& suffix)
{
    // For "1½" the suffix is cut off and "1" is left, which becomes ଦେଢ଼; "2 1/2" leaves "2" and
    // becomes ଅଢ଼େଇ.
    const std::string_view number = before_suffix(text, suffix.written);
    const auto words = or_number_words(number);
    if (!words)
        return std::nullopt;
    // The result is dereferenced without a test, so this relies on or_number_words accepting only
    // texts that or_digit_values accepts too.
    const auto digits = or_digit_values(number);
    // Holds the value of a one-digit number; -1 stands for longer numbers, which then miss the
    // special cases for 1 and 2.
    const int single = digits->size() == 1 ? (*digits)[0] : -1;
    switch (suffix.part) {
    case Part::half:
        if (single == 1)
            return "ଦେଢ଼";
        if (single == 2)
            return "ଅଢ଼େଇ";
        return or_join("ସାଢ଼େ ", *words, "");
    case Part::quarter:
        return or_join("ସୱା ", *words, "");
    case Part::three_quarters:
        // ପୌଣେ means a quarter less than the number named after it, so the next whole number is
        // spoken: "2¾" looks up 3. Zero and numbers of several digits get no such form.
        if (single < 1 || single > 9)
            return std::nullopt;
        return or_join("ପୌଣେ ", or_table_word(static_cast<unsigned>(single + 1)), "");
    }
    return std::nullopt;
}

std::optional<std::string> first_reading(std::string_view text)
{
    // Whole-text fractions go before the suffix forms, so that "3/4" is read as a fraction and is
    // not taken for a number with a quarter suffix.
    if (auto common = or_common_fraction_words(text))
        return common;
    for (const FractionSuffix& suffix : fraction_suffixes)
        if (text.ends_with(suffix.written))
            if (auto form = counting_form(text, suffix))
                return form;
    // Reached when no counting form fits, for example "12 3/4": the text is cut at its first
    // space, and both the whole number and the fraction must be readable.
    const std::size_t space = text.find(' ');
    if (space != std::string_view::npos) {
        const auto whole = or_number_words(text.substr(0, space));
        const auto part = or_common_fraction_words(text.substr(space + 1));
        if (whole && part)
            return or_join(*whole, " ପୂର୍ଣ୍ଣ ", *part);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> or_common_fraction_words(std::string_view text)
{
    for (const CommonFraction& fraction : common_fractions)
        for (const std::string_view form : fraction.forms)
            if (!form.empty() && form == text)
                return std::string(fraction.words);
    return or_simple_fraction_words(text);
}

std::optional<std::string> or_simple_fraction_words(std::string_view text)
{
    // The denominator is checked before the numerator and must be a single digit from 2 to 9 or
    // exactly 10. So "3/7" takes part word 7, while "3/1", "3/02" and "3/11" give nothing.
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const auto denominator = or_digit_values(text.substr(slash + 1));
    if (!denominator || denominator->empty())
        return std::nullopt;
    int d = 0;
    if (denominator->size() == 1 && (*denominator)[0] >= 2)
        d = (*denominator)[0];
    else if (denominator->size() == 2 && (*denominator)[0] == 1 && (*denominator)[1] == 0)
        d = 10;
    else
        return std::nullopt;
    const auto numerator = or_number_words(text.substr(0, slash));
    if (!numerator)
        return std::nullopt;
    // The checks above keep d between 2 and 10, which is what makes this index valid and keeps the
    // two blank entries out of reach.
    return or_join(*numerator, " ", part_words[static_cast<std::size_t>(d)]);
}

OrReadings or_fraction_readings(std::string_view text)
{
    std::string_view sign;
    // The sign is taken off once and text is replaced, so each step below sees the bare fraction,
    // and add puts the prefix back on every reading.
    if (const auto rest = after_minus(text)) {
        sign = or_negative_prefix;
        text = *rest;
    }
    OrReadings readings;
    const auto add = [&](const std::string& words) { or_add_reading(readings, or_join(sign, words, "")); };
    if (const auto first = first_reading(text))
        add(*first);
    if (const auto simple = or_simple_fraction_words(text))
        add(*simple);
    // Adds the regular ସାଢ଼େ form even where first_reading chose an irregular word: "1½" gives
    // ଦେଢ଼ first and then ସାଢ଼େ with the word for 1.
    for (const std::string_view half : {std::string_view("1/2"), std::string_view("୧/୨"), std::string_view("½")})
        if (text.ends_with(half))
            if (const auto words = or_number_words(before_suffix(text, half)))
                add(or_join("ସାଢ଼େ ", *words, ""));
    const std::size_t space = text.find(' ');
    if (space != std::string_view::npos)
        if (const auto whole = or_number_words(text.substr(0, space))) {
            // Both readings of the part are offered after the whole number, the common words
            // first, so "2 1/2" is read with ଅଧା and also with ଦ୍ୱିତୀୟାଂଶ.
            const std::string_view part = text.substr(space + 1);
            for (const auto& words : {or_common_fraction_words(part), or_simple_fraction_words(part)})
                if (words)
                    add(or_join(*whole, " ପୂର୍ଣ୍ଣ ", *words));
        }
    return readings;
}

} // namespace tavro::normaliser::odia
