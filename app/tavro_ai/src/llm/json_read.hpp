#pragma once

#include "tavro_ai/json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Lenient reading of members from replies that may be missing or odd.
namespace tavro::ai::detail {

// The member of an object, or null when the value is no object or lacks it.
const Json& member(const Json& object, std::string_view name);
// A number's integer value; none for anything else.
std::optional<std::int64_t> integerOf(const Json& value);
// A number's integer value, or a text holding an integer; none otherwise.
std::optional<std::int64_t> lenientIntegerOf(const Json& value);
// A number, or a text holding a number; none otherwise.
std::optional<double> lenientNumberOf(const Json& value);
// A string unchanged, any other value by its printed form.
std::string textOf(const Json& value);
// Parses JSON text; none when it is not JSON.
std::optional<Json> parseJson(std::string_view text);

}  // namespace tavro::ai::detail
