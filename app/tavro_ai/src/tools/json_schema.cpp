/*
 * Small builders for the JSON Schema objects that describe a tool's parameters. The leaf builders
 * make the schemas that object and array then nest.
 */
#include "json_schema.hpp"

namespace tavro::ai::schema {
namespace {

Json typed(const char* type, std::string description) {
  Json schema = Json::object();
  schema["type"] = type;
  schema["description"] = std::move(description);
  return schema;
}

}  // namespace

// Properties are required only when flagged so. Names must be distinct, because a repeated one
// would replace the earlier schema.
Json object(std::vector<Property> properties) {
  Json schema = Json::object();
  schema["type"] = "object";
  schema["properties"] = Json::object();
  Json required = Json::array();
  for (Property& property : properties) {
    if (property.required) required.push_back(property.name);
    schema["properties"][property.name] = std::move(property.schema);
  }
  // The required key is left out altogether when no property needs it, rather than written as an
  // empty array.
  if (!required.empty()) schema["required"] = std::move(required);
  // Tells the model that arguments not listed here are not allowed.
  schema["additionalProperties"] = false;
  return schema;
}

Json string(std::string description, std::vector<std::string> values) {
  Json schema = typed("string", std::move(description));
  // An empty list means any string is allowed, so no enum is written; an empty enum would permit
  // no value at all.
  if (!values.empty()) schema["enum"] = std::move(values);
  return schema;
}

Json integer(std::string description) { return typed("integer", std::move(description)); }

Json boolean(std::string description) { return typed("boolean", std::move(description)); }

Json array(Json items, std::string description) {
  Json schema = Json::object();
  schema["type"] = "array";
  schema["items"] = std::move(items);
  schema["description"] = std::move(description);
  return schema;
}

Json plainString() { return Json{{"type", "string"}}; }

}  // namespace tavro::ai::schema
