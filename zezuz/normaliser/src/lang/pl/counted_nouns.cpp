#include "lang/pl/counted_nouns.h"

#include "lang/common/counted_noun.h"
#include "lang/common/letters.h"
#include "lang/pl/frame.h"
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
std::string word_after(std::span<const char32_t> chars, std::size_t end)
{
    std::size_t at = end;
    if (at < chars.size() && (chars[at] == U' ' || chars[at] == U'\u00A0'))
        ++at;
    std::string word;
    while (at < chars.size() && pl_is_letter(chars[at]))
        append_utf8(word, chars[at++]);
    return word;
}

} // namespace

bool pl_counts_feminine(std::string_view digits, std::span<const char32_t> chars, std::size_t end)
{
    if (digits.empty())
        return false;
    const unsigned units = static_cast<unsigned>(digits.back() - '0');
    const bool teen = digits.size() >= 2 && digits[digits.size() - 2] == '1';
    const std::string noun = ascii_lower_first(word_after(chars, end));
    if (noun.empty())
        return false;
    // One counts the singular: "osoba" is feminine as "osoby" is.
    if (digits == "1") {
        if (!noun.ends_with("a"))
            return false;
        const std::string stem = noun.substr(0, noun.size() - 1);
        return is_listed(feminine_plurals, stem + "y") || is_listed(feminine_plurals, stem + "i");
    }
    if (teen || units < 2 || units > 4)
        return false;
    if (is_listed(feminine_plurals, noun))
        return true;
    for (std::string_view ending : feminine_plural_endings)
        if (noun.size() > ending.size() && noun.ends_with(ending))
            return true;
    return false;
}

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
    return noun.size() > 2 && (noun.ends_with('y') || noun.ends_with('i'));
}

bool pl_after_genitive_preposition(std::span<const char32_t> chars, std::size_t pos)
{
    return pl_is_one_of(pl_word_before(chars, pos), {U"do", U"od", U"bez", U"dla", U"około", U"koło", U"u", U"wśród",
                                                     U"spośród", U"powyżej", U"poniżej", U"blisko", U"obok"});
}

} // namespace tavro::normaliser::pl
