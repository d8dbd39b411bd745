#include "tavro_format/deterministic_json.hpp"

#include "codec_text.hpp"
#include "tavro_format/errors.hpp"

#include <tavro_platform/json/bounded_json.hpp>
#include <tavro_text/utf.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace tavro::format {
namespace {

using nlohmann::json;

void writeString(std::string& out, const std::string& text) {
  if (!text::isValidUtf8(text)) throw std::invalid_argument("A JSON string is not valid UTF-8.");
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void writeValue(std::string& out, const json& value, int depth) {
  const std::string entryIndent(2 * (depth + 1), ' ');
  const std::string closingIndent(2 * depth, ' ');
  if (value.is_object()) {
    if (value.empty()) {
      out += "{}";
      return;
    }
    std::vector<const std::string*> keys;
    for (const auto& item : value.items()) keys.push_back(&item.key());
    std::sort(keys.begin(), keys.end(), [](auto* a, auto* b) { return codec_text::lessByUtf16(*a, *b); });
    out += "{\n";
    for (std::size_t i = 0; i < keys.size(); ++i) {
      out += entryIndent;
      writeString(out, *keys[i]);
      out += ": ";
      writeValue(out, value.at(*keys[i]), depth + 1);
      out += i + 1 < keys.size() ? ",\n" : "\n";
    }
    out += closingIndent + "}";
  } else if (value.is_array()) {
    if (value.empty()) {
      out += "[]";
      return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < value.size(); ++i) {
      out += entryIndent;
      writeValue(out, value[i], depth + 1);
      out += i + 1 < value.size() ? ",\n" : "\n";
    }
    out += closingIndent + "]";
  } else if (value.is_string()) {
    writeString(out, value.get_ref<const std::string&>());
  } else if (value.is_number_float() && !std::isfinite(value.get<double>())) {
    throw std::invalid_argument("A JSON number is not finite.");
  } else {
    out += value.dump();
  }
}

}  // namespace

std::string encodeDeterministicJson(const json& value) {
  std::string out;
  writeValue(out, value, 0);
  out += '\n';
  return out;
}

json parseJsonObject(const std::string& text, const std::string& path) {
  if (!text::isValidUtf8(text)) throw FormatException(path + " is not valid UTF-8.");
  json parsed;
  try {
    parsed = platform::readJson(text);
  } catch (const platform::JsonReadError& e) {
    throw FormatException(path + " is not valid JSON: " + e.what());
  }
  if (!parsed.is_object()) throw FormatException(path + " does not hold a JSON object.");
  return parsed;
}

}  // namespace tavro::format
