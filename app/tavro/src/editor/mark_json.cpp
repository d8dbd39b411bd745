/*
 * Reads typed members out of a mark span's JSON object for code that needs plain strings and ints.
 * Both readers fetch their value through field, so a non-object or a missing key throws
 * std::invalid_argument before any type is looked at. Strings must match exactly, while numbers
 * are bent to fit an int.
 */
#include "tavro/editor/mark_json.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace tavro::editor::mark_json {
namespace {

// The reference points into object, so it lasts only as long as the caller's JSON does.
const nlohmann::json& field(const nlohmann::json& object, const char* key) {
  requireObject(object, "A mark span");
  const auto found = object.find(key);
  if (found == object.end()) throw std::invalid_argument(std::string("A mark span has no \"") + key + "\".");
  return *found;
}

}  // namespace

void requireObject(const nlohmann::json& value, const char* what) {
  if (!value.is_object()) throw std::invalid_argument(std::string(what) + " is not a JSON object.");
}

std::string requiredString(const nlohmann::json& object, const char* key) {
  const auto& value = field(object, key);
  if (!value.is_string()) throw std::invalid_argument(std::string("A mark span's \"") + key + "\" is not a string.");
  return value.get<std::string>();
}

// Fractions are cut towards zero and large values stop at the int limits: 2.9 gives 2, -2.9 gives
// -2 and 3000000000 gives 2147483647.
int requiredInteger(const nlohmann::json& object, const char* key) {
  const auto& value = field(object, key);
  if (!value.is_number()) throw std::invalid_argument(std::string("A mark span's \"") + key + "\" is not a number.");
  if (value.is_number_integer()) {
    // Unsigned values are read as such, since one above the int64 maximum would turn negative.
    const auto whole = value.is_number_unsigned() ? static_cast<long double>(value.get<std::uint64_t>())
                                                  : static_cast<long double>(value.get<std::int64_t>());
    return static_cast<int>(
        std::clamp<long double>(whole, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
  const double number = std::trunc(value.get<double>());
  // NaN passes through clamp unchanged, and casting it to int is undefined.
  if (std::isnan(number)) throw std::invalid_argument(std::string("A mark span's \"") + key + "\" is not a number.");
  return static_cast<int>(std::clamp<double>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace tavro::editor::mark_json
