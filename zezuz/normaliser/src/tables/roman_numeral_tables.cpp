#include "tables/roman_numeral_tables.h"

#include "built_once.h"

namespace tavro::normaliser {
namespace {

using RomanOrdinalRow = std::pair<std::string_view, RomanOrdinal>;

// Georgian names, each followed by its genitive where it has one, then
// Latin-script names.
constexpr std::string_view ka_monarch_name_list[] = {
    "დავით", "დავითის", "გიორგი", "გიორგის", "ერეკლე", "ერეკლეს",
    "ვახტანგ", "ვახტანგის", "თამარ", "თამარის", "ბაგრატ", "ბაგრატის",
    "დემეტრე", "დემეტრეს", "ლაშა", "რუსუდან", "ალექსანდრე", "ალექსანდრეს",
    "სოლომონ", "სოლომონის", "როსტომ", "როსტომის", "თეიმურაზ", "თეიმურაზის",
    "არჩილ", "არჩილის", "ლევან", "ლევანის", "კონსტანტინე", "კონსტანტინეს",
    "სიმონ", "სიმონის", "ლუარსაბ", "ლუარსაბის", "მირიან", "ფარნავაზ",
    "ნიკოლოზ", "ნიკოლოზის", "პეტრე", "პეტრეს", "ნაპოლეონ", "ნაპოლეონის",
    "ლუი", "ლუის", "ჰენრი", "ჰენრის", "ჩარლზ", "ჩარლზის",
    "კარლ", "კარლის", "ფილიპ", "ფილიპის", "ფრიდრიხ", "ვილჰელმ",
    "ედუარდ", "ედუარდის", "ელიზაბეტ", "ელიზაბეტის", "ეკატერინე", "ეკატერინეს",
    "Louis", "Elizabeth", "Charles", "Henry", "George", "Edward",
    "Philip", "Wilhelm", "Karl", "Alexander", "Peter", "Nicholas",
};

constexpr std::string_view kn_numbered_context_word_list[] = {
    "ಅಧ್ಯಾಯ", "ಅಧ್ಯಾಯಂ", "ಭಾಗ", "ಭಾಗಂ", "ಸಂಪುಟ",
    "ಖಂಡ", "ತರಗತಿ", "ದರ್ಜೆ", "ವಿಶ್ವಯುದ್ಧ", "ಮಹಾಯುದ್ಧ",
    "ಚಂದ್ರಯಾನ", "ಆವೃತ್ತಿ", "ಶ್ರೇಣಿ", "ಶತಮಾನ", "ಹಂತ",
    "ಪರ್ವ", "ಸರಣಿ", "ಅಂಕ", "ರೂಪ", "ಮೆಟ್ಟಿಲು",
};

constexpr std::string_view ur_numbered_context_word_list[] = {
    "جنگ عظیم", "مرحلہ", "جماعت", "صفحہ", "کتاب",
    "ایکٹ", "منظر", "دفعہ", "حصہ", "جلد",
    "صدی", "باب", "شق",
};

constexpr TextPair ur_numbered_context_pairs[] = {
    {"جنگ عظیم", "جنگ عظیم"},
    {"World War", "جنگ عظیم"},
    {"Chapter", "باب"},
    {"chapter", "باب"},
    {"Ch.", "باب"},
    {"Section", "دفعہ"},
    {"section", "دفعہ"},
    {"Volume", "جلد"},
    {"volume", "جلد"},
    {"Vol.", "جلد"},
    {"Phase", "مرحلہ"},
    {"phase", "مرحلہ"},
    {"Part", "حصہ"},
    {"part", "حصہ"},
    {"Book", "کتاب"},
    {"Act", "ایکٹ"},
    {"مرحلہ", "مرحلہ"},
    {"جماعت", "جماعت"},
    {"صفحہ", "صفحہ"},
    {"کتاب", "کتاب"},
    {"ایکٹ", "ایکٹ"},
    {"منظر", "منظر"},
    {"دفعہ", "دفعہ"},
    {"حصہ", "حصہ"},
    {"جلد", "جلد"},
    {"صدی", "صدی"},
    {"باب", "باب"},
    {"شق", "شق"},
};

// Standard subtractive numerals of 100 down to 1 and their Urdu cardinals.
constexpr TextPair ur_roman_numeral_pairs[] = {
    {"C", "ایک سو"}, // 100
    {"XCIX", "ننانوے"}, // 99
    {"XCVIII", "اٹھانوے"}, // 98
    {"XCVII", "ستانوے"}, // 97
    {"XCVI", "چھیانوے"}, // 96
    {"XCV", "پچانوے"}, // 95
    {"XCIV", "چورانوے"}, // 94
    {"XCIII", "ترانوے"}, // 93
    {"XCII", "بانوے"}, // 92
    {"XCI", "اکیانوے"}, // 91
    {"XC", "نوے"}, // 90
    {"LXXXIX", "نواسی"}, // 89
    {"LXXXVIII", "اٹھاسی"}, // 88
    {"LXXXVII", "ستاسی"}, // 87
    {"LXXXVI", "چھیاسی"}, // 86
    {"LXXXV", "پچاسی"}, // 85
    {"LXXXIV", "چوراسی"}, // 84
    {"LXXXIII", "تراسی"}, // 83
    {"LXXXII", "بیاسی"}, // 82
    {"LXXXI", "اکیاسی"}, // 81
    {"LXXX", "اسی"}, // 80
    {"LXXIX", "انیاسی"}, // 79
    {"LXXVIII", "اٹھہتر"}, // 78
    {"LXXVII", "ستہتر"}, // 77
    {"LXXVI", "چھہتر"}, // 76
    {"LXXV", "پچہتر"}, // 75
    {"LXXIV", "چوہتر"}, // 74
    {"LXXIII", "تہتر"}, // 73
    {"LXXII", "بہتر"}, // 72
    {"LXXI", "اکہتر"}, // 71
    {"LXX", "ستر"}, // 70
    {"LXIX", "انہتر"}, // 69
    {"LXVIII", "اڑسٹھ"}, // 68
    {"LXVII", "سڑسٹھ"}, // 67
    {"LXVI", "چھیاسٹھ"}, // 66
    {"LXV", "پینسٹھ"}, // 65
    {"LXIV", "چونسٹھ"}, // 64
    {"LXIII", "تریسٹھ"}, // 63
    {"LXII", "باسٹھ"}, // 62
    {"LXI", "اکسٹھ"}, // 61
    {"LX", "ساٹھ"}, // 60
    {"LIX", "انسٹھ"}, // 59
    {"LVIII", "اٹھاون"}, // 58
    {"LVII", "ستاون"}, // 57
    {"LVI", "چھپن"}, // 56
    {"LV", "پچپن"}, // 55
    {"LIV", "چون"}, // 54
    {"LIII", "تریپن"}, // 53
    {"LII", "باون"}, // 52
    {"LI", "اکیاون"}, // 51
    {"L", "پچاس"}, // 50
    {"XLIX", "انچاس"}, // 49
    {"XLVIII", "اڑتالیس"}, // 48
    {"XLVII", "سینتالیس"}, // 47
    {"XLVI", "چھیالیس"}, // 46
    {"XLV", "پینتالیس"}, // 45
    {"XLIV", "چوالیس"}, // 44
    {"XLIII", "تینتالیس"}, // 43
    {"XLII", "بیالیس"}, // 42
    {"XLI", "اکتالیس"}, // 41
    {"XL", "چالیس"}, // 40
    {"XXXIX", "انتالیس"}, // 39
    {"XXXVIII", "اڑتیس"}, // 38
    {"XXXVII", "سینتیس"}, // 37
    {"XXXVI", "چھتیس"}, // 36
    {"XXXV", "پینتیس"}, // 35
    {"XXXIV", "چونتیس"}, // 34
    {"XXXIII", "تینتیس"}, // 33
    {"XXXII", "بتیس"}, // 32
    {"XXXI", "اکتیس"}, // 31
    {"XXX", "تیس"}, // 30
    {"XXIX", "انتیس"}, // 29
    {"XXVIII", "اٹھائیس"}, // 28
    {"XXVII", "ستائیس"}, // 27
    {"XXVI", "چھبیس"}, // 26
    {"XXV", "پچیس"}, // 25
    {"XXIV", "چوبیس"}, // 24
    {"XXIII", "تئیس"}, // 23
    {"XXII", "بائیس"}, // 22
    {"XXI", "اکیس"}, // 21
    {"XX", "بیس"}, // 20
    {"XIX", "انیس"}, // 19
    {"XVIII", "اٹھارہ"}, // 18
    {"XVII", "سترہ"}, // 17
    {"XVI", "سولہ"}, // 16
    {"XV", "پندرہ"}, // 15
    {"XIV", "چودہ"}, // 14
    {"XIII", "تیرہ"}, // 13
    {"XII", "بارہ"}, // 12
    {"XI", "گیارہ"}, // 11
    {"X", "دس"}, // 10
    {"IX", "نو"}, // 9
    {"VIII", "آٹھ"}, // 8
    {"VII", "سات"}, // 7
    {"VI", "چھ"}, // 6
    {"V", "پانچ"}, // 5
    {"IV", "چار"}, // 4
    {"III", "تین"}, // 3
    {"II", "دو"}, // 2
    {"I", "ایک"}, // 1
};

constexpr RomanOrdinalRow ur_roman_ordinal_rows[] = {
    {"IVواں", {"IV", "چوتھا"}},
    {"IVویں", {"IV", "چوتھے"}},
    {"IIIواں", {"III", "تیسرا"}},
    {"IIIویں", {"III", "تیسرے"}},
    {"IIواں", {"II", "دوسرا"}},
    {"IIویں", {"II", "دوسرے"}},
    {"VIواں", {"VI", "چھٹا"}},
    {"VIویں", {"VI", "چھٹے"}},
    {"IXواں", {"IX", "نواں"}},
    {"IXویں", {"IX", "نویں"}},
    {"Iواں", {"I", "پہلا"}},
    {"Iویں", {"I", "پہلے"}},
};

} // namespace

const TextSet& ka_monarch_names()
{
    static const BuiltOnce<TextSet> set(built_set<ka_monarch_name_list>);
    return set.get();
}

const TextSet& kn_numbered_context_words()
{
    static const BuiltOnce<TextSet> set(built_set<kn_numbered_context_word_list>);
    return set.get();
}

const TextSet& ur_numbered_context_words()
{
    static const BuiltOnce<TextSet> set(built_set<ur_numbered_context_word_list>);
    return set.get();
}

const TextMap& ur_numbered_context_map()
{
    static const BuiltOnce<TextMap> map(built_map<ur_numbered_context_pairs>);
    return map.get();
}

const TextMap& ur_roman_numeral_words()
{
    static const BuiltOnce<TextMap> map(built_map<ur_roman_numeral_pairs>);
    return map.get();
}

const RomanOrdinalMap& ur_roman_ordinal_map()
{
    static const BuiltOnce<RomanOrdinalMap> map(built_map<ur_roman_ordinal_rows>);
    return map.get();
}

} // namespace tavro::normaliser
