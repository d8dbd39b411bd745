#pragma once

#include <string>
#include <string_view>

// A list's count spelt out, as word processors spell list and heading
// numbers: in words of the document's language, its first letter a capital
// ("Twenty-one", "Vingt-et-unième"), in Chinese numerals, in the heavenly
// stems, or in figures with the language's ordinal ending. Languages go by
// their two-letter codes. English, French, German, Spanish, Russian,
// Italian, Portuguese and Dutch are spelt in words, Japanese counts in
// Chinese numerals;
// any other language's counts, and its ordinals, are written in figures
// with its ordinal ending where one is known ("1ste", "1:a", "1."), never in
// another language's words. Counts in words and in Chinese run from 1 to
// 999,999; others are written in figures.
namespace tavro::exporting {

std::u16string cardinalWords(int n, std::string_view language);
std::u16string ordinalWords(int n, std::string_view language);

// "1st", "1ᵉʳ", "1.", "1.º", "1-й", "1º", "1ste"; plain figures where no ending is known.
std::u16string ordinalFigures(int n, std::string_view language);

// "一", "十", "一百零一", "三千四百八十二", "一万".
std::u16string chineseCount(int n);

// "甲" to "癸"; in figures outside 1 to 10.
std::u16string stemCount(int n);

}  // namespace tavro::exporting
