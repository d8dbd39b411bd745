#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tavro_ai/json.hpp"

// The JSON Schema pieces that the tool parameters are built from, with their
// members in the order the definitions are written.
namespace tavro::ai::schema {

// One named property; required ones are listed in "required" in this order.
struct Property {
  std::string name;
  Json schema;
  bool required = false;
};

// {"type": "object", "properties", "required" (left out when empty), "additionalProperties": false}.
Json object(std::vector<Property> properties = {});
Json string(std::string description, std::vector<std::string> values = {});
Json integer(std::string description);
Json boolean(std::string description);
Json array(Json items, std::string description);
// An array item that is a string and nothing more.
Json plainString();

}  // namespace tavro::ai::schema
