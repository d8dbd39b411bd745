/*
 * Looks up one key at a time and hands back its value checked and typed. The lookups rest on find,
 * which gives a null pointer for an absent key and for a JSON null alike, so callers cannot tell
 * the two apart. The optional readers pass that on as an empty result, requiredString refuses it,
 * and stringOr and stringList put a default in its place.
 */
#pragma once

#include "tavro_format/errors.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// Typed access to the keys of JSON objects read from project files. A key
// of the wrong JSON type is a FormatException naming the key.
namespace tavro::format::json_fields {

using nlohmann::json;

inline const json* find(const json& object, const char* key) {
  auto found = object.find(key);
  return found == object.end() || found->is_null() ? nullptr : &*found;
}

[[noreturn]] inline void wrongType(const char* key, const char* expected) {
  throw FormatException(std::string("\"") + key + "\" must be " + expected + ".");
}

inline const json& requireObject(const json& value, const char* what) {
  if (!value.is_object()) wrongType(what, "an object");
  return value;
}

inline std::optional<std::string> optionalString(const json& object, const char* key) {
  const json* value = find(object, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) wrongType(key, "a string");
  return value->get<std::string>();
}

inline std::string requiredString(const json& object, const char* key) {
  auto value = optionalString(object, key);
  if (!value) throw FormatException(std::string("\"") + key + "\" is missing.");
  return *value;
}

inline std::string stringOr(const json& object, const char* key, std::string fallback) {
  // The fallback covers an absent or null key only; a value of the wrong type still throws.
  return optionalString(object, key).value_or(std::move(fallback));
}

inline std::optional<bool> optionalBool(const json& object, const char* key) {
  const json* value = find(object, key);
  if (!value) return std::nullopt;
  if (!value->is_boolean()) wrongType(key, "true or false");
  return value->get<bool>();
}

// Integers; a fractional number is cut towards zero.
inline std::optional<long long> optionalInteger(const json& object, const char* key) {
  const json* value = find(object, key);
  if (!value) return std::nullopt;
  if (value->is_number_integer()) return value->get<long long>();
  if (value->is_number_float()) {
    double number = value->get<double>();
    // The bounds sit just inside the range of long long, about 9.22e18, so the cast below is
    // defined. The negated test also refuses NaN, which fails both comparisons.
    if (!(number > -9.2e18 && number < 9.2e18)) wrongType(key, "a whole number in range");
    return static_cast<long long>(number);
  }
  wrongType(key, "a number");
}

inline const json* optionalArray(const json& object, const char* key) {
  const json* value = find(object, key);
  if (value && !value->is_array()) wrongType(key, "a list");
  // Points into object, so it lasts no longer than that value does.
  return value;
}

inline std::vector<std::string> stringList(const json& object, const char* key) {
  std::vector<std::string> items;
  if (const json* list = optionalArray(object, key)) {
    for (const json& item : *list) {
      // One item of another type, null included, refuses the whole list; none is skipped.
      if (!item.is_string()) wrongType(key, "a list of strings");
      items.push_back(item.get<std::string>());
    }
  }
  return items;
}

}  // namespace tavro::format::json_fields
