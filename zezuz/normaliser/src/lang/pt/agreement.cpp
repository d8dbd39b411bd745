#include "lang/pt/agreement.h"

#include "lang/common/counted_noun.h"

#include <array>

namespace tavro::normaliser::pt {
namespace {

// Nouns in "-a" that are masculine, and feminine nouns the endings miss.
constexpr std::array<std::string_view, 26> masculine_in_a = {
    "dia",     "dias",      "mapa",      "mapas",     "problema", "problemas", "sistema",
    "sistemas", "programa", "programas", "tema",      "temas",    "clima",     "idioma",
    "idiomas", "planeta",   "planetas",  "poema",     "poemas",   "telefonema", "telefonemas",
    "sofá",    "sofás",     "cinema",    "cinemas",   "esquemas"};
constexpr std::array<std::string_view, 48> feminine_others = {
    "mulher", "mulheres", "vez",    "vezes",   "flor",    "flores",   "cor",      "cores",
    "noite",  "noites",   "tarde",  "tardes",  "mãe",     "mães",     "mão",      "mãos",
    "parede", "paredes",  "árvore", "árvores", "chave",   "chaves",   "ponte",    "pontes",
    "fonte",  "fontes",   "rede",   "redes",   "classe",  "classes",  "frase",    "frases",
    "nuvem",  "nuvens",   "ordem",  "ordens",  "lei",     "leis",     "torre",    "torres",
    "série",  "séries",   "espécie", "espécies", "pele",  "peles",    "gente",    "libras"};
constexpr std::array<std::string_view, 2> masculine_in_cao = {"coração", "corações"};

// Words in "-a" that follow a number without being counted by it.
constexpr std::array<std::string_view, 25> not_counted = {
    "a",    "as",     "da",     "das",   "na",   "nas",   "pela", "pelas", "para", "uma",  "sua",  "suas", "essa",
    "esta", "contra", "nada",   "fora",  "agora", "embora", "ainda", "nunca", "lá",  "cá",   "já",   "cada"};

bool feminine(std::string_view written)
{
    const std::string word = ascii_lower_first(written);
    if (is_listed(not_counted, word))
        return false;
    if (is_listed(feminine_others, word))
        return true;
    if (is_listed(masculine_in_a, word) || is_listed(masculine_in_cao, word))
        return false;
    return ends_with_any(word, {"a", "as", "ã", "ãs", "ção", "ções", "são", "sões", "dade", "dades", "agem",
                                "agens", "ise", "ises"});
}

// Plural words after a scale word that are not what it counts.
constexpr std::array<std::string_view, 6> not_counted_plurals = {"mais", "menos", "pois", "depois", "após", "antes"};

// Whether the word after "milhões" is the plural noun it counts.
bool counts_through_de(std::string_view noun)
{
    return noun.ends_with("s") && !is_listed(not_counted_plurals, ascii_lower_first(noun));
}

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

std::optional<std::string> counted_form(std::string_view number, std::string_view noun)
{
    const std::size_t after = words_after_scale(number, scale);
    // "dois milhões de pessoas": a scale word counts its noun through "de".
    if (scale(last_word(number)))
        return counts_through_de(noun) ? std::optional<std::string>(std::string(number) + " de") : std::nullopt;
    if (!feminine(noun))
        return std::nullopt;
    std::optional<std::string> changed = change_words(number, after, feminine_word);
    std::string out = changed ? *changed : std::string(number);
    if (out == "um" || ends_with_any(out, {" e um"}))
        out += "a";
    if (out == number)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<std::string> pt_verbalize_sentence(const Language& language, const TokenItems& items)
{
    if (const std::optional<TokenItems> agreed = agree_with_counted_nouns(items, counted_form))
        return verbalize_sentence_shared(language, *agreed);
    return verbalize_sentence_shared(language, items);
}

} // namespace tavro::normaliser::pt
