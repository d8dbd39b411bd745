#pragma once
// Russian numbers in the gender and case of the noun they count ("две
// сестры", "одна минута", "одну книгу").

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ru {

std::optional<std::string> ru_counted_form(std::string_view number, std::string_view noun);

// The genitive plural of a noun written in the genitive singular, as it
// stands after two to four ("дня" is "дней", "минуты" is "минут"), which a
// range's last number in the genitive wants ("от двух до четырёх дней");
// none for a word in no such form.
std::optional<std::string> ru_genitive_plural(std::string_view noun);

} // namespace tavro::normaliser::ru
