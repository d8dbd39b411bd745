/*
 * Spells whole numbers as words or as marked figures in the language asked for. cardinalWords and
 * ordinalWords look the language code up in kLanguages, call the function that its row points to
 * and capitalise the result, while ordinalFigures puts the language's ending after the digits.
 * Each spelled language builds a number from groups below a thousand, where a zero gives an empty
 * string that joined drops together with its separator. The spelling functions do not check their
 * argument, so the range test in the callers has to come first. No state is kept: everything is
 * read from constant tables.
 */
#include "count_words.hpp"

#include <utility>

#include "tavro_platform/text/text_case.hpp"
#include "tavro_text/list_counts.hpp"

namespace tavro::exporting {
namespace {

using Words = std::u16string;

// The largest number spelled out. With it n / 1000 is at most 999, so the thousands fit the same
// below-1000 helpers as the rest, and a hundreds digit never runs past a table of ten. Raising it
// needs words for millions in every language and a third group in chineseCount's reach.
constexpr int kMost = 999'999;

bool endsWith(const Words& text, std::u16string_view end) { return text.ends_with(end); }

// n must not exceed the text's length, since the subtraction is unsigned. Callers either test the
// ending first or know from the number which word the text ends in.
Words withoutLast(const Words& text, std::size_t n) { return text.substr(0, text.size() - n); }

// The separator appears only between two parts that both have text, so callers pass an empty part
// for a zero digit without testing it: 2000 in English gives "two thousand" with no trailing " and
// ".
Words joined(const Words& a, std::u16string_view between, const Words& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + Words(between) + b;
}

// ----- English: "three thousand four hundred eighty-two", "twenty-first".

constexpr std::u16string_view kEnglishUnits[] = {u"",        u"one",     u"two",       u"three",    u"four",
                                                 u"five",    u"six",     u"seven",     u"eight",    u"nine",
                                                 u"ten",     u"eleven",  u"twelve",    u"thirteen", u"fourteen",
                                                 u"fifteen", u"sixteen", u"seventeen", u"eighteen", u"nineteen"};
// Indexed by the tens digit. The first two entries stay empty because numbers below twenty are
// taken whole from the units table.
constexpr std::u16string_view kEnglishTens[] = {u"",      u"",      u"twenty",  u"thirty", u"forty",
                                                u"fifty", u"sixty", u"seventy", u"eighty", u"ninety"};

// Takes 0 to 999 and gives nothing for 0. 342 becomes "three hundred" and "forty-two", joined by a
// space; 340 has no unit, so joined leaves out the hyphen.
Words englishBelow1000(int n) {
  Words hundreds = n >= 100 ? Words(kEnglishUnits[n / 100]) + u" hundred" : Words();
  const int rest = n % 100;
  Words tens =
      rest == 0   ? Words()
      : rest < 20 ? Words(kEnglishUnits[rest])
                  : joined(Words(kEnglishTens[rest / 10]), u"-", rest % 10 ? Words(kEnglishUnits[rest % 10]) : Words());
  return joined(hundreds, u" ", tens);
}

// Both groups go through englishBelow1000: 3482 splits into 3 and 482 and gives "three thousand
// four hundred eighty-two". Below 1000 the first part is empty, so no separator is written.
Words englishCardinal(int n) {
  const int rest = n % 1000;
  // "One thousand and one", but "one thousand one hundred".
  return joined(n >= 1000 ? englishBelow1000(n / 1000) + u" thousand" : Words(), rest < 100 ? u" and " : u" ",
                englishBelow1000(rest));
}

// Only the end of the cardinal changes, so compounds need no case of their own: 21 is
// "twenty-one", which ends in "one" and becomes "twenty-first".
Words englishOrdinal(int n) {
  static constexpr std::pair<std::u16string_view, std::u16string_view> kIrregular[] = {
      {u"one", u"first"},    {u"two", u"second"}, {u"three", u"third"},   {u"five", u"fifth"},
      {u"eight", u"eighth"}, {u"nine", u"ninth"}, {u"twelve", u"twelfth"}};
  const Words words = englishCardinal(n);
  for (const auto& [cardinal, ordinal] : kIrregular) {
    if (endsWith(words, cardinal)) return withoutLast(words, cardinal.size()) + Words(ordinal);
  }
  // Tens such as "twenty" turn into "twentieth". A compound like "twenty-four" ends in its unit
  // and takes the plain "th" below.
  if (endsWith(words, u"y")) return withoutLast(words, 1) + u"ieth";
  return words + u"th";
}

// ----- French: "trois mille quatre cent quatre-vingt-deux", "vingt-et-unième".

constexpr std::u16string_view kFrenchUnits[] = {u"",      u"un",     u"deux",     u"trois",  u"quatre", u"cinq",
                                                u"six",   u"sept",   u"huit",     u"neuf",   u"dix",    u"onze",
                                                u"douze", u"treize", u"quatorze", u"quinze", u"seize"};
// Seventy repeats sixty's word and ninety repeats eighty's, as frenchBelow100 adds ten to nineteen
// to them.
constexpr std::u16string_view kFrenchTens[] = {
    u"",          u"dix",      u"vingt",    u"trente",       u"quarante",
    u"cinquante", u"soixante", u"soixante", u"quatre-vingt", u"quatre-vingt"};

// Takes 0 to 99 and gives nothing for 0. Seventeen to nineteen are built from "dix-" and a unit,
// so the units table can stop at sixteen.
Words frenchBelow100(int n) {
  if (n <= 16) return Words(kFrenchUnits[n]);
  const int tens = n / 10;
  const int units = n % 10;
  if (tens == 1) return u"dix-" + Words(kFrenchUnits[units]);
  // Seventy and ninety count on from sixty and eighty: "soixante-douze".
  if (tens == 7 || tens == 9) {
    // 71 calls the function again with 11 and gives "soixante-et-onze", 91 gives
    // "quatre-vingt-onze", and 77 gives "soixante-dix-sept". The inner argument is 10 to 19, so
    // the recursion goes one level deep.
    const Words base(kFrenchTens[tens]);
    return base + (tens == 7 && units == 1 ? u"-et-" : u"-") + frenchBelow100(10 + units);
  }
  // Exactly eighty takes the plural "s"; before a unit it is lost, as in "quatre-vingt-deux".
  if (units == 0) return Words(kFrenchTens[tens]) + (tens == 8 ? u"s" : u"");
  // The "et" comes before a one except after eighty: "vingt-et-un", but "quatre-vingt-un".
  return Words(kFrenchTens[tens]) + (units == 1 && tens != 8 ? u"-et-" : u"-") + Words(kFrenchUnits[units]);
}

// "Cent" stands alone for one hundred and takes a plural "s" only when it is multiplied and ends
// the group: "cent", "deux-cents", "deux-cent-un".
Words frenchBelow1000(int n) {
  const int hundreds = n / 100;
  const int rest = n % 100;
  if (hundreds == 0) return frenchBelow100(rest);
  Words head = hundreds == 1 ? Words(u"cent") : Words(kFrenchUnits[hundreds]) + u"-cent";
  if (rest == 0) return head + (hundreds > 1 ? u"s" : u"");
  return head + u"-" + frenchBelow100(rest);
}

Words frenchCardinal(int n) {
  const int thousands = n / 1000;
  const int rest = n % 1000;
  if (thousands == 0) return frenchBelow1000(rest);
  Words head = frenchBelow1000(thousands);
  // "Quatre-vingts" and "deux-cents" lose their plural before "mille".
  if (endsWith(head, u"ts")) head.pop_back();
  // A single thousand is "mille" without "un" before it, so the head built above is thrown away in
  // that case.
  head = thousands == 1 ? Words(u"mille") : head + u"-mille";
  return rest == 0 ? head : head + u"-" + frenchBelow1000(rest);
}

// Builds on the cardinal's last word. One alone is irregular, but in a compound it follows the
// general rule: 1 is "premier", 21 is "vingt-et-unième".
Words frenchOrdinal(int n) {
  if (n == 1) return u"premier";
  Words words = frenchCardinal(n);
  if (endsWith(words, u"cinq")) return words + u"uième";
  if (endsWith(words, u"neuf")) return withoutLast(words, 1) + u"vième";
  // Drops a mute "e" ("quatre" to "quatrième") or the plural of "vingts" and "cents"
  // ("deux-centième"). Matching "ts" again protects "trois", which becomes "troisième".
  if (endsWith(words, u"e") || endsWith(words, u"ts")) words.pop_back();
  return words + u"ième";
}

// ----- German: "dreitausendvierhundertzweiundachtzig", "einundzwanzigste".

constexpr std::u16string_view kGermanUnits[] = {u"",         u"eins",     u"zwei",     u"drei",     u"vier",
                                                u"fünf",     u"sechs",    u"sieben",   u"acht",     u"neun",
                                                u"zehn",     u"elf",      u"zwölf",    u"dreizehn", u"vierzehn",
                                                u"fünfzehn", u"sechzehn", u"siebzehn", u"achtzehn", u"neunzehn"};
constexpr std::u16string_view kGermanTens[] = {u"",        u"zehn",    u"zwanzig", u"dreißig", u"vierzig",
                                               u"fünfzig", u"sechzig", u"siebzig", u"achtzig", u"neunzig"};

// A one is "ein" but at the very end of the number.
Words germanUnit(int n, bool last) { return n == 1 && !last ? Words(u"ein") : Words(kGermanUnits[n]); }

// last says whether this group closes the whole number, which decides between "eins" and "ein":
// 101 gives "einhunderteins", but 101,000 gives "einhunderteintausend".
Words germanBelow1000(int n, bool last) {
  const int rest = n % 100;
  Words words = n >= 100 ? germanUnit(n / 100, false) + u"hundert" : Words();
  if (rest == 0) return words;
  if (rest < 20) return words + germanUnit(rest, last);
  if (rest % 10 == 0) return words + Words(kGermanTens[rest / 10]);
  // The unit comes before the ten and is never at the end of the word, so it is passed as not
  // last: 21 is "einundzwanzig".
  return words + germanUnit(rest % 10, false) + u"und" + Words(kGermanTens[rest / 10]);
}

// Only the group below a thousand can end the number, so only it is called with last set. For 1000
// that group is empty and the result is "eintausend".
Words germanCardinal(int n) {
  return (n >= 1000 ? germanBelow1000(n / 1000, false) + u"tausend" : Words()) + germanBelow1000(n % 1000, true);
}

// Only the last two digits choose the ending; what comes before them stays a cardinal. 103 becomes
// "einhundert" and "dritte", 111 takes "elf" with "te", and 121 ends in "einundzwanzigste".
Words germanOrdinal(int n) {
  static constexpr std::u16string_view kFirstOrdinals[] = {u"",       u"erste",   u"zweite", u"dritte", u"vierte",
                                                           u"fünfte", u"sechste", u"siebte", u"achte",  u"neunte"};
  const int rest = n % 100;
  // The part before the last two digits ends in "hundert" or "tausend", so it never carries the
  // final "eins" that would be wrong inside a word.
  const Words head = n - rest > 0 ? germanCardinal(n - rest) : Words();
  if (rest == 0) return germanCardinal(n) + u"ste";
  if (rest < 10) return head + Words(kFirstOrdinals[rest]);
  if (rest < 20) return head + Words(kGermanUnits[rest]) + u"te";
  return head + germanBelow1000(rest, true) + u"ste";
}

// ----- Spanish: "tres mil cuatrocientos ochenta y dos", "vigésimo primero".

constexpr std::u16string_view kSpanishUnits[] = {
    u"",           u"uno",        u"dos",        u"tres",         u"cuatro",      u"cinco",      u"seis",
    u"siete",      u"ocho",       u"nueve",      u"diez",         u"once",        u"doce",       u"trece",
    u"catorce",    u"quince",     u"dieciséis",  u"diecisiete",   u"dieciocho",   u"diecinueve", u"veinte",
    u"veintiuno",  u"veintidós",  u"veintitrés", u"veinticuatro", u"veinticinco", u"veintiséis", u"veintisiete",
    u"veintiocho", u"veintinueve"};
// Starts at thirty, because the units table already holds single words up to twenty-nine.
constexpr std::u16string_view kSpanishTens[] = {u"",          u"",        u"",        u"treinta", u"cuarenta",
                                                u"cincuenta", u"sesenta", u"setenta", u"ochenta", u"noventa"};
// The entry for one hundred is the form used before other words; exactly 100 is caught as "cien"
// in spanishBelow1000.
constexpr std::u16string_view kSpanishHundreds[] = {
    u"",           u"ciento",      u"doscientos",  u"trescientos", u"cuatrocientos",
    u"quinientos", u"seiscientos", u"setecientos", u"ochocientos", u"novecientos"};

// Takes 0 to 999 and gives nothing for 0. "Y" stands only between a ten from thirty on and a unit:
// 482 gives "cuatrocientos ochenta y dos", 130 gives "ciento treinta".
Words spanishBelow1000(int n) {
  if (n == 100) return u"cien";
  const int rest = n % 100;
  const Words tens = rest == 0   ? Words()
                     : rest < 30 ? Words(kSpanishUnits[rest])
                                 : joined(Words(kSpanishTens[rest / 10]), u" y ",
                                          rest % 10 ? Words(kSpanishUnits[rest % 10]) : Words());
  return joined(Words(kSpanishHundreds[n / 100]), u" ", tens);
}

// The thousands before "mil" or "milésimo", a one in them cut short:
// "veintiún mil", "treinta y un mil".
Words spanishThousands(int thousands) {
  // One thousand is plain "mil", so a one adds no word here; the callers append "mil" or
  // "milésimo" themselves.
  if (thousands <= 1) return Words();
  Words head = spanishBelow1000(thousands);
  // Must be tested before the shorter "uno", which "veintiuno" also ends in: removing just the
  // last letter would leave "veintiun" without its accent.
  if (endsWith(head, u"veintiuno")) return withoutLast(head, 3) + u"ún";
  if (endsWith(head, u"uno")) head.pop_back();
  return head;
}

Words spanishCardinal(int n) {
  const int thousands = n / 1000;
  const Words head = thousands == 0 ? Words() : joined(spanishThousands(thousands), u" ", u"mil");
  return joined(head, u" ", spanishBelow1000(n % 1000));
}

// Each place becomes an ordinal word of its own, apart from the thousands, which are counted by a
// cardinal: 2345 gives "dos milésimo tricentésimo cuadragésimo quinto".
Words spanishOrdinal(int n) {
  static constexpr std::u16string_view kUnits[] = {u"",       u"primero", u"segundo", u"tercero", u"cuarto",
                                                   u"quinto", u"sexto",   u"séptimo", u"octavo",  u"noveno"};
  static constexpr std::u16string_view kTens[] = {
      u"",           u"décimo",       u"vigésimo",   u"trigésimo", u"cuadragésimo", u"quincuagésimo",
      u"sexagésimo", u"septuagésimo", u"octogésimo", u"nonagésimo"};
  static constexpr std::u16string_view kHundreds[] = {u"",
                                                      u"centésimo",
                                                      u"ducentésimo",
                                                      u"tricentésimo",
                                                      u"cuadringentésimo",
                                                      u"quingentésimo",
                                                      u"sexcentésimo",
                                                      u"septingentésimo",
                                                      u"octingentésimo",
                                                      u"noningentésimo"};
  const int thousands = n / 1000;
  const int rest = n % 100;
  Words words = thousands == 0 ? Words() : joined(spanishThousands(thousands), u" ", u"milésimo");
  words = joined(words, u" ", Words(kHundreds[n / 100 % 10]));
  const int tens = rest / 10;
  const Words unit(kUnits[rest % 10]);
  // Separate words serve whenever there is no unit, no ten, or a ten from thirty on; an empty
  // table entry disappears in joined. Eleven to nineteen and twenty-one to twenty-nine go on to
  // the one-word form.
  if (rest % 10 == 0 || tens == 0 || tens > 2) return joined(joined(words, u" ", Words(kTens[tens])), u" ", unit);
  // The tens of ten and twenty make one word with the units, without their
  // accent: "decimoprimero", "decimoctavo", "vigesimoprimero".
  Words compound(kTens[tens]);
  for (char16_t& c : compound) c = c == u'é' ? u'e' : c;
  // Eighteen drops one of the two meeting vowels, "decimo" plus "ctavo", while twenty-eight keeps
  // both: "vigesimooctavo".
  return joined(words, u" ", compound + (tens == 1 && rest % 10 == 8 ? unit.substr(1) : unit));
}

// ----- Russian: "три тысячи четыреста восемьдесят два", "двадцать первый".

constexpr std::u16string_view kRussianUnits[] = {
    u"",           u"один",        u"два",        u"три",          u"четыре",
    u"пять",       u"шесть",       u"семь",       u"восемь",       u"девять",
    u"десять",     u"одиннадцать", u"двенадцать", u"тринадцать",   u"четырнадцать",
    u"пятнадцать", u"шестнадцать", u"семнадцать", u"восемнадцать", u"девятнадцать"};
constexpr std::u16string_view kRussianTens[] = {
    u"",          u"",           u"двадцать",  u"тридцать",    u"сорок",
    u"пятьдесят", u"шестьдесят", u"семьдесят", u"восемьдесят", u"девяносто"};
constexpr std::u16string_view kRussianHundreds[] = {u"",        u"сто",      u"двести",  u"триста",    u"четыреста",
                                                    u"пятьсот", u"шестьсот", u"семьсот", u"восемьсот", u"девятьсот"};
constexpr std::u16string_view kRussianOrdinalUnits[] = {u"",
                                                        u"первый",
                                                        u"второй",
                                                        u"третий",
                                                        u"четвёртый",
                                                        u"пятый",
                                                        u"шестой",
                                                        u"седьмой",
                                                        u"восьмой",
                                                        u"девятый",
                                                        u"десятый",
                                                        u"одиннадцатый",
                                                        u"двенадцатый",
                                                        u"тринадцатый",
                                                        u"четырнадцатый",
                                                        u"пятнадцатый",
                                                        u"шестнадцатый",
                                                        u"семнадцатый",
                                                        u"восемнадцатый",
                                                        u"девятнадцатый"};
// Used only when a ten is the last word of the ordinal, as in 40, "сороковой"; before a unit the
// ten is a cardinal, as in 42, "сорок второй".
constexpr std::u16string_view kRussianOrdinalTens[] = {u"",
                                                       u"",
                                                       u"двадцатый",
                                                       u"тридцатый",
                                                       u"сороковой",
                                                       u"пятидесятый",
                                                       u"шестидесятый",
                                                       u"семидесятый",
                                                       u"восьмидесятый",
                                                       u"девяностый"};
// The counts as the first part of one word ("двухсотый", "трёхтысячный").
constexpr std::u16string_view kRussianCompoundUnits[] = {
    u"",           u"одно",        u"двух",       u"трёх",         u"четырёх",
    u"пяти",       u"шести",       u"семи",       u"восьми",       u"девяти",
    u"десяти",     u"одиннадцати", u"двенадцати", u"тринадцати",   u"четырнадцати",
    u"пятнадцати", u"шестнадцати", u"семнадцати", u"восемнадцати", u"девятнадцати"};
// Joined without spaces before "тысячный": 21,000 is put together from "двадцати", "одно" and the
// ending.
constexpr std::u16string_view kRussianCompoundTens[] = {u"",
                                                        u"",
                                                        u"двадцати",
                                                        u"тридцати",
                                                        u"сорока",
                                                        u"пятидесяти",
                                                        u"шестидесяти",
                                                        u"семидесяти",
                                                        u"восьмидесяти",
                                                        u"девяноста"};

// Words below a thousand; thousands count in the feminine ("одна", "две").
Words russianBelow1000(int n, bool feminine) {
  Words words = n >= 100 ? Words(kRussianHundreds[n / 100]) : Words();
  const int rest = n % 100;
  // Numbers below twenty are single words in the units table, so the whole rest is used as the
  // index there and the tens word is skipped.
  const int units = rest < 20 ? rest : rest % 10;
  if (rest >= 20) words = joined(words, u" ", Words(kRussianTens[rest / 10]));
  if (units == 0) return words;
  // One and two are the only counts with a feminine form. Eleven and twelve arrive here as 11 and
  // 12, not as 1 and 2, and so keep their usual words.
  const bool female = feminine && units <= 2;
  return joined(words, u" ", female ? Words(units == 1 ? u"одна" : u"две") : Words(kRussianUnits[units]));
}

Words russianCardinal(int n) {
  Words words;
  if (const int thousands = n / 1000) {
    // The form of "тысяча" follows the last digit, except that 11 to 14 take the form for many,
    // which the 0 selects: 21,000 gives "двадцать одна тысяча", 12,000 gives "двенадцать тысяч".
    const int last = thousands % 100 >= 11 && thousands % 100 <= 14 ? 0 : thousands % 10;
    words = russianBelow1000(thousands, true) + (last == 1                ? u" тысяча"
                                                 : last >= 2 && last <= 4 ? u" тысячи"
                                                                          : u" тысяч");
  }
  return joined(words, u" ", russianBelow1000(n % 1000, false));
}

// The words before an ordinal's last: none for nothing before it.
Words russianBefore(int n) { return n == 0 ? Words() : russianCardinal(n); }

// Only the last word of an ordinal is an ordinal; a round number of
// hundreds or thousands is one word ("двухсотый", "трёхтысячный").
Words russianOrdinal(int n) {
  // The lowest part that is not zero decides the form, tried in the order units or tens, hundreds,
  // thousands. Numbers below twenty in the last two digits count as units, so 15 is looked up as
  // one word.
  const int rest = n % 1000;
  const int units = rest % 100 < 20 ? rest % 100 : rest % 10;
  const int tens = rest % 100 < 20 ? 0 : rest % 100 / 10;
  const int hundreds = rest / 100;
  if (units != 0 || tens != 0) {
    const Words last(units != 0 ? kRussianOrdinalUnits[units] : kRussianOrdinalTens[tens]);
    // Takes away just what the last word says, and the remainder is spelled as a cardinal: 42
    // leaves 40 for "сорок" before "второй", and 40 leaves nothing before "сороковой".
    return joined(russianBefore(n - (units != 0 ? units : tens * 10)), u" ", last);
  }
  if (hundreds != 0) {
    // One hundred takes no count before "сотый"; the others are one word with it. 1200 keeps its
    // thousand apart: "одна тысяча двухсотый".
    const Words last = hundreds == 1 ? Words(u"сотый") : Words(kRussianCompoundUnits[hundreds]) + u"сотый";
    return joined(russianBefore(n - rest), u" ", last);
  }
  // From here n is a whole number of thousands, and the count is glued together from hundreds,
  // tens and units: 200,000 gives "двух", "сот" and "тысячный" in one word.
  Words compound;
  const int thousands = n / 1000;
  if (thousands >= 100)
    compound += thousands / 100 == 1 ? Words(u"сто") : Words(kRussianCompoundUnits[thousands / 100]) + u"сот";
  const int below = thousands % 100;
  if (below >= 20) compound += Words(kRussianCompoundTens[below / 10]);
  // A lone thousand is "тысячный" without a count, hence the test on thousands and not on last:
  // 101,000 still needs its "одно" after "сто".
  if (const int last = below < 20 ? below : below % 10; last != 0 && thousands != 1) {
    compound += Words(kRussianCompoundUnits[last]);
  }
  return compound + u"тысячный";
}

// ----- Italian: "tremilaquattrocentottantadue", "ventunesimo".

constexpr std::u16string_view kItalianUnits[] = {u"",         u"uno",    u"due",         u"tre",      u"quattro",
                                                 u"cinque",   u"sei",    u"sette",       u"otto",     u"nove",
                                                 u"dieci",    u"undici", u"dodici",      u"tredici",  u"quattordici",
                                                 u"quindici", u"sedici", u"diciassette", u"diciotto", u"diciannove"};
constexpr std::u16string_view kItalianTens[] = {u"",          u"",         u"venti",    u"trenta",  u"quaranta",
                                                u"cinquanta", u"sessanta", u"settanta", u"ottanta", u"novanta"};

// One word; a ten loses its last vowel before "uno" and "otto", and a
// hundred its "o" before a word that starts with one ("centotto").
Words italianBelow1000(int n) {
  // The part below a hundred is built first, since its first letter decides whether the hundred
  // loses its vowel.
  const int rest = n % 100;
  Words tens;
  if (rest < 20) {
    tens = Words(kItalianUnits[rest]);
  } else {
    tens = Words(kItalianTens[rest / 10]);
    // 21 gives "ventuno" and 28 "ventotto", while 22 keeps the vowel in "ventidue".
    if (rest % 10 == 1 || rest % 10 == 8) tens.pop_back();
    tens += Words(kItalianUnits[rest % 10]);
  }
  if (n < 100) return tens;
  Words hundreds = n / 100 == 1 ? Words(u"cento") : Words(kItalianUnits[n / 100]) + u"cento";
  // Only an "o" matters: 108 is "centotto" and 180 "centottanta", but 101 stays "centouno".
  if (tens.starts_with(u"o")) hundreds.pop_back();
  return hundreds + tens;
}

// The cardinal without its final accent. italianOrdinal needs this form, because its test for
// "tre" would miss an accented ending.
Words italianPlain(int n) {
  const int thousands = n / 1000;
  Words head;
  if (thousands == 1) {
    head = u"mille";
  } else if (thousands > 1) {
    head = italianBelow1000(thousands);
    // A one before "mila" is cut short: 21,000 goes from "ventuno" to "ventunmila".
    if (endsWith(head, u"uno")) head.pop_back();
    head += u"mila";
  }
  return head + italianBelow1000(n % 1000);
}

// A three at the end of a longer number takes its accent: "ventitré".
Words italianCardinal(int n) {
  Words words = italianPlain(n);
  // Three itself has no accent, hence the lower bound. A three inside the thousands is not at the
  // end of the text and stays plain, as in "ventitremila".
  if (n > 3 && endsWith(words, u"tre")) words.back() = u'é';
  return words;
}

Words italianOrdinal(int n) {
  static constexpr std::u16string_view kFirst[] = {u"",      u"primo",   u"secondo", u"terzo", u"quarto", u"quinto",
                                                   u"sesto", u"settimo", u"ottavo",  u"nono",  u"decimo"};
  // The first ten are irregular and come from the table, which has no entry past index 10.
  if (n <= 10) return Words(kFirst[n]);
  Words words = italianPlain(n);
  // A last three or six keeps its vowel ("ventitreesimo"); "mila" is
  // "millesimo"; any other last vowel gives way to "esimo".
  if (endsWith(words, u"tre") || endsWith(words, u"sei")) return words + u"esimo";
  // 2000 is "duemila" and becomes "duemillesimo". It must be handled before the general rule,
  // which would only remove the final "a".
  if (endsWith(words, u"mila")) return withoutLast(words, 4) + u"millesimo";
  // "Undici" becomes "undicesimo" and "mille" becomes "millesimo". The text cannot be empty here,
  // as n is above ten.
  words.pop_back();
  return words + u"esimo";
}

// ----- Portuguese: "três mil quatrocentos e oitenta e dois", "vigésimo primeiro".

constexpr std::u16string_view kPortugueseUnits[] = {
    u"",    u"um",   u"dois", u"três",  u"quatro",  u"cinco",  u"seis",      u"sete",      u"oito",    u"nove",
    u"dez", u"onze", u"doze", u"treze", u"catorze", u"quinze", u"dezesseis", u"dezessete", u"dezoito", u"dezenove"};
constexpr std::u16string_view kPortugueseTens[] = {u"",          u"",         u"vinte",   u"trinta",  u"quarenta",
                                                   u"cinquenta", u"sessenta", u"setenta", u"oitenta", u"noventa"};
constexpr std::u16string_view kPortugueseHundreds[] = {
    u"",           u"cento",      u"duzentos",   u"trezentos",  u"quatrocentos",
    u"quinhentos", u"seiscentos", u"setecentos", u"oitocentos", u"novecentos"};

// Every part is joined by "e": 482 gives "quatrocentos e oitenta e dois". Exactly 100 is "cem";
// "cento" from the table serves 101 to 199.
Words portugueseBelow1000(int n) {
  if (n == 100) return u"cem";
  const int rest = n % 100;
  const Words tens = rest < 20 ? Words(kPortugueseUnits[rest])
                               : joined(Words(kPortugueseTens[rest / 10]), u" e ",
                                        rest % 10 ? Words(kPortugueseUnits[rest % 10]) : Words());
  return joined(Words(kPortugueseHundreds[n / 100]), u" e ", tens);
}

// "Mil e um", "mil e cem", but "mil duzentos e um".
Words portugueseCardinal(int n) {
  const int thousands = n / 1000;
  const int rest = n % 1000;
  const Words head = thousands == 0   ? Words()
                     : thousands == 1 ? Words(u"mil")
                                      : portugueseBelow1000(thousands) + u" mil";
  // The "e" follows the thousands when the rest is below a hundred or a round hundred: 1200 gives
  // "mil e duzentos", 1201 "mil duzentos e um". For a rest of 0 joined drops it.
  return joined(head, rest < 100 || rest % 100 == 0 ? u" e " : u" ", portugueseBelow1000(rest));
}

// Hundreds, tens and units are always separate words, unlike the Spanish compounds: 13 is "décimo
// terceiro". From two thousand on, the count before "milésimo" is a cardinal.
Words portugueseOrdinal(int n) {
  static constexpr std::u16string_view kUnits[] = {u"",       u"primeiro", u"segundo", u"terceiro", u"quarto",
                                                   u"quinto", u"sexto",    u"sétimo",  u"oitavo",   u"nono"};
  static constexpr std::u16string_view kTens[] = {
      u"",           u"décimo",       u"vigésimo",   u"trigésimo", u"quadragésimo", u"quinquagésimo",
      u"sexagésimo", u"septuagésimo", u"octogésimo", u"nonagésimo"};
  static constexpr std::u16string_view kHundreds[] = {u"",
                                                      u"centésimo",
                                                      u"ducentésimo",
                                                      u"trecentésimo",
                                                      u"quadringentésimo",
                                                      u"quingentésimo",
                                                      u"sexcentésimo",
                                                      u"septingentésimo",
                                                      u"octingentésimo",
                                                      u"noningentésimo"};
  const int thousands = n / 1000;
  const int rest = n % 1000;
  Words words = thousands == 0   ? Words()
                : thousands == 1 ? Words(u"milésimo")
                                 : portugueseCardinal(thousands) + u" milésimo";
  words = joined(words, u" ", Words(kHundreds[rest / 100]));
  words = joined(words, u" ", Words(kTens[rest % 100 / 10]));
  return joined(words, u" ", Words(kUnits[rest % 10]));
}

// ----- Dutch: "drieduizendvierhonderdtweeëntachtig", "eenentwintigste".

constexpr std::u16string_view kDutchUnits[] = {u"",         u"een",     u"twee",      u"drie",     u"vier",
                                               u"vijf",     u"zes",     u"zeven",     u"acht",     u"negen",
                                               u"tien",     u"elf",     u"twaalf",    u"dertien",  u"veertien",
                                               u"vijftien", u"zestien", u"zeventien", u"achttien", u"negentien"};
constexpr std::u16string_view kDutchTens[] = {u"",        u"",       u"twintig",  u"dertig",  u"veertig",
                                              u"vijftig", u"zestig", u"zeventig", u"tachtig", u"negentig"};

// One word; the units come before the tens, joined by "en", or "ën" after
// an "e" ("tweeëntwintig").
Words dutchBelow1000(int n) {
  const int rest = n % 100;
  // One hundred is "honderd" without a count, and the following words are glued on without a
  // space.
  Words words = n < 100 ? Words() : n / 100 == 1 ? Words(u"honderd") : Words(kDutchUnits[n / 100]) + u"honderd";
  // Numbers below twenty and round tens are single table words; a rest of 0 picks the empty entry
  // and leaves just the hundreds.
  if (rest < 20 || rest % 10 == 0) return words + Words(rest < 20 ? kDutchUnits[rest] : kDutchTens[rest / 10]);
  const Words unit(kDutchUnits[rest % 10]);
  // 22 and 23 take the dotted letter after "twee" and "drie", while 21 is "eenentwintig".
  return words + unit + (unit.ends_with(u'e') ? u"\u00ebn" : u"en") + Words(kDutchTens[rest / 10]);
}

// As with the hundred, a single thousand has no count: 1000 is "duizend", 2000 "tweeduizend".
Words dutchCardinal(int n) {
  const int thousands = n / 1000;
  const Words head = thousands == 0   ? Words()
                     : thousands == 1 ? Words(u"duizend")
                                      : dutchBelow1000(thousands) + u"duizend";
  return head + dutchBelow1000(n % 1000);
}

// "Eerste", "derde", "achtste"; tens, hundreds and thousands take "ste",
// the others "de".
Words dutchOrdinal(int n) {
  const Words words = dutchCardinal(n);
  // Looking at two digits keeps the irregular forms to numbers that end in the words "een" or
  // "drie": 101 is "honderdeerste", but 21 is "eenentwintigste". The lengths cut off below are
  // those of these two words.
  const int rest = n % 100;
  if (rest == 1) return withoutLast(words, 3) + u"eerste";
  if (rest == 3) return withoutLast(words, 4) + u"derde";
  return words + (rest == 0 || rest == 8 || rest >= 20 ? u"ste" : u"de");
}

// Each language's words, where they are here, and the mark its ordinals
// take after their figures. A language without words counts in figures,
// never in another language's words.
struct Language {
  // Compared as a whole by languageOf, so a longer tag that merely starts with the code does not
  // match.
  std::string_view code;
  // Null where the language has no words; cardinalWords then gives figures.
  Words (*cardinal)(int);
  // Null sends ordinalWords on to ordinalFigures.
  Words (*ordinal)(int);
  // Must be set in every row, since ordinalFigures calls it without a null test.
  Words (*ordinalFigures)(int);
};

Words figuresOnly(int n) { return text::decimalCount(n); }
Words figuresAndFullStop(int n) { return text::decimalCount(n) + u"."; }
// A small raised "er" after 1, a small raised "e" after all other numbers.
Words frenchFigures(int n) { return text::decimalCount(n) + (n == 1 ? u"\u1d49\u02b3" : u"\u1d49"); }
// Serves Portuguese as well: 3 gives "3.º".
Words spanishFigures(int n) { return text::decimalCount(n) + u".\u00ba"; }
Words russianFigures(int n) { return text::decimalCount(n) + u"-\u0439"; }
Words italianFigures(int n) { return text::decimalCount(n) + u"\u00ba"; }
// "1ste", "2de", "8ste", "20ste", "100ste": as the ordinal word ends.
Words dutchFigures(int n) {
  // Splits the numbers as dutchOrdinal does; 1 joins the "ste" group because "eerste" ends that
  // way, and 3 keeps "de" from "derde".
  const int rest = n % 100;
  return text::decimalCount(n) + (rest == 0 || rest == 1 || rest == 8 || rest >= 20 ? u"ste" : u"de");
}
// "1:a", "2:a", "3:e", but "11:e" and "12:e".
Words swedishFigures(int n) {
  const int rest = n % 100;
  // The tens digit is tested so that 11 and 12 are left out at every hundred: 21 and 121 take
  // ":a", 111 takes ":e".
  return text::decimalCount(n) + (rest % 10 <= 2 && rest % 10 >= 1 && rest / 10 != 1 ? u":a" : u":e");
}

// A new language needs a row here; its two word functions may count on arguments from 1 to kMost.
constexpr Language kLanguages[] = {
    {"en", englishCardinal, englishOrdinal, text::ordinalCount},
    {"fr", frenchCardinal, frenchOrdinal, frenchFigures},
    {"de", germanCardinal, germanOrdinal, figuresAndFullStop},
    {"es", spanishCardinal, spanishOrdinal, spanishFigures},
    {"ru", russianCardinal, russianOrdinal, russianFigures},
    {"it", italianCardinal, italianOrdinal, italianFigures},
    {"pt", portugueseCardinal, portugueseOrdinal, spanishFigures},
    {"nl", dutchCardinal, dutchOrdinal, dutchFigures},
    {"pl", nullptr, nullptr, figuresAndFullStop},
    {"cs", nullptr, nullptr, figuresAndFullStop},
    {"sv", nullptr, nullptr, swedishFigures},
    // Japanese counts in Chinese numerals and its ordinals in figures.
    {"ja", chineseCount, nullptr, figuresOnly},
};

constexpr Language kOther{"", nullptr, nullptr, figuresOnly};

// The result refers to a constant table row or to kOther, so it stays valid and is never missing:
// an unknown code counts in plain figures.
const Language& languageOf(std::string_view code) {
  for (const Language& language : kLanguages) {
    if (language.code == code) return language;
  }
  return kOther;
}

// Upper-cases the first UTF-16 unit alone, which is enough because each word in the tables starts
// with a letter of one unit. Chinese numerals have no case and pass through unchanged.
Words capitalised(Words words) {
  if (words.empty()) return words;
  return platform::toUpperCase(words.substr(0, 1)) + words.substr(1);
}

}  // namespace

std::u16string cardinalWords(int n, std::string_view language) {
  // Keeps zero, negative numbers and those above the limit away from the spelling functions, which
  // use digits as table indexes unchecked.
  if (n < 1 || n > kMost) return text::decimalCount(n);
  const Language& spelt = languageOf(language);
  return spelt.cardinal ? capitalised(spelt.cardinal(n)) : text::decimalCount(n);
}

std::u16string ordinalWords(int n, std::string_view language) {
  const Language& spelt = languageOf(language);
  // Comes before the range test, so a language without ordinal words keeps its mark on large
  // numbers too: Polish gives figures with a full stop above kMost, where a language with words
  // gives bare figures.
  if (!spelt.ordinal) return ordinalFigures(n, language);
  if (n < 1 || n > kMost) return text::decimalCount(n);
  return capitalised(spelt.ordinal(n));
}

std::u16string ordinalFigures(int n, std::string_view language) {
  const Language& spelt = languageOf(language);
  // Below one, only English has an ending ("0th").
  if (n < 1 && spelt.code != "en") return text::decimalCount(n);
  // No upper limit is needed here, as the digits are written and not spelled.
  return spelt.ordinalFigures(n);
}

// Counts in groups of ten thousand, not of a thousand: 123,456 splits into 12 before "万" and 3456
// after it. It is also the cardinal function of the Japanese row.
std::u16string chineseCount(int n) {
  static constexpr char16_t kDigits[] = u"〇一二三四五六七八九";
  static constexpr char16_t kPlaces[] = u"千百十";
  if (n < 1 || n > kMost) return text::decimalCount(n);
  // Below ten thousand, a zero between figures is said once ("一千零一"),
  // and ten to nineteen start at "十".
  const auto below10000 = [&](int part, bool first) {
    std::u16string out;
    bool zero = false;
    const int values[] = {part / 1000, part / 100 % 10, part / 10 % 10, part % 10};
    for (int place = 0; place < 4; ++place) {
      const int digit = values[place];
      if (digit == 0) {
        // Remembers a skipped zero only once something has been written, and writes it only when
        // another figure follows: 1001 gets a single "零" for two zeros, and 1100 ends without one.
        zero = zero || !out.empty();
        continue;
      }
      if (zero) out += u'零';
      zero = false;
      // Leaves out the one of a leading ten: 15 is "十五", but 115 is "一百一十五", because text already
      // stands before the ten.
      if (!(first && out.empty() && place == 2 && digit == 1)) out += kDigits[digit];
      // The last place has no sign of its own, so kPlaces needs just three.
      if (place < 3) out += kPlaces[place];
    }
    return out;
  };
  const int tenThousands = n / 10000;
  const int rest = n % 10000;
  std::u16string out = tenThousands ? below10000(tenThousands, true) + u"万" : std::u16string();
  if (rest == 0) return out;
  // A gap right after "万" is not seen inside the lambda, which starts with empty text, so its zero
  // is added here: 10,500 gives "一万零五百", 11,000 gives "一万一千".
  if (tenThousands && rest < 1000) out += u'零';
  // The ten is shortened only when nothing stands before this group: 10,015 ends in "一十五", not
  // "十五".
  return out + below10000(rest, !tenThousands);
}

// Gives the nth of the ten characters, from "甲" for 1 to "癸" for 10, and figures for any other
// number instead of starting over.
std::u16string stemCount(int n) {
  static constexpr char16_t kStems[] = u"甲乙丙丁戊己庚辛壬癸";
  if (n < 1 || n > 10) return text::decimalCount(n);
  return std::u16string(1, kStems[n - 1]);
}

}  // namespace tavro::exporting
