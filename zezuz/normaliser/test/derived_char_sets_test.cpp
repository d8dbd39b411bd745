/*
 * Checks the sets of characters that are derived from word lists, such as those a word may end
 * with or a unit may start with. Each test compares the whole set, so a missing character fails as
 * surely as an extra one. Most tests fill a source struct or table and pass it to a derive
 * function; the Urdu time set is fetched without any lists.
 */
#include "tables/derived_char_sets.h"
#include "tables/roman_numeral_tables.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace tavro::normaliser {
namespace {

CharHashSet chars_of(std::u32string_view text)
{
    return CharHashSet(text.begin(), text.end());
}

CharHashSet joined(std::initializer_list<std::u32string_view> parts)
{
    CharHashSet out;
    for (std::u32string_view part : parts)
        out.insert(part.begin(), part.end());
    return out;
}

// The Urdu lists as the language keeps them; the number words are those of
// the Roman-numeral readings for 1 to 99.
struct UrduLists {
    // A member and not a local of the constructor, so the text lives as long as the sources that
    // list it.
    std::string number_words;
    UrduWordSources sources;

    UrduLists()
    {
        // A line without a tab and one with an empty spoken form add nothing.
        number_words = "header without tab\n0\t\r\n";
        // Leaves out C, which is 100, to stay within 1 to 99. Neither the "n" before the tab nor
        // the carriage return turns up in the expected sets: only the spoken form counts.
        for (const auto& [numeral, words] : ur_roman_numeral_words())
            if (numeral != "C")
                number_words += "n\t" + std::string(words) + "\r\n";
        sources.month_names = {"جنوری", "فروری", "مارچ", "اپریل", "مئی", "جون",
                               "جولائی", "اگست", "ستمبر", "اکتوبر", "نومبر", "دسمبر"};
        sources.era_forms = {"ء", "ق م", "ق۔م", "ھ", "ق.م.", "ق.م", "ق۔م۔", "BC",
                             "B.C.", "BCE", "B.C.E.", "AD", "A.D.", "CE", "C.E.", "AH"};
        sources.postpositions = {" میں", " کا", " کی", " کے", " سے", " تک", " عیسوی", " صدی", " دہائی"};
        sources.year_words = {"سن", "سنہ", "سال"};
        sources.number_word_texts = {number_words};
    }
};

TEST(DerivedCharSets, UrduSetsFromTheUrduLists)
{
    const UrduLists lists;
    const CharHashSet word_ends = derive_ur_word_end_chars(lists.sources);
    // The Latin capitals are the last letters of BC, AD, BCE and AH, and the full stop ends
    // "B.C.". A and B end no era form and are absent.
    EXPECT_EQ(word_ends, joined({U".CDEHs", U"\u0621\u0627\u062A\u0631\u0633\u0644\u0645\u0646\u0648\u0686\u06A9",
                                 U"\u06BA\u06BE\u06C1\u06CC\u06D2\u06D4"}));
    // 6 + 11 + 6 characters are listed above. A character typed twice there would merge in the
    // set, and this count would show it.
    EXPECT_EQ(word_ends.size(), 23u);

    const CharHashSet date = derive_ur_date_chars(lists.sources);
    // Characters from inside a form belong here too, so A and B now appear, as do the space and
    // the full stop.
    EXPECT_EQ(date, joined({U" ',-./ABCDEHs\u060C\u0621\u0622\u0626\u0627\u0628\u062A\u062C\u062F\u0631\u0633",
                            U"\u0635\u0639\u0641\u0642\u0644\u0645\u0646\u0648\u0679\u067E\u0686\u0691\u06A9",
                            U"\u06AF\u06BA\u06BE\u06C1\u06CC\u06D2\u06D4\u2013\u2019"}));
    EXPECT_EQ(date.size(), 46u);
}

TEST(DerivedCharSets, UrduTimeCharacters)
{
    const CharHashSet& time = ur_time_chars();
    EXPECT_EQ(time, chars_of(U" +-.:ACDEGIKMPSTUamp\u2013"));
    EXPECT_FALSE(time.contains(U'0'));
}

TEST(DerivedCharSets, HindiWordEnds)
{
    // The empty digit word must add nothing, since it has no last character to take.
    const HindiWordEndSources sources{
        .postpositions = {" में", " का", " की", " के", " से", " तक", " ईस्वी", " शताब्दी", " दशक", " सदी"},
        .era_abbreviations = {"ई. पू.", "ई.पू.", "ई.पू", "ई॰पू॰", "ई॰ पू॰", "ई.स.पू.", "ई.", "ई॰", "ई.स."},
        .month_names = {"जनवरी", "फ़रवरी", "मार्च", "अप्रैल", "मई", "जून", "जुलाई", "अगस्त", "सितंबर", "अक्टूबर",
                        "नवंबर", "दिसंबर"},
        .digit_words = {"एक", "दो", "तीन", "चार", "पांच", "छह", "सात", "आठ", "नौ", ""},
        .tens_words = {"दस", "ग्यारह", "बीस", "तीस", "चालीस", "पचास", "साठ", "सत्तर", "अस्सी", "नब्बे"},
    };
    const CharHashSet ends = derive_hi_word_end_chars(sources);
    // The last code point counts, even when it is a combining sign: "में" gives U+0902 and "दो"
    // gives U+094B, while "एक" gives the letter U+0915.
    EXPECT_EQ(ends, joined({U".s\u0902\u0908\u0915\u091A\u0920\u0924\u0928\u0930\u0932\u0938\u0939",
                            U"\u093E\u0940\u0942\u0947\u094B\u094C\u0970"}));
    EXPECT_FALSE(ends.contains(0x0906)); // the independent vowel, not the sign
}

TEST(DerivedCharSets, HindiFractionAndOrdinalEnds)
{
    const HindiFractionOrdinalSources sources{
        .fraction_text = "१/२\tआधा\n1/2\tआधा\n½\tआधा\n⅒\tएक बटा दस\n3/4\tपौना\n",
        .ordinal_text = "१ला\tपहला\n6ठी\tछठी\n१st\tफ़र्स्ट\n15th\tफिफ्टींथ\n2nd\tसेकंड\n",
        .ordinal_suffix_list = "वां\nवीं\nवें",
        .ordinal_suffix_variants = "वे\tवें\r\nवाँ\tवां\n",
    };
    const CharHashSet ends = derive_hi_fraction_ordinal_end_chars(sources);
    // Ends come from the written forms before the tab: "1/2" gives 2, "3/4" gives 4, "2nd" d,
    // "15th" h and "१st" t. U+0901 comes from the variant "वाँ". The sources name just ½ and ⅒,
    // yet the other ready-made fraction characters are expected as well.
    EXPECT_EQ(ends, joined({U"24dht\u00BC\u00BD\u00BE\u0901\u0902\u093E\u0940\u0947\u0968",
                            U"\u2150\u2151\u2152\u2153\u2154\u2155\u2156\u2157\u2158\u2159\u215A\u215B\u215C\u215D"
                            U"\u215E"}));
    // The digit 1 starts "1/2" and "15th" but ends no form.
    EXPECT_FALSE(ends.contains(U'1'));
}

TEST(DerivedCharSets, ArabicUnitStarts)
{
    const WordTable units = word_table_build({{"%", "في المائة", 0}, {"km", "كيلومتر", 0}, {"", "", 0},
                                              {"°C", "درجة مئوية", 0}, {"كم", "كيلومتر", 0}});
    // Only a unit's first character counts, so "°C" gives the degree sign and no C. The slash
    // starts no row and is expected all the same, and the empty row adds nothing.
    EXPECT_EQ(derive_ar_unit_start_chars(units), chars_of(U"/%k°\u0643"));
}

} // namespace
} // namespace tavro::normaliser
