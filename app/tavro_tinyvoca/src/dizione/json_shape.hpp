/*
 * Wraps JSON parsing and access in checks, so that loaders can chain calls without testing each
 * value. A mismatch goes through fault, which throws FormatException. The accessors that return
 * references hand back parts of the caller's document, which must outlive them.
 */
#pragma once

#include "tavro_tinyvoca/dizione/format_exception.hpp"

#include <tavro_platform/json/bounded_json.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <unordered_map>

// Reading the voice's JSON assets: each value is checked for the kind the
// format gives it, and anything else fails the load naming the file.
namespace tavro::tinyvoca::detail {

// Holds nothing but the file name for messages, so one constant instance can serve a whole loader.
class JsonShape {
 public:
  explicit JsonShape(std::string file) : file_(std::move(file)) {}

  [[noreturn]] void fault(const std::string& what) const {
    const std::string message = file_ + " is not shaped as expected: " + what;
    throw FormatException(message, platform::toUtf16(message));
  }

  // The text as a JSON object.
  nlohmann::json object(std::string_view text) const {
    nlohmann::json json;
    try {
      // Only JsonReadError is turned into a load error; other exceptions, such as running out of
      // memory, pass through.
      json = platform::readJson(text);
    } catch (const platform::JsonReadError& error) {
      fault(error.what());
    }
    if (!json.is_object()) fault("it is not an object");
    return json;
  }

  // A value that is not an object is also reported as a missing key. The result refers into the
  // object passed in, so don't pass a temporary.
  const nlohmann::json& member(const nlohmann::json& object, const char* key) const {
    if (!object.is_object() || !object.contains(key)) fault(std::string("\"") + key + "\" is missing");
    return object.at(key);
  }

  // The JSON library holds strings as UTF-8, hence the conversion. get_ref avoids an extra copy on
  // the way.
  std::u16string text(const nlohmann::json& value, const char* what) const {
    if (!value.is_string()) fault(std::string(what) + " is not a string");
    return platform::toUtf16(value.get_ref<const std::string&>());
  }

  // Integers are accepted as well as fractions, so a weight written as 1 reads as 1.0.
  double number(const nlohmann::json& value, const char* what) const {
    if (!value.is_number()) fault(std::string(what) + " is not a number");
    return value.get<double>();
  }

  // Returns the same value it was given, so a caller can loop over the result directly.
  const nlohmann::json& list(const nlohmann::json& value, const char* what) const {
    if (!value.is_array()) fault(std::string(what) + " is not a list");
    return value;
  }

  // An object whose members are all numbers.
  std::unordered_map<std::string, double> numbers(const nlohmann::json& value, const char* what) const {
    if (!value.is_object()) fault(std::string(what) + " is not an object");
    std::unordered_map<std::string, double> out;
    // The loop variable hides the method of the same name, so this-> is needed.
    for (const auto& [key, number] : value.items()) out.insert_or_assign(key, this->number(number, what));
    return out;
  }

 private:
  std::string file_;
};

}  // namespace tavro::tinyvoca::detail
