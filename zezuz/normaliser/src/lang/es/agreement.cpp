#include "lang/es/agreement.h"

#include "lang/common/feminine_agreement.h"

#include <array>

namespace tavro::normaliser::es {
namespace {

// Nouns in "-a" that are masculine or of either gender (masculine when
// counted), and feminine nouns the endings miss or the endings that are
// never feminine take in.
constexpr std::array<std::string_view, 36> masculine_in_a = {
    "día",       "días",       "mapa",     "mapas",     "planeta",  "planetas", "clima",     "drama",     "dramas",
    "sofá",      "sofás",      "papás",    "mediodía",  "tranvías", "atleta",   "atletas",   "dálmata",   "dálmatas",
    "astronauta", "astronautas", "poeta",  "poetas",    "pirata",   "piratas",  "profeta",   "profetas",  "cometa",
    "cometas",   "colega",     "colegas",  "monarca",   "monarcas", "pediatra", "pediatras", "psiquiatra", "psiquiatras"};
constexpr std::array<std::string_view, 94> feminine_others = {
    "mujer",  "mujeres", "noche",  "noches",  "tarde",  "tardes",  "vez",     "veces",    "flor",   "flores",
    "clase",  "clases",  "calle",  "calles",  "llave",  "llaves",  "gente",   "fuente",   "fuentes", "leche",
    "carne",  "nube",    "nubes",  "madre",   "madres", "parte",   "partes",  "muerte",   "torre",  "torres",
    "piel",   "ley",     "leyes",  "red",     "redes",  "imagen",  "imágenes", "mano",    "manos",  "foto",
    "fotos",  "moto",    "motos",  "frase",   "frases", "nave",    "naves",   "luz",      "luces",  "voz",
    "voces",  "cruz",    "serie",  "series",  "especie", "mente",
    "lista",  "listas",  "pista",  "pistas",  "vista",  "vistas",  "revista", "revistas", "entrevista", "entrevistas",
    "conquista", "conquistas", "arista", "aristas", "crema", "cremas", "yema", "yemas", "gema", "gemas",
    "quema",  "quemas",  "diadema", "diademas", "broma", "bromas", "goma",    "gomas",    "paloma", "palomas",
    "loma",   "lomas",   "coma",   "comas",   "carcoma", "carcomas", "redoma", "redomas"};

// Endings of nouns in "-a" that are never feminine: persons of either
// gender ("periodistas") and the masculine nouns of Greek "-ma"
// ("problemas", "programas", "idiomas").
constexpr std::array<std::string_view, 8> not_feminine_endings = {"ista", "istas", "ema",  "emas",
                                                                  "grama", "gramas", "oma", "omas"};

// Words in "-a" that follow a number without being counted by it.
constexpr std::array<std::string_view, 12> not_counted = {"a", "la", "las", "para", "una", "esa", "esta", "contra", "hacia", "nada", "era", "sobre"};

// Words after a number that show it counts nothing.
constexpr std::array<std::string_view, 21> not_counting = {"al",    "a",     "en",   "de",    "del",   "y",    "o",
                                                            "con",   "para",  "por",  "contra", "que",  "frente", "e",
                                                            "u",     "ni",    "tras", "desde", "hasta", "según", "mientras"};

// Endings of feminine nouns.
constexpr std::array<std::string_view, 14> feminine_endings = {"a",   "as",    "ción",  "ciones", "sión",  "siones", "dad",
                                                               "dades", "tad", "tades", "tud",   "tudes", "umbre", "umbres"};

// Plural words after a scale word that are not what it counts.
constexpr std::array<std::string_view, 6> not_counted_plurals = {"más", "menos", "pues", "después", "además", "antes"};

bool scale(std::string_view word)
{
    return word == "millón" || word == "millones" || word == "billón" || word == "billones";
}

std::optional<std::string> feminine_hundreds(std::string_view word)
{
    if (ends_with_any(word, {"ientos"}))
        return std::string(word.substr(0, word.size() - 2)) + "as";
    return std::nullopt;
}

// A final one is "una" before a feminine noun, alone or in a longer number
// ("veintiuna mesas", "treinta y una personas").
void feminine_one(std::string& number)
{
    const std::string_view last = last_word(number);
    const std::size_t head = number.size() - last.size();
    if (last == "un")
        number.replace(head, last.size(), "una");
    else if (last == "veintiún")
        number.replace(head, last.size(), "veintiuna");
}

constexpr FeminineAgreement agreement{not_counted, feminine_others,   masculine_in_a, feminine_endings,
                                      not_counted_plurals, scale, feminine_hundreds, feminine_one,
                                      not_feminine_endings};

std::optional<std::string> counted_form(std::string_view number, std::string_view noun)
{
    // Nothing counted: the full form of a final one ("tres a uno", "uno y dos").
    if (noun.empty() || is_listed(not_counting, ascii_lower_first(noun))) {
        const std::string_view last = last_word(number);
        if (last != "un" && last != "veintiún")
            return std::nullopt;
        return std::string(number.substr(0, number.size() - last.size())) + (last == "un" ? "uno" : "veintiuno");
    }
    return feminine_counted_form(agreement, number, noun);
}

// A half is "media" before a feminine noun ("media hora"), and "la mitad"
// where an article before it and "de" after it make it a noun ("más del
// 1/2 de los votos" is "más de la mitad de los votos").
std::optional<HalfReading> half_form(const CountedNounPlace& place)
{
    const std::string noun = ascii_lower_first(place.noun);
    if (noun == "de" || noun == "del") {
        const std::string before = ascii_lower_first(place.before);
        if (before == "el")
            return HalfReading{"la mitad", true};
        if (before == "del")
            return HalfReading{"de la mitad", true};
        if (before == "al")
            return HalfReading{"a la mitad", true};
        return std::nullopt;
    }
    // "1/2 tazas" is no half of one thing.
    if (!place.noun.ends_with('s') && feminine_noun(agreement, place.noun))
        return HalfReading{"media"};
    return std::nullopt;
}

constexpr HalfWords half_words{"un", "medio", half_form};

} // namespace

std::optional<std::string> es_verbalize_sentence(const Language& language, const TokenItems& items)
{
    const std::optional<TokenItems> halves = agree_halves_with_counted_nouns(items, half_words);
    return verbalize_agreeing_sentence(language, halves ? *halves : items, counted_form);
}

} // namespace tavro::normaliser::es
