#pragma once
// Finnish dates, decades, eras, years with a full stop and year ranges.

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::fi {

// The day of a month, 1 to 31 in one or two digits, as an ordinal.
std::optional<std::string> fi_spell_day_ordinal(std::string_view text);
std::optional<std::string> fi_spell_date(std::string_view text);

} // namespace tavro::normaliser::fi
