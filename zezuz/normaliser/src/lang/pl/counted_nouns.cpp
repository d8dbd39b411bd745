/*
 * Decides from the words around a number which gender and case it takes in Polish. One group of
 * functions looks at the noun after a number to tell whether it counts feminine things or stands
 * in the genitive; the other pairs the preposition before with the noun after and builds an
 * ordinal in that case. Both rest on word lists and endings, not on a dictionary, and
 * pl_ordinal_before_noun joins the steps for a number that stands between the two words. Positions
 * are indexes into code points, while nouns read by word_after are UTF-8.
 */
#include "lang/pl/counted_nouns.h"

#include "lang/common/counted_noun.h"
#include "lang/common/letters.h"
#include "lang/pl/frame.h"
#include "lang/pl/number_words.h"
#include "text/split.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <string>

namespace tavro::normaliser::pl {
namespace {

// Feminine nouns in the nominative plural, the form after two, three and
// four; masculine ones end alike, so only the list tells them apart.
constexpr std::string_view feminine_plurals[] = {
    "godziny",   "minuty",     "sekundy",   "osoby",      "siostry",   "córki",     "kobiety",   "dziewczyny",
    "książki",   "strony",     "butelki",   "szklanki",   "filiżanki", "kawy",      "herbaty",   "noce",
    "doby",      "lekcje",     "ulice",     "złotówki",   "matki",     "babcie",    "ciocie",    "koleżanki",
    "przyjaciółki", "tabletki", "łyżki",    "sztuki",     "części",    "rzeczy",    "wiadomości", "drużyny",
    "bramki",    "klasy",      "szkoły",    "firmy",      "sale",      "sypialnie", "łazienki",  "kuchnie",
    "piwa",      "role",       "wersje",    "opcje",      "zmiany",    "partie",    "rundy",     "gwiazdki",
    "kartki",    "paczki",     "karty",     "chwile",    "studentki", "uczennice", "nauczycielki", "lekarki",
    "aktorki",   "pisarki",    "sąsiadki",  "pielęgniarki", "kelnerki", "dziewczynki", "żony",    "panie",
    "restauracje", "stacje",   "lampy",     "ściany",    "drogi",     "rzeki",     "góry",      "wyspy",
    "ręce",      "nogi",       "kanapki",   "torby",     "walizki",   "koszule",   "sukienki",  "kości",
    "ławki",     "sceny",      "bitwy",     "wojny",     "gry",       "piosenki",  "płyty",     "fotografie",
    "gazety",    "mapy",       "szafy",     "półki",     "poduszki",  "krowy",     "kury",      "kozy",
    "owce",      "ryby",       "mrówki",    "pszczoły",  "muchy",     "kaczki",    "świnie",    "liczby",
    "cyfry",     "litery",     "notatki",   "uwagi",     "prośby",    "niedziele", "soboty",    "środy",
    "wizyty",    "rozmowy",    "podróże",   "przygody",  "historie",  "bajki",     "zabawki",   "lalki",
    "piłki",     "rakiety",    "łodzie",    "kanapy",    "deski",     "linie",     "trasy",     "mile",
    "tony",      "dziewczęta", "pary",      "szanse",    "nagrody",   "medale",    "kolejki",
    "kamienice", "wioski",     "wsie",      "ulotki",    "koperty",   "świeczki",  "rodziny"};
// Endings only feminine plurals have: "wiadomości", "stacje", "telewizje",
// "kawiarnie", "sypialnie", "uczennice", "lodówki", "szklanki", "lekarki".
constexpr std::string_view feminine_plural_endings[] = {"ości", "cje",   "sje",   "zje",  "arnie",
                                                        "alnie", "nnice", "ówki", "anki", "arki"};
// Steps over at most one space or no-break space, so a second space gives an empty word. word_end
// is set to where reading stopped, even when no letter was found.
std::string word_after(std::span<const char32_t> chars, std::size_t end, std::size_t* word_end = nullptr)
{
    std::size_t at = end;
    if (at < chars.size() && (chars[at] == U' ' || chars[at] == U'\u00A0'))
        ++at;
    std::string word;
    while (at < chars.size() && pl_is_letter(chars[at]))
        append_utf8(word, chars[at++]);
    if (word_end != nullptr)
        *word_end = at;
    return word;
}

bool feminine_plural(std::string_view noun)
{
    if (is_listed(feminine_plurals, noun))
        return true;
    // The noun must be longer than the ending, so an ending standing alone is not taken for a
    // noun.
    for (std::string_view ending : feminine_plural_endings)
        if (noun.size() > ending.size() && noun.ends_with(ending))
            return true;
    return false;
}

} // namespace

bool pl_counts_feminine(std::string_view digits, std::span<const char32_t> chars, std::size_t end)
{
    if (digits.empty())
        return false;
    const unsigned units = static_cast<unsigned>(digits.back() - '0');
    // 12, 13 and 14 end in 2 to 4 but do not count like them, and neither does 112; in 22 the
    // digit before the last is not 1, so it still does.
    const bool teen = digits.size() >= 2 && digits[digits.size() - 2] == '1';
    const std::string noun = ascii_lower_first(word_after(chars, end));
    if (noun.empty())
        return false;
    // One counts the singular: "osoba" is feminine as "osoby" is.
    if (digits == "1") {
        // The singular is turned into its two possible plurals and looked up: "osoba" gives "osob"
        // and then "osoby", "książka" gives "książki". Only the number 1 itself comes here; 21
        // falls to the range test below and is not feminine.
        if (!noun.ends_with("a"))
            return false;
        const std::string stem = noun.substr(0, noun.size() - 1);
        return is_listed(feminine_plurals, stem + "y") || is_listed(feminine_plurals, stem + "i");
    }
    if (teen || units < 2 || units > 4)
        return false;
    if (feminine_plural(noun))
        return true;
    // An adjective in the plural before the noun ("dwie młodsze siostry",
    // "trzy nowe książki") ends in "-e"; the noun after it tells the gender.
    std::size_t adjective_end = end;
    // Called only for the position where the first word ends; the next word is read from there. In
    // "młodsze siostry" the first word is not a known noun but ends in "-e", so "siostry" decides.
    word_after(chars, end, &adjective_end);
    return noun.size() >= 4 && noun.ends_with('e') &&
           feminine_plural(ascii_lower_first(word_after(chars, adjective_end)));
}

// Reads backwards from pos and skips any number of spaces, but at least one is needed: text that
// touches pos gives an empty word.
std::u32string pl_word_before(std::span<const char32_t> chars, std::size_t pos)
{
    std::size_t end = pos;
    while (end > 0 && (chars[end - 1] == U' ' || chars[end - 1] == U'\u00A0'))
        --end;
    if (end == pos)
        return {};
    std::size_t begin = end;
    while (begin > 0 && is_letter_any_script(chars[begin - 1]))
        --begin;
    std::u32string word(chars.begin() + static_cast<std::ptrdiff_t>(begin),
                        chars.begin() + static_cast<std::ptrdiff_t>(end));
    // Only an ASCII capital is lowered, which lets "Do" match "do"; every preposition compared
    // with in this code starts with an ASCII letter.
    if (!word.empty() && word[0] >= U'A' && word[0] <= U'Z')
        word[0] = static_cast<char32_t>(word[0] - U'A' + U'a');
    return word;
}

bool pl_is_one_of(std::u32string_view word, std::initializer_list<std::u32string_view> words)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

bool pl_genitive_feminine_noun(std::span<const char32_t> chars, std::size_t end)
{
    const std::string noun = word_after(chars, end);
    // The ending alone decides, so a nominative plural such as "godziny" passes as well; the words
    // before the number are not looked at.
    return noun.size() > 2 && (noun.ends_with('y') || noun.ends_with('i'));
}

bool pl_after_genitive_preposition(std::span<const char32_t> chars, std::size_t pos)
{
    return pl_is_one_of(pl_word_before(chars, pos), {U"do", U"od", U"bez", U"dla", U"około", U"koło", U"u", U"wśród",
                                                     U"spośród", U"powyżej", U"poniżej", U"blisko", U"obok"});
}

namespace {

// Feminine nouns in the locative whose "-e" a masculine one has too
// ("w 5. klasie", against "w 2. rozdziale").
bool feminine_locative(std::u32string_view noun)
{
    // "-wie" and "-bie" after a feminine "-wa", "-ba" ("przerwie", "próbie").
    if (noun.ends_with(U"y") || noun.ends_with(U"i") || noun.ends_with(U"ce") || noun.ends_with(U"dze") ||
        noun.ends_with(U"wie") || noun.ends_with(U"bie"))
        return true;
    // For nouns in "-e" whose ending does not settle the gender: "klasie" is listed and feminine,
    // "rozdziale" is not and counts as not feminine.
    return pl_is_one_of(noun, {U"klasie", U"szkole", U"stronie", U"rundzie", U"godzinie", U"minucie", U"grupie",
                            U"połowie", U"dekadzie", U"fazie", U"próbie", U"drużynie", U"scenie", U"turze",
                            U"kadencji", U"lekcji", U"edycji", U"serii", U"wersji", U"kategorii", U"pozycji"});
}

bool neuter_in_e(std::u32string_view noun)
{
    // Endings of nouns made from verbs, so that "wydanie" need not be listed.
    for (std::u32string_view ending : {U"anie", U"enie", U"ęcie", U"ycie"})
        if (noun.ends_with(ending))
            return true;
    return pl_is_one_of(noun, {U"miejsce", U"serce", U"słońce", U"pole", U"morze", U"zadanie"});
}

// Each word of an ordinal with its ending changed ("drugi" with "y" and
// "i" to "ym" and "im" is "drugim"; "druga" with "a" to "ą" is "drugą").
std::string ordinal_with_ending(const std::string& words, bool feminine)
{
    std::string out;
    for (std::string_view word : split_all(words, ' ')) {
        // Every word is changed by its own ending, so "dwudziesty drugi" becomes "dwudziestym
        // drugim", while a word with another ending, such as "sto", stays as it is.
        std::string w(word);
        if (feminine && w.ends_with('a'))
            w.replace(w.size() - 1, 1, "ą");
        else if (!feminine && (w.ends_with('y') || w.ends_with('i')))
            w += 'm';
        if (!out.empty())
            out += ' ';
        out += w;
    }
    return out;
}

} // namespace

// Tries the preposition groups in turn and lets the noun's ending choose the case; no answer means
// that the pair does not settle it.
std::optional<CaseAndGender> pl_case_after_preposition(std::u32string_view preposition, std::u32string_view noun)
{
    if (noun.size() < 3)
        return std::nullopt;
    if (pl_is_one_of(preposition, {U"w", U"we", U"na", U"o", U"przy", U"po"})) {
        // The order of these tests matters: "-ę" marks a feminine accusative, and neuter nouns
        // must leave before the "-e" test, or "miejsce" would pass for a feminine locative through
        // its "-ce".
        if (noun.ends_with(U"ę"))
            return CaseAndGender{OrdinalCase::accusative, true};
        // A neuter noun in "-e" is its nominative or accusative ("na 2.
        // miejsce", "w 3. wydanie"), where the ordinal keeps its gender.
        if (neuter_in_e(noun))
            return std::nullopt;
        if (noun.ends_with(U"e") || noun.ends_with(U"u") || noun.ends_with(U"y") || noun.ends_with(U"i"))
            return CaseAndGender{OrdinalCase::locative, feminine_locative(noun)};
        return std::nullopt;
    }
    // "z" and "ze" are in this group and the genitive one. The ending decides: "z klasą" is
    // instrumental, while "z klasy" fails this test and reaches the next.
    if (pl_is_one_of(preposition, {U"przed", U"za", U"nad", U"pod", U"między", U"z", U"ze"}) &&
        (noun.ends_with(U"ą") || noun.ends_with(U"em")))
        return CaseAndGender{OrdinalCase::instrumental, noun.ends_with(U"ą")};
    // Any noun ending is accepted here, and "-y" or "-i" marks it feminine: "do klasy" is
    // feminine, "do rozdziału" is not.
    if (pl_is_one_of(preposition, {U"do", U"od", U"z", U"ze", U"bez", U"dla", U"obok", U"około", U"podczas", U"u",
                                U"według", U"wśród", U"koło", U"spod", U"zza", U"oprócz"}))
        return CaseAndGender{OrdinalCase::genitive, noun.ends_with(U"y") || noun.ends_with(U"i")};
    return std::nullopt;
}

// The ordinal of digits in the case and gender its preposition and noun ask.
std::optional<std::string> pl_ordinal_in_case(std::string_view digits, const CaseAndGender& c)
{
    switch (c.ordinal_case) {
    case OrdinalCase::genitive:
        return pl_ordinal_words(digits, c.feminine, true);
    case OrdinalCase::locative:
        // A feminine ordinal has the same form in the locative and the genitive ("drugiej"), hence
        // the same call.
        if (c.feminine)
            return pl_ordinal_words(digits, true, true);
        // Other genders share the "-ym" form of the instrumental, which is built below from the
        // base ordinal by changing its endings.
        [[fallthrough]];
    case OrdinalCase::instrumental:
    case OrdinalCase::accusative:
        if (const auto words = pl_ordinal_words(digits, c.feminine, false))
            return ordinal_with_ending(*words, c.feminine);
        return std::nullopt;
    case OrdinalCase::nominative:
        break;
    }
    return pl_ordinal_words(digits, c.feminine, false);
}

std::optional<std::string> pl_ordinal_before_noun(std::string_view digits, std::span<const char32_t> chars,
                                                  std::size_t start, std::size_t end)
{
    // Nouns of a place in an order, in the locative or genitive singular.
    static constexpr std::array<std::u32string_view, 24> order_nouns{
        U"klasie",  U"piętrze", U"miejscu", U"rzędzie", U"rozdziale", U"sektorze", U"etapie",  U"rundzie",
        U"lidze",   U"turze",   U"semestrze", U"edycji", U"klasy",    U"piętra",   U"miejsca", U"rzędu",
        U"rozdziału", U"etapu", U"rundy",   U"ligi",    U"tury",      U"semestru", U"sektora", U"kadencji"};
    // Takes one to three digits without a leading zero; longer numbers are not read as a place in
    // an order.
    if (digits.empty() || digits.size() > 3 || digits[0] == '0')
        return std::nullopt;
    const std::string noun = word_after(chars, end);
    const auto noun_chars = to_code_points(noun);
    const std::u32string_view noun_view(noun_chars.data(), noun_chars.size());
    // The comparison is exact, so a capitalised or unlisted noun gives no ordinal.
    if (std::find(order_nouns.begin(), order_nouns.end(), noun_view) == order_nouns.end())
        return std::nullopt;
    // For "w 5 klasie" the pair "w" and "klasie" gives a feminine locative, so 5 becomes "piątej".
    const auto c = pl_case_after_preposition(pl_word_before(chars, start), noun_view);
    if (!c || c->ordinal_case == OrdinalCase::nominative || c->ordinal_case == OrdinalCase::accusative)
        return std::nullopt;
    return pl_ordinal_in_case(digits, *c);
}

} // namespace tavro::normaliser::pl
