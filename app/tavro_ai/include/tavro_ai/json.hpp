#pragma once

#include <nlohmann/json.hpp>

#include <string>

// JSON as the AI library reads and writes it. Member order is kept, because
// request bodies and replayed provider blocks must go out exactly as built.
namespace tavro::ai {

using Json = nlohmann::ordered_json;

// Compact JSON text; text that is not valid UTF-8 is replaced, never thrown on.
std::string jsonText(const Json& value);

}  // namespace tavro::ai
