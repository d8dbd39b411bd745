#pragma once
// Russian numbers in the gender and case of the noun they count ("две
// сестры", "одна минута", "одну книгу").

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ru {

std::optional<std::string> ru_counted_form(std::string_view number, std::string_view noun);

} // namespace tavro::normaliser::ru
