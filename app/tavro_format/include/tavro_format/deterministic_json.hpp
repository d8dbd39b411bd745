#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace tavro::format {

// The text of every JSON file of a project: keys sorted by UTF-16 code
// units, two-space indentation, empty containers as {} and [], a final
// line break. Equal content gives equal bytes. Throws for a non-finite
// number or a string that is not UTF-8.
std::string encodeDeterministicJson(const nlohmann::json& value);

// Strict UTF-8 text of bytes into a JSON object; throws FormatException
// naming path when the text is not a JSON object.
nlohmann::json parseJsonObject(const std::string& text, const std::string& path);

}  // namespace tavro::format
