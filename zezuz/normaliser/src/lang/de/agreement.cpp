#include "lang/de/agreement.h"

#include <array>

namespace tavro::normaliser::de {
namespace {

enum class NounGender : std::uint8_t { masculine, feminine, neuter };

// Endings that make a noun feminine, and the neuter nouns in "-e".
constexpr std::array<std::string_view, 13> feminine_endings = {"e",   "ung", "heit", "keit", "schaft", "ion", "tät",
                                                               "ei",  "ik",  "enz",  "anz",  "in",     "a"};
constexpr std::array<std::string_view, 6> nouns_in_e_not_feminine = {"Auge", "Ende", "Gebäude", "Gemüse", "Interesse",
                                                                     "Erbe"};
// Nouns in "-a" that are not feminine: the neuter ones, mostly Greek nouns
// in "-ma" ("Thema", "Klima"), and the masculine ones ("Opa").
constexpr auto neuter_nouns_in_a = std::to_array<std::string_view>(
    {"Sofa", "Thema", "Komma", "Drama", "Klima", "Schema", "Dogma", "Aroma", "Koma", "Panorama", "Prisma", "Asthma",
     "Karma", "Trauma", "Lama", "Dilemma", "Rhema", "Stigma", "Charisma", "Paradigma", "Visa", "Extra"});
// Nouns in "-in" that are not feminine, and the masculine ones among them.
constexpr std::array<std::string_view, 6> nouns_in_in_not_feminine = {"Termin", "Benzin", "Magazin", "Wein", "Stein",
                                                                      "Schein"};
// Common feminine nouns no ending tells.
constexpr std::array<std::string_view, 34> feminine_nouns = {
    "Frau",  "Stadt", "Zeit",  "Nacht",  "Hand",  "Tür",   "Uhr",    "Welt",    "Mutter", "Tochter", "Schwester", "Zahl",
    "Wahl",  "Milch", "Bank",  "Maus",   "Post",  "Kuh",   "Art",    "Fahrt",   "Arbeit", "Antwort", "Burg",      "Wand",
    "Kraft", "Angst", "Nuss",  "Nummer", "Tafel", "Gabel", "Insel",  "Schüssel", "Kartoffel", "Regel"};
// Masculine nouns, those in "-e" and "-in" among them, for "einen" in the
// accusative; a compound takes its last part's gender ("Bleistift").
constexpr auto masculine_nouns = std::to_array<std::string_view>({
    "Tag",     "Monat",   "Abend",    "Morgen",   "Moment",  "Augenblick", "Hund",    "Mann",     "Freund",
    "Bruder",  "Sohn",    "Vater",    "Euro",     "Cent",    "Dollar",     "Meter",   "Kilometer", "Liter",
    "Becher",  "Löffel",  "Brief",    "Apfel",    "Teller",  "Schritt",    "Junge",   "Name",     "Käse",
    "Kunde",   "Kollege", "Affe",     "Hase",     "Löwe",    "Neffe",      "Gedanke", "Glaube",   "Buchstabe",
    "Friede",  "Bote",    "Zeuge",    "Termin",   "Wein",    "Stein",      "Schein",  "Stift",    "Tisch",
    "Stuhl",   "Sessel",  "Schrank",  "Baum",     "Ball",    "Wagen",      "Zug",     "Bus",      "Schlüssel",
    "Koffer",  "Computer", "Rechner", "Drucker",  "Fehler",  "Lehrer",     "Schüler", "Arzt",     "Kuchen",
    "Kaffee",  "Tee",     "Platz",    "Preis",    "Punkt",   "Satz",       "Text",    "Film",     "Vogel",
    "Fisch",   "Kopf",    "Fuß",      "Finger",   "Zahn",    "Ring",       "Hut",     "Mantel",   "Rock",
    "Schuh",   "Pullover", "Gast",    "Nachbar",  "Kuss",    "Plan",       "Weg",     "Berg",     "Fluss",
    "Garten",  "Raum",    "Laden",    "Markt",   "Job",        "Beruf",   "Kurs",     "Test",
    "Versuch", "Vertrag", "Bericht",  "Artikel",  "Anruf",   "Tipp",       "Witz",    "Traum",    "Wunsch",
    "Sieg",    "Titel",   "Topf",     "Eimer",    "Korb",    "Sack",       "Knopf",   "Nagel",    "Hammer",
    "Teppich", "Spiegel", "Zettel",   "Ordner",   "Kalender", "Laptop",    "Motor",   "Reifen",   "Koch",
    "Fahrer",  "Spieler", "Elefant",  "Student", "Salat",    "Schirm",    "Turm",    "Keks",     "Pass",
    "Ausweis", "Schal",   "Gürtel",   "Opa",      "Papa",    "Pyjama",     "Puma"});
// Endings of masculine nouns ("Schmetterling", "Käfig", "Friseur",
// "Polizist").
constexpr auto masculine_endings = std::to_array<std::string_view>({"ling", "ismus", "ig", "eur", "ist"});

// Prepositions of the dative and of the accusative, lower case.
constexpr std::array<std::string_view, 10> dative_prepositions = {"mit", "nach", "seit", "von", "zu",
                                                                   "aus", "bei",  "vor",  "in",  "binnen"};
constexpr std::array<std::string_view, 5> accusative_prepositions = {"für", "um", "ohne", "gegen", "durch"};
// Verbs whose object right after them is in the accusative ("hat einen Hund").
constexpr auto accusative_verbs = std::to_array<std::string_view>({
    "hat",     "habe",     "haben",    "hast",    "habt",    "hatte",    "hatten",   "gibt",      "gab",
    "brauche", "braucht",  "brauchen", "kaufte",  "kauft",   "kaufe",    "kaufen",   "sah",       "sehe",
    "sieht",   "nimmt",    "nahm",     "möchte",  "will",    "suche",    "sucht",    "fand",      "findet",
    "kostet",  "kostete",  "kosten",   "nehme",   "nehmen",  "nahmen",   "suchen",   "suchte",    "finde",
    "finden",  "bekam",    "bekommt",  "bekomme", "bestellt", "bestelle", "bestellte", "schreibt", "schreibe",
    "schrieb", "kennt",    "kenne",    "trinkt",  "trinke",  "isst",     "esse",     "aß",        "bringt",
    "bringe",  "brachte",  "schickt",  "schickte", "bauen",  "baut",     "baute",    "wollen"});

// Words joining two counts, after which the second takes the first's case
// ("hat 1 Schwester und 1 Bruder" is "einen Bruder").
constexpr std::array<std::string_view, 4> joining_words = {"und", "oder", "sowie", "plus"};
// Words that open a sentence with a capital and are no noun, so that the
// number after them counts ("Bitte 1 Flasche Wasser").
constexpr auto capitalised_openers = std::to_array<std::string_view>(
    {"bitte", "danke", "nur", "noch", "etwa", "rund", "fast", "knapp", "genau", "ungefähr", "circa", "ca.", "ja",
     "nein", "also", "dann", "jetzt", "heute", "insgesamt", "mindestens", "höchstens", "wieder", "schon", "einfach"});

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
    if (names_one_of(masculine_nouns, noun) || (noun.size() > 5 && ends_with_listed(masculine_endings, noun)))
        return NounGender::masculine;
    if (names_one_of(nouns_in_e_not_feminine, noun) || names_one_of(nouns_in_in_not_feminine, noun) ||
        names_one_of(neuter_nouns_in_a, noun))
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

// Abbreviations with a capital and a full stop after which a number names
// a thing ("Nr. 1 Stift"), not a sentence's end.
constexpr auto capitalised_abbreviations =
    std::to_array<std::string_view>({"Nr.", "Kap.", "Abb.", "Bd.", "Tab.", "Fig.", "Art.", "Abs.", "Bsp.", "S.", "Str."});

// Whether the word before a number ends the sentence before it ("Gut.").
bool ends_sentence(std::string_view before)
{
    std::string_view word = before;
    while (!word.empty() && std::string_view("\"')»“”’").find(word.back()) != std::string_view::npos)
        word.remove_suffix(1);
    if (word.ends_with("!") || word.ends_with("?"))
        return true;
    return word.size() > 2 && word.ends_with(".") && !is_listed(capitalised_abbreviations, word);
}

// The article with a capital where it opens a sentence.
std::string capital_article(std::string_view article, bool opens)
{
    std::string out(article);
    if (opens)
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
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
    std::string before = lower_ascii(place.before);
    if (is_listed(joining_words, before) && !place.before_joined.empty())
        before = lower_ascii(place.before_joined);
    const bool listed_before = is_listed(dative_prepositions, before) || is_listed(accusative_prepositions, before) ||
                               is_listed(accusative_verbs, before) || is_listed(capitalised_openers, before);
    // The first word of a sentence keeps its capital ("Ein Stift liegt da.").
    const bool opens = place.opens || ends_sentence(place.before);
    // After a noun the number names one ("Kapitel 1 Seite 3", "Gleis 1"),
    // not after its colon ("Achtung: 1 Zug fällt aus").
    if (capitalised(place.before) && !listed_before && !ends_sentence(place.before) && !place.before.ends_with(":"))
        return std::nullopt;
    const NounGender gender = gender_of(place.noun);
    if (is_listed(dative_prepositions, before))
        return capital_article(gender == NounGender::feminine ? "einer" : "einem", opens);
    if ((is_listed(accusative_prepositions, before) || is_listed(accusative_verbs, before)) &&
        gender == NounGender::masculine)
        return capital_article("einen", opens);
    return capital_article(gender == NounGender::feminine ? "eine" : "ein", opens);
}

} // namespace tavro::normaliser::de
