#pragma once
// Tagalog powers of a letter ("x^2", "y³") and codes of letters and digits
// ("COVID-19", "ver1.2.3"), read only where nothing else reads the span.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::tl {

// The cost of the span as a power or code; none when it is neither.
std::optional<std::int64_t> tl_power_cost(std::string_view span);
// Its cardinal token text; none when it is neither.
std::optional<std::string> tl_power_text(std::string_view span);

} // namespace tavro::normaliser::tl
