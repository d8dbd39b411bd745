#include "llm/json_read.hpp"

#include <tavro_platform/json/bounded_json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace tavro::ai::detail {
namespace {

const Json& nullJson() {
  static const Json value;
  return value;
}

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::int64_t> integerOfDouble(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double whole = std::trunc(value);
  if (whole < -9.2e18 || whole > 9.2e18) return std::nullopt;
  return static_cast<std::int64_t>(whole);
}

}  // namespace

const Json& member(const Json& object, std::string_view name) {
  if (!object.is_object()) return nullJson();
  auto it = object.find(name);
  return it == object.end() ? nullJson() : *it;
}

Json* ownedMember(Json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

const Json& firstElement(const Json& array) { return array.is_array() && !array.empty() ? array.front() : nullJson(); }

std::optional<std::int64_t> integerOf(const Json& value) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return value.get<std::int64_t>();
  }
  if (value.is_number_float()) return integerOfDouble(value.get<double>());
  return std::nullopt;
}

std::optional<std::int64_t> lenientIntegerOf(const Json& value) {
  if (value.is_number()) return integerOf(value);
  if (!value.is_string()) return std::nullopt;
  const std::string_view text = trimmed(value.get_ref<const std::string&>());
  std::int64_t result = 0;
  const char* begin = text.data();
  if (!text.empty() && text.front() == '+') ++begin;
  auto [end, error] = std::from_chars(begin, text.data() + text.size(), result);
  if (error != std::errc() || end != text.data() + text.size() || begin == end) return std::nullopt;
  return result;
}

std::optional<double> lenientNumberOf(const Json& value) {
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) return std::nullopt;
  const std::string_view text = trimmed(value.get_ref<const std::string&>());
  double result = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(result))
    return std::nullopt;
  return result;
}

std::string textOf(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  return jsonText(value);
}

std::optional<Json> parseJson(std::string_view text) { return platform::tryReadOrderedJson(text); }

}  // namespace tavro::ai::detail
