#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

// Reading the fields of stored mark spans; a missing key or a value of the
// wrong type throws std::invalid_argument naming the key.
namespace tavro::editor::mark_json {

std::string requiredString(const nlohmann::json& object, const char* key);
// A number taken as an integer, fractions cut off and kept in int's range.
int requiredInteger(const nlohmann::json& object, const char* key);
void requireObject(const nlohmann::json& value, const char* what);

}  // namespace tavro::editor::mark_json
