#include "lang/es/agreement.h"

#include "lang/common/counted_noun.h"

#include <array>

namespace tavro::normaliser::es {
namespace {

// Nouns in "-a" that are masculine, and feminine nouns the endings miss.
constexpr std::array<std::string_view, 26> masculine_in_a = {
    "día",     "días",     "mapa",     "mapas",    "problema", "problemas", "sistema",  "sistemas", "programa",
    "programas", "tema",   "temas",    "idioma",   "idiomas",  "planeta",   "planetas", "clima",    "poema",
    "poemas",  "drama",    "dramas",   "sofá",     "sofás",    "papás",     "mediodía", "tranvías"};
constexpr std::array<std::string_view, 56> feminine_others = {
    "mujer",  "mujeres", "noche",  "noches",  "tarde",  "tardes",  "vez",     "veces",    "flor",   "flores",
    "clase",  "clases",  "calle",  "calles",  "llave",  "llaves",  "gente",   "fuente",   "fuentes", "leche",
    "carne",  "nube",    "nubes",  "madre",   "madres", "parte",   "partes",  "muerte",   "torre",  "torres",
    "piel",   "ley",     "leyes",  "red",     "redes",  "imagen",  "imágenes", "mano",    "manos",  "foto",
    "fotos",  "moto",    "motos",  "frase",   "frases", "nave",    "naves",   "luz",      "luces",  "voz",
    "voces",  "cruz",    "serie",  "series",  "especie", "mente"};

// Words in "-a" that follow a number without being counted by it.
constexpr std::array<std::string_view, 12> not_counted = {"a", "la", "las", "para", "una", "esa", "esta", "contra", "hacia", "nada", "era", "sobre"};

// Words after a number that show it counts nothing.
constexpr std::array<std::string_view, 16> not_counting = {"al", "a", "en", "de", "del", "y", "o", "con",
                                                            "para", "por", "contra", "que", "frente", "e", "u", "ni"};

bool feminine(std::string_view written)
{
    const std::string word = ascii_lower_first(written);
    if (is_listed(not_counted, word))
        return false;
    if (is_listed(feminine_others, word))
        return true;
    if (is_listed(masculine_in_a, word))
        return false;
    return ends_with_any(word, {"a", "as", "ción", "ciones", "sión", "siones", "dad", "dades", "tad", "tades", "tud",
                                "tudes", "umbre", "umbres"});
}

// Plural words after a scale word that are not what it counts.
constexpr std::array<std::string_view, 6> not_counted_plurals = {"más", "menos", "pues", "después", "además", "antes"};

// Whether the word after "millones" is the plural noun it counts.
bool counts_through_de(std::string_view noun)
{
    return noun.ends_with("s") && !is_listed(not_counted_plurals, ascii_lower_first(noun));
}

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

std::optional<std::string> counted_form(std::string_view number, std::string_view noun)
{
    // Nothing counted: the full form of a final one ("tres a uno", "uno y dos").
    if (noun.empty() || is_listed(not_counting, ascii_lower_first(noun))) {
        const std::string_view last = last_word(number);
        if (last != "un" && last != "veintiún")
            return std::nullopt;
        return std::string(number.substr(0, number.size() - last.size())) + (last == "un" ? "uno" : "veintiuno");
    }
    // "dos millones de personas": a scale word counts its noun through "de".
    if (scale(last_word(number)))
        return counts_through_de(noun) ? std::optional<std::string>(std::string(number) + " de") : std::nullopt;
    if (!feminine(noun))
        return std::nullopt;
    std::optional<std::string> changed = change_words(number, words_after_scale(number, scale), feminine_hundreds);
    std::string out = changed ? *changed : std::string(number);
    // "veintiún", "treinta y un" stay as they are read before feminine nouns
    // too; one alone is "una".
    if (out == "un")
        out = "una";
    if (out == number)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<std::string> es_verbalize_sentence(const Language& language, const TokenItems& items)
{
    if (const std::optional<TokenItems> agreed = agree_with_counted_nouns(items, counted_form))
        return verbalize_sentence_shared(language, *agreed);
    return verbalize_sentence_shared(language, items);
}

} // namespace tavro::normaliser::es
