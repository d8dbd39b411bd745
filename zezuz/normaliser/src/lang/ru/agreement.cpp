#include "lang/ru/agreement.h"

#include "lang/common/counted_noun.h"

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

} // namespace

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
