#include "lang/de/agreement.h"

#include <array>

namespace tavro::normaliser::de {
namespace {

enum class NounGender : std::uint8_t { masculine, feminine, neuter };

// Endings that make a noun feminine, and the neuter nouns in "-e".
constexpr std::array<std::string_view, 12> feminine_endings = {"e",   "ung", "heit", "keit", "schaft", "ion",
                                                               "tät", "ei",  "ik",   "enz",  "anz",    "in"};
constexpr std::array<std::string_view, 6> nouns_in_e_not_feminine = {"Auge", "Ende", "Gebäude", "Gemüse", "Interesse",
                                                                     "Erbe"};
// Nouns in "-in" that are not feminine.
constexpr std::array<std::string_view, 6> nouns_in_in_not_feminine = {"Termin", "Benzin", "Magazin", "Wein", "Stein",
                                                                      "Schein"};
// Common feminine nouns no ending tells.
constexpr std::array<std::string_view, 34> feminine_nouns = {
    "Frau",  "Stadt", "Zeit",  "Nacht",  "Hand",  "Tür",   "Uhr",    "Welt",    "Mutter", "Tochter", "Schwester", "Zahl",
    "Wahl",  "Milch", "Bank",  "Maus",   "Post",  "Kuh",   "Art",    "Fahrt",   "Arbeit", "Antwort", "Burg",      "Wand",
    "Kraft", "Angst", "Nuss",  "Nummer", "Tafel", "Gabel", "Insel",  "Schüssel", "Kartoffel", "Regel"};
// Masculine nouns, those in "-e" among them, for "einen" after a
// preposition of the accusative.
constexpr std::array<std::string_view, 39> masculine_nouns = {
    "Tag",    "Monat",   "Abend",  "Morgen", "Moment", "Augenblick", "Hund",   "Mann",      "Freund", "Bruder",
    "Sohn",   "Vater",   "Euro",   "Cent",   "Dollar", "Meter",      "Kilometer", "Liter",  "Becher", "Löffel",
    "Brief",  "Apfel",   "Teller", "Schritt", "Junge", "Name",       "Käse",   "Kunde",     "Kollege", "Affe",
    "Hase",   "Löwe",    "Neffe",  "Gedanke", "Glaube", "Buchstabe", "Friede", "Bote",      "Zeuge"};

// Prepositions of the dative and of the accusative, lower case.
constexpr std::array<std::string_view, 10> dative_prepositions = {"mit", "nach", "seit", "von", "zu",
                                                                   "aus", "bei",  "vor",  "in",  "binnen"};
constexpr std::array<std::string_view, 5> accusative_prepositions = {"für", "um", "ohne", "gegen", "durch"};
// Verbs whose object right after them is in the accusative ("hat einen Hund").
constexpr std::array<std::string_view, 30> accusative_verbs = {
    "hat",    "habe",   "haben", "hast",   "habt",   "hatte",  "hatten", "gibt",   "gab",   "brauche",
    "braucht", "brauchen", "kaufte", "kauft", "kaufe", "kaufen", "sah",   "sehe",   "sieht", "nimmt",
    "nahm",   "möchte", "will",  "suche",  "sucht",  "fand",   "findet", "kostet", "kostete", "kosten"};

template <std::size_t N>
bool ends_with_listed(const std::array<std::string_view, N>& endings, std::string_view word)
{
    for (std::string_view ending : endings)
        if (word.size() > ending.size() && word.ends_with(ending))
            return true;
    return false;
}

// Whether noun is word or a compound ending in it ("Wochentag" in "Tag").
bool is_or_ends_in(std::string_view noun, std::string_view word)
{
    if (noun == word)
        return true;
    const auto first = static_cast<unsigned char>(word[0]);
    if (noun.size() <= word.size() || first < 'A' || first > 'Z')
        return false;
    const std::string_view tail = noun.substr(noun.size() - word.size());
    return tail[0] == static_cast<char>(first - 'A' + 'a') && tail.substr(1) == word.substr(1);
}

template <std::size_t N>
bool names_one_of(const std::array<std::string_view, N>& words, std::string_view noun)
{
    for (std::string_view w : words)
        if (is_or_ends_in(noun, w))
            return true;
    return false;
}

// A compound's gender is its last part's, which the lists and the endings
// tell alike ("Kaffeetasse", "Wochentag").
NounGender gender_of(std::string_view noun)
{
    if (names_one_of(feminine_nouns, noun))
        return NounGender::feminine;
    if (names_one_of(masculine_nouns, noun))
        return NounGender::masculine;
    if (names_one_of(nouns_in_e_not_feminine, noun) || names_one_of(nouns_in_in_not_feminine, noun))
        return NounGender::neuter;
    if (ends_with_listed(feminine_endings, noun))
        return NounGender::feminine;
    return NounGender::neuter;
}

bool capitalised(std::string_view word)
{
    if (word.empty())
        return false;
    const auto first = static_cast<unsigned char>(word[0]);
    return (first >= 'A' && first <= 'Z') || word.starts_with("Ä") || word.starts_with("Ö") || word.starts_with("Ü");
}

std::string lower_ascii(std::string_view word)
{
    std::string out(word);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

std::optional<std::string> de_counted_form(std::string_view number, const CountedNounPlace& place)
{
    if (number != "eins" || !capitalised(place.noun))
        return std::nullopt;
    const std::string before = lower_ascii(place.before);
    const bool listed_before = is_listed(dative_prepositions, before) || is_listed(accusative_prepositions, before) ||
                               is_listed(accusative_verbs, before);
    // After a noun the number names one ("Kapitel 1 Seite 3", "Gleis 1").
    if (capitalised(place.before) && !listed_before)
        return std::nullopt;
    const NounGender gender = gender_of(place.noun);
    if (is_listed(dative_prepositions, before))
        return gender == NounGender::feminine ? "einer" : "einem";
    if ((is_listed(accusative_prepositions, before) || is_listed(accusative_verbs, before)) &&
        gender == NounGender::masculine)
        return "einen";
    return gender == NounGender::feminine ? "eine" : "ein";
}

} // namespace tavro::normaliser::de
