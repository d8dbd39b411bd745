#include "lang/pt/agreement.h"

#include "lang/common/feminine_agreement.h"

#include <array>

namespace tavro::normaliser::pt {
namespace {

// Masculine nouns with a feminine ending, and feminine nouns the endings
// miss.
constexpr std::array<std::string_view, 28> masculine_others = {
    "dia",     "dias",      "mapa",      "mapas",     "problema", "problemas", "sistema",
    "sistemas", "programa", "programas", "tema",      "temas",    "clima",     "idioma",
    "idiomas", "planeta",   "planetas",  "poema",     "poemas",   "telefonema", "telefonemas",
    "sofá",    "sofás",     "cinema",    "cinemas",   "esquemas", "coração", "corações"};
constexpr std::array<std::string_view, 58> feminine_others = {
    "mulher", "mulheres", "vez",    "vezes",   "flor",    "flores",   "cor",      "cores",
    "noite",  "noites",   "tarde",  "tardes",  "mãe",     "mães",     "mão",      "mãos",
    "parede", "paredes",  "árvore", "árvores", "chave",   "chaves",   "ponte",    "pontes",
    "fonte",  "fontes",   "rede",   "redes",   "classe",  "classes",  "frase",    "frases",
    "nuvem",  "nuvens",   "ordem",  "ordens",  "lei",     "leis",     "torre",    "torres",
    "série",  "séries",   "espécie", "espécies", "pele",  "peles",    "gente",    "libras",
    "oitava", "fava",     "lava",   "cava",    "trava",   "escrava",  "clava",    "aldrava",
    "colher", "colheres"};

// Words in "-a" that follow a number without being counted by it: small
// words, adverbs and the verbs that follow a year or a count ("Em 2022 era
// diferente.").
constexpr std::array<std::string_view, 38> not_counted = {
    "a",      "as",     "da",     "das",    "na",     "nas",    "pela",   "pelas",  "para",   "uma",
    "sua",    "suas",   "essa",   "esta",   "contra", "nada",   "fora",   "agora",  "embora", "ainda",
    "nunca",  "lá",     "cá",     "já",     "cada",   "era",    "tinha",  "havia",  "custa",  "fica",
    "seria",  "teria",  "podia",  "devia",  "vinha",  "fazia",  "chega",  "começa"};

// Endings of feminine nouns.
constexpr std::array<std::string_view, 14> feminine_endings = {"a",    "as",    "ã",    "ãs",    "ção", "ções", "são",
                                                               "sões", "dade", "dades", "agem", "agens", "ise", "ises"};

// Endings of the imperfect of verbs in "-ar", which follow a year or a count
// ("Em 1700 reinava", "Em 1900 moravam") and are never a noun it counts.
constexpr std::array<std::string_view, 2> not_feminine_endings = {"ava", "avam"};

// Plural words after a scale word that are not what it counts.
constexpr std::array<std::string_view, 6> not_counted_plurals = {"mais", "menos", "pois", "depois", "após", "antes"};

bool scale(std::string_view word)
{
    return word == "milhão" || word == "milhões" || word == "bilhão" || word == "bilhões" || word == "trilhão" ||
           word == "trilhões";
}

std::optional<std::string> feminine_word(std::string_view word)
{
    if (word == "dois")
        return std::string("duas");
    if (ends_with_any(word, {"entos"}) && word != "cento")
        return std::string(word.substr(0, word.size() - 2)) + "as";
    return std::nullopt;
}

void feminine_one(std::string& number)
{
    if (number == "um" || ends_with_any(number, {" e um"}))
        number += "a";
}

constexpr FeminineAgreement agreement{not_counted, feminine_others, masculine_others, feminine_endings,
                                      not_counted_plurals, scale, feminine_word, feminine_one,
                                      not_feminine_endings};

std::optional<std::string> counted_form(std::string_view number, std::string_view noun)
{
    // Past one, what a number counts is plural: a singular word after it is
    // a verb or another word of the sentence ("Em 1600 vivia", "Em 2000
    // nascia"), and the year or count stays masculine.
    if (number != "um" && !noun.ends_with('s'))
        return std::nullopt;
    return feminine_counted_form(agreement, number, noun);
}

// Words in "-o" that follow an amount without being counted by it.
constexpr std::array<std::string_view, 20> not_counted_in_o = {
    "o",    "do",    "no",    "ao",   "pelo", "como",  "isso",  "isto",  "aquilo", "muito",
    "pouco", "todo", "tanto", "quanto", "disso", "nisso", "mesmo", "cedo", "logo",   "dentro"};

// A half before a noun is "meia" or "meio" as the noun's gender asks
// ("meia hora", "meio quilo"), not the number "um meio".
std::optional<HalfReading> half_form(const CountedNounPlace& place)
{
    // "1/2 voltas" is no half of one thing.
    if (place.noun.ends_with('s'))
        return std::nullopt;
    if (feminine_noun(agreement, place.noun))
        return HalfReading{"meia"};
    const std::string noun = ascii_lower_first(place.noun);
    if (is_listed(masculine_others, noun) || (noun.ends_with('o') && !is_listed(not_counted_in_o, noun)))
        return HalfReading{"meio"};
    return std::nullopt;
}

constexpr HalfWords half_words{"um", "meio", half_form};

} // namespace

std::optional<std::string> pt_verbalize_sentence(const Language& language, const TokenItems& items)
{
    const std::optional<TokenItems> halves = agree_halves_with_counted_nouns(items, half_words);
    return verbalize_agreeing_sentence(language, halves ? *halves : items, counted_form);
}

} // namespace tavro::normaliser::pt
