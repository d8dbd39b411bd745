#include "lang/ru/agreement.h"

#include "lang/common/counted_noun.h"

#include <utility>

namespace tavro::normaliser::ru {

// The noun's ending says its gender and case: after "два" a feminine noun
// is in the genitive singular in "-ы"/"-и" (masculine and neuter ones end
// in "-а"/"-я"); after "один" a feminine noun ends in "-а"/"-я" in the
// nominative and "-у"/"-ю" in the accusative, a neuter one in "-о"/"-е".
namespace {

// Masculine nouns in "-а"/"-я" ("мужчина", "дядя"), whose endings would say
// feminine: the nominative, the genitive after two, the accusative.
constexpr std::string_view masculine_nominative[] = {"мужчина", "дядя", "папа", "дедушка", "юноша", "слуга", "судья",
                                                     "парень"};
constexpr std::string_view masculine_genitive[] = {"мужчины", "дяди", "папы", "дедушки", "юноши", "слуги", "судьи"};
constexpr std::string_view masculine_accusative[] = {"мужчину", "дядю", "папу", "дедушку", "юношу", "слугу", "судью"};
// Feminine nouns in "-ь", which the ending leaves unsaid.
constexpr std::string_view feminine_soft[] = {"ночь", "дверь", "лошадь", "мышь", "тетрадь", "площадь", "часть",
                                              "вещь", "жизнь", "область", "кровать", "роль", "цель", "мать", "дочь"};

template <std::size_t N>
bool listed(const std::string_view (&list)[N], std::string_view noun)
{
    for (const std::string_view word : list)
        if (word == noun)
            return true;
    return false;
}

// Genitive plurals no ending tells, by their genitive singular.
constexpr std::pair<std::string_view, std::string_view> irregular_plurals[] = {
    {"дня", "дней"},       {"года", "лет"},         {"человека", "человек"}, {"раза", "раз"},
    {"ребёнка", "детей"},   {"ребенка", "детей"},     {"друга", "друзей"},     {"брата", "братьев"},
    {"стула", "стульев"},   {"месяца", "месяцев"},    {"сестры", "сестёр"},    {"яйца", "яиц"},
    {"окна", "окон"},       {"письма", "писем"},      {"места", "мест"},       {"слова", "слов"},
    {"дела", "дел"},        {"лица", "лиц"},          {"сердца", "сердец"},    {"села", "сёл"},
    {"дерева", "деревьев"}, {"листа", "листов"},      {"колеса", "колёс"},     {"солдата", "солдат"},
    {"глаза", "глаз"},      {"ведра", "вёдер"},       {"кресла", "кресел"},    {"числа", "чисел"},
    {"блюда", "блюд"},      {"зеркала", "зеркал"},    {"озера", "озёр"},       {"мужчины", "мужчин"},
    {"дяди", "дядей"},      {"судьи", "судей"}};

std::string_view last_letter(std::string_view word)
{
    std::size_t at = word.size();
    while (at > 0 && (static_cast<unsigned char>(word[at - 1]) & 0xC0) == 0x80)
        --at;
    return at > 0 ? word.substr(at - 1) : word;
}

bool is_vowel(std::string_view letter)
{
    for (std::string_view vowel : {"а", "е", "ё", "и", "о", "у", "ы", "э", "ю", "я"})
        if (letter == vowel)
            return true;
    return false;
}

} // namespace

std::optional<std::string> ru_genitive_plural(std::string_view noun)
{
    for (const auto& [singular, plural] : irregular_plurals)
        if (noun == singular)
            return std::string(plural);
    const std::string_view ending = last_letter(noun);
    const std::string_view stem = noun.substr(0, noun.size() - ending.size());
    const std::string_view before = last_letter(stem);
    if (stem.size() < std::string_view("ко").size())
        return std::nullopt;
    const std::string base(stem);
    // Feminine nouns in "-ь", whose genitive singular is in "-и".
    for (const std::string_view soft : feminine_soft)
        if (soft.substr(0, soft.size() - ending.size()) == stem && ending == "и")
            return base + "ей";
    if (ending == "а") {
        // "ножа", "врача": masculine nouns after a hushing consonant.
        if (before == "ж" || before == "ш" || before == "ч" || before == "щ")
            return base + "ей";
        return base + "ов";
    }
    if (ending == "я") {
        // "здания" from "здание", "музея", "рубля".
        if (before == "и")
            return std::string(stem.substr(0, stem.size() - before.size())) + "ий";
        return base + (is_vowel(before) ? "ев" : "ей");
    }
    if (ending == "ы")
        return base;
    if (ending == "и") {
        // "линии", "станции"; "недели"; "книги", "задачи"; "ручки", "сумки".
        if (is_vowel(before))
            return std::string(stem.substr(0, stem.size() - before.size())) + (before == "и" ? "ий" : "й");
        if (before == "к") {
            const std::string_view head = stem.substr(0, stem.size() - before.size());
            const std::string_view prior = last_letter(head);
            if (prior == "ш" || prior == "ч" || prior == "ж" || prior == "щ")
                return std::string(head) + "ек";
            if (prior == "й")
                return std::string(head.substr(0, head.size() - prior.size())) + "ек";
            if (!is_vowel(prior))
                return std::string(head) + "ок";
            return base;
        }
        if (before == "г" || before == "х" || before == "ж" || before == "ш" || before == "ч" || before == "щ" ||
            before == "ц")
            return base;
        return base + "ь";
    }
    return std::nullopt;
}

std::optional<std::string> ru_counted_form(std::string_view number, std::string_view noun)
{
    // A noun of one letter is a conjunction or a preposition ("и", "в").
    if (noun.size() <= std::string_view("и").size())
        return std::nullopt;
    const std::string_view last = last_word(number);
    const std::string head(number.substr(0, number.size() - last.size()));
    if (last == "два" && listed(masculine_genitive, noun))
        return std::nullopt;
    if (last == "два" && ends_with_any(noun, {"ы", "и"}))
        return head + "две";
    if (last == "один" && listed(masculine_nominative, noun))
        return std::nullopt;
    if (last == "один" && listed(masculine_accusative, noun))
        return head + "одного";
    if (last == "один" && listed(feminine_soft, noun))
        return head + "одна";
    if (last == "один") {
        if (ends_with_any(noun, {"а", "я"}))
            return head + "одна";
        if (ends_with_any(noun, {"у", "ю"}))
            return head + "одну";
        if (ends_with_any(noun, {"о", "е"}))
            return head + "одно";
    }
    return std::nullopt;
}

} // namespace tavro::normaliser::ru
