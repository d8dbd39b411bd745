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
// The member of an object the caller owns, to move from; none when the value
// is no object or lacks it.
Json* ownedMember(Json& object, std::string_view name);
// The first element of an array, or null when the value is no array or is empty.
const Json& firstElement(const Json& array);
// A number's integer value; none for anything else.
std::optional<std::int64_t> integerOf(const Json& value);
// A number's integer value, or a text holding an integer; none otherwise.
std::optional<std::int64_t> lenientIntegerOf(const Json& value);
// A number, or a text holding a number; none otherwise.
std::optional<double> lenientNumberOf(const Json& value);
// A string unchanged, any other value by its printed form.
std::string textOf(const Json& value);
// Parses JSON text from outside; none when it is not JSON or nests too
// deeply to handle safely.
std::optional<Json> parseJson(std::string_view text);

}  // namespace tavro::ai::detail
