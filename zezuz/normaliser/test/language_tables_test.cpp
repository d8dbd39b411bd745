/*
 * Pins down the abbreviation, unit and Roman numeral tables by row counts and sample lookups.
 * Accessors return the tables by reference, and look_up gives the value, or std::nullopt for an
 * absent key. The counts notice a lost or added row, while the samples notice a changed key or
 * value, including near misses that must stay out.
 */
#include "tables/abbreviation_maps.h"
#include "tables/roman_numeral_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tavro::normaliser {
namespace {

using TextMapAccessor = const TextMap& (*)();

// Forms that share a spoken text count once: the Finnish "etc." and "jne." both give "ja niin
// edelleen" and add one value. The set holds views into the map, not copies, so the map must
// outlive it.
std::size_t distinct_values(const TextMap& map)
{
    std::set<std::string_view> values;
    for (const auto& [key, value] : map)
        values.insert(value);
    return values.size();
}

TEST(AbbreviationMaps, HoldEveryListedForm)
{
    struct Size {
        const char* name;
        TextMapAccessor map;
        std::size_t forms;
        std::size_t spoken;
    };
    // The two counts catch different slips. For fi, 36 forms share 17 spoken texts, so a
    // misspelling in one row can raise the second count while the first stays at 36.
    for (const Size& s : {Size{"cs", cs_abbreviation_map, 52, 32}, Size{"fi", fi_abbreviation_map, 36, 17},
                          Size{"nb", nb_abbreviation_map, 44, 27}, Size{"nl", nl_abbreviation_map, 56, 36},
                          Size{"nl units", nl_unit_map, 73, 66}}) {
        EXPECT_EQ(s.map().size(), s.forms) << s.name;
        EXPECT_EQ(distinct_values(s.map()), s.spoken) << s.name;
    }
}

TEST(AbbreviationMaps, ReadExactWrittenForms)
{
    struct Case {
        TextMapAccessor map;
        std::string written;
        std::optional<std::string_view> spoken;
    };
    // Near misses stand beside the hits: "Dr." is found but "DR." is not, and "f.eks." needs its
    // last period. The ohm sign and the micro prefix are each tried in two code points that look
    // alike, since an exact match on one says nothing about the other.
    const Case cases[] = {
        {fi_abbreviation_map, "etc.", "ja niin edelleen"},
        {fi_abbreviation_map, "jne.", "ja niin edelleen"},
        {fi_abbreviation_map, "esim", "esimerkiksi"},
        {cs_abbreviation_map, "Dr.", "doktor"},
        {cs_abbreviation_map, "DR.", std::nullopt},
        {cs_abbreviation_map, "Např", "Například"},
        {cs_abbreviation_map, "pí.", "paní"},
        {nl_abbreviation_map, "§", "paragraaf"},
        {nl_abbreviation_map, "~", "ongeveer"},
        {nl_abbreviation_map, "5G", "vijf g"},
        {nl_abbreviation_map, "A4", "A vier"},
        {nl_abbreviation_map, "a4", std::nullopt},
        {nb_abbreviation_map, "~", "omtrent"},
        {nb_abbreviation_map, "f. eks.", "for eksempel"},
        {nb_abbreviation_map, "f.eks.", "for eksempel"},
        {nb_abbreviation_map, "f.eks", std::nullopt},
        {nb_abbreviation_map, "A/S", "aksjeselskap"},
        {nl_unit_map, "\u2126", "ohm"}, // ohm sign
        {nl_unit_map, "\u03A9", "ohm"}, // Greek capital omega
        {nl_unit_map, "\u00B5m", "micrometer"},
        {nl_unit_map, "\u03BCm", "micrometer"},
        {nl_unit_map, "km/h", "kilometer per uur"},
        {nl_unit_map, "KM", std::nullopt},
        {nl_unit_map, " km", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(look_up(c.map(), c.written), c.spoken) << c.written;
}

TEST(RomanNumeralTables, HoldTheirRows)
{
    EXPECT_EQ(ka_monarch_names().size(), 72u);
    EXPECT_EQ(kn_numbered_context_words().size(), 20u);
    EXPECT_EQ(ur_numbered_context_words().size(), 13u);
    EXPECT_EQ(ur_numbered_context_map().size(), 28u);
    EXPECT_EQ(ur_roman_numeral_words().size(), 100u);
    EXPECT_EQ(ur_roman_ordinal_map().size(), 12u);
}

TEST(RomanNumeralTables, ContextWordsAreExact)
{
    const TextSet& monarchs = ka_monarch_names();
    for (const char* name : {"Louis", "ლუი", "ლუის", "ლაშა", "რუსუდან", "მირიან", "ფარნავაზ", "ფრიდრიხ", "ვილჰელმ"})
        EXPECT_TRUE(monarchs.contains(name)) << name;
    // Case counts, and these six names have no genitive in the list.
    for (const char* genitive : {"louis", "ლაშას", "რუსუდანის", "მირიანის", "ფარნავაზის", "ფრიდრიხის", "ვილჰელმის"})
        EXPECT_FALSE(monarchs.contains(genitive)) << genitive;

    EXPECT_TRUE(kn_numbered_context_words().contains("ಅಧ್ಯಾಯಂ"));
    EXPECT_TRUE(kn_numbered_context_words().contains("ಮೆಟ್ಟಿಲು"));
    EXPECT_TRUE(ur_numbered_context_words().contains("جنگ عظیم"));
    EXPECT_FALSE(ur_numbered_context_words().contains("جنگ"));

    // A word already in Urdu maps to itself, as شق does. The period is part of the key, so "Ch."
    // is found and "Ch" is not.
    const TextMap& context = ur_numbered_context_map();
    EXPECT_EQ(look_up(context, "Ch."), "باب");
    EXPECT_EQ(look_up(context, "Vol."), "جلد");
    EXPECT_EQ(look_up(context, "World War"), "جنگ عظیم");
    EXPECT_EQ(look_up(context, "شق"), "شق");
    for (const char* missing : {"Ch", "Vol", "world war", " Part", "Phase "})
        EXPECT_EQ(look_up(context, missing), std::nullopt) << missing;
}

// Standard subtractive form, written independently of the table's own list.
std::string roman(int n)
{
    // The values must fall, with the subtractive pairs in between, for the greedy loop to give the
    // standard form. For 49, XL leaves 9 and IX leaves 0, so the result is XLIX; with 5 tried
    // before 9, a 9 would become VIV.
    static const std::pair<int, const char*> steps[] = {{100, "C"}, {90, "XC"}, {50, "L"}, {40, "XL"}, {10, "X"},
                                                        {9, "IX"},  {5, "V"},   {4, "IV"},  {1, "I"}};
    std::string out;
    for (const auto& [value, letters] : steps)
        for (; n >= value; n -= value)
            out += letters;
    return out;
}

TEST(RomanNumeralTables, UrduNumeralsRunFromOneToAHundred)
{
    const TextMap& words = ur_roman_numeral_words();
    // Together with the row count of 100 checked above, finding these hundred distinct numerals
    // leaves no room for any other key.
    for (int n = 1; n <= 100; ++n)
        EXPECT_TRUE(words.contains(roman(n))) << n;
    EXPECT_EQ(look_up(words, "IV"), "چار");
    EXPECT_EQ(look_up(words, "XLIX"), "انچاس");
    EXPECT_EQ(look_up(words, "XCIX"), "ننانوے");
    EXPECT_EQ(look_up(words, "C"), "ایک سو");
    for (const char* other : {"IL", "IC", "IIII", "CI", "iv"})
        EXPECT_FALSE(words.contains(other)) << other;

    // The key is a numeral with its Urdu ending; the value holds the bare numeral and the ordinal
    // word. A bare numeral is no key, and an ending does not make one by itself: Vواں has no row.
    const RomanOrdinalMap& ordinals = ur_roman_ordinal_map();
    EXPECT_EQ(look_up(ordinals, "IVواں"), (RomanOrdinal{"IV", "چوتھا"}));
    EXPECT_EQ(look_up(ordinals, "Iویں"), (RomanOrdinal{"I", "پہلے"}));
    EXPECT_EQ(look_up(ordinals, "IV"), std::nullopt);
    EXPECT_EQ(look_up(ordinals, "Vواں"), std::nullopt);
}

} // namespace
} // namespace tavro::normaliser
