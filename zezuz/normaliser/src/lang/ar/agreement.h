#pragma once
// Arabic numbers of three to ten in the gender opposite to the noun they
// count ("ثماني بنات", "ثلاثة رجال"), and one, two and the teens in its own.

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ar {

std::optional<std::string> ar_counted_form(std::string_view number, std::string_view noun);

} // namespace tavro::normaliser::ar
