#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <stdexcept>
#include <string_view>

// Reading JSON that came from outside: server replies, files of a project
// folder, stored preferences. Every such text is read here and nowhere else.
//
// Arrays and objects may nest at most kJsonDepthLimit levels deep. A deeper
// text is refused as it is read, because copying, printing or comparing a
// value recurses once per level and a few hundred kilobytes of brackets would
// overflow the stack. Reading takes time linear in the text, also for objects
// with many members and for repeated keys (the last value of a key counts).
namespace tavro::platform {

inline constexpr int kJsonDepthLimit = 256;

class JsonReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The value of a JSON text; throws JsonReadError, saying why, for text that
// is not JSON or nests too deeply.
nlohmann::json readJson(std::string_view text);
// The same, keeping the members of objects in the order the text gives.
nlohmann::ordered_json readOrderedJson(std::string_view text);

// The value of a JSON text; none for text that is not JSON or nests too deeply.
std::optional<nlohmann::json> tryReadJson(std::string_view text);
std::optional<nlohmann::ordered_json> tryReadOrderedJson(std::string_view text);

}  // namespace tavro::platform
