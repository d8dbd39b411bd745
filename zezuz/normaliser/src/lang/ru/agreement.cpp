#include "lang/ru/agreement.h"

#include "lang/common/counted_noun.h"

namespace tavro::normaliser::ru {

// The noun's ending says its gender and case: after "два" a feminine noun
// is in the genitive singular in "-ы"/"-и" (masculine and neuter ones end
// in "-а"/"-я"); after "один" a feminine noun ends in "-а"/"-я" in the
// nominative and "-у"/"-ю" in the accusative, a neuter one in "-о"/"-е".
std::optional<std::string> ru_counted_form(std::string_view number, std::string_view noun)
{
    // A noun of one letter is a conjunction or a preposition ("и", "в").
    if (noun.size() <= std::string_view("и").size())
        return std::nullopt;
    const std::string_view last = last_word(number);
    const std::string head(number.substr(0, number.size() - last.size()));
    if (last == "два" && ends_with_any(noun, {"ы", "и"}))
        return head + "две";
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
