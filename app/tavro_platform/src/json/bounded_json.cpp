#include "tavro_platform/json/bounded_json.hpp"

#include <nlohmann/json.hpp>
#include <tavro_text/char_class.hpp>
#include <tavro_text/utf.hpp>

#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavro::platform {
namespace {

// Builds the value of a JSON text from the parser's events, as the library's
// own builder does, but refuses to open a container past the depth limit and
// finds repeated keys of order-keeping objects through a hash index instead
// of a scan of the object.
template <typename Json>
class BoundedJsonBuilder {
 public:
  using number_integer_t = typename Json::number_integer_t;
  using number_unsigned_t = typename Json::number_unsigned_t;
  using number_float_t = typename Json::number_float_t;
  using string_t = typename Json::string_t;
  using binary_t = typename Json::binary_t;

  explicit BoundedJsonBuilder(Json& root) : root_(root) {}

  bool null() { return placed(nullptr); }
  bool boolean(bool value) { return placed(value); }
  bool number_integer(number_integer_t value) { return placed(value); }
  bool number_unsigned(number_unsigned_t value) { return placed(value); }
  bool number_float(number_float_t value, const string_t&) { return placed(value); }
  bool string(string_t& value) { return placed(std::move(value)); }
  bool binary(binary_t& value) { return placed(Json::binary(std::move(value))); }

  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(string_t& name) {
    Open& object = open_.back();
    auto& members = object.value->template get_ref<typename Json::object_t&>();
    if constexpr (std::is_same_v<Json, nlohmann::ordered_json>) {
      auto [slot, added] = object.positions.try_emplace(name, members.size());
      if (added) {
        // The object's own insert would first scan every member for the key.
        members.Container::emplace_back(std::move(name), nullptr);
      }
      pending_ = &(members.begin() + static_cast<std::ptrdiff_t>(slot->second))->second;
    } else {
      pending_ = &members[std::move(name)];
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    error_ = error.what();
    return false;
  }

  // Why the text was refused, once reading stopped early.
  std::string error() const {
    if (tooDeep_) return "arrays and objects nest more than " + std::to_string(kJsonDepthLimit) + " levels deep";
    return error_;
  }

 private:
  struct Open {
    Json* value;
    // Where each key of an order-keeping object is among its members.
    std::unordered_map<string_t, std::size_t> positions;
  };

  template <typename Value>
  bool placed(Value&& value) {
    place(std::forward<Value>(value));
    return true;
  }

  // Puts a value where the text is: the root, the next item of the open
  // array, or the member whose key came last.
  template <typename Value>
  Json* place(Value&& value) {
    if (open_.empty()) {
      root_ = Json(std::forward<Value>(value));
      return &root_;
    }
    Json& parent = *open_.back().value;
    if (parent.is_array()) {
      auto& items = parent.template get_ref<typename Json::array_t&>();
      items.emplace_back(std::forward<Value>(value));
      return &items.back();
    }
    *pending_ = Json(std::forward<Value>(value));
    return pending_;
  }

  // A container stays the last of its parent's entries while it is open, so
  // the pointers to the open ones stay valid as their contents grow.
  bool open(Json container) {
    if (open_.size() >= static_cast<std::size_t>(kJsonDepthLimit)) {
      tooDeep_ = true;
      return false;
    }
    open_.push_back(Open{place(std::move(container)), {}});
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }

  Json& root_;
  std::vector<Open> open_;
  Json* pending_ = nullptr;
  bool tooDeep_ = false;
  std::string error_;
};

// The code unit written by the \u escape whose backslash is at `at`; none
// where no such escape stands there.
std::optional<char32_t> escapedUnit(std::string_view text, std::size_t at) {
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
  char32_t unit = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    const int digit = text::hexDigitValue(static_cast<unsigned char>(text[i]));
    if (digit < 0) return std::nullopt;
    unit = unit * 16 + static_cast<char32_t>(digit);
  }
  return unit;
}

// The parser refuses a whole text for one escape of half a surrogate pair
// without its other half beside it, as a reply cut inside a character
// holds: such an escape is read as that of U+FFFD, as the text module
// repairs what it decodes. Backslashes stand only in strings, and the two
// escapes are of one length, so offsets in the parser's errors stay the
// text's. None: no such escape, the text to be read as it is.
std::optional<std::string> withHalfPairsReplaced(std::string_view text) {
  std::optional<std::string> replaced;
  for (std::size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at)) {
    const std::optional<char32_t> unit = escapedUnit(text, at);
    if (!unit) {
      at += 2;  // another escape, whose letter may be a backslash
      continue;
    }
    if (text::isHighSurrogate(*unit)) {
      const std::optional<char32_t> next = escapedUnit(text, at + 6);
      if (next && text::isLowSurrogate(*next)) {
        at += 12;
        continue;
      }
    }
    if (text::isSurrogate(*unit)) {
      if (!replaced) replaced.emplace(text);
      replaced->replace(at, 6, "\\ufffd");
    }
    at += 6;
  }
  return replaced;
}

template <typename Json>
std::optional<Json> boundedRead(std::string_view text, std::string* error) {
  Json root;
  BoundedJsonBuilder<Json> builder(root);
  const std::optional<std::string> repaired = withHalfPairsReplaced(text);
  if (Json::sax_parse(repaired ? std::string_view(*repaired) : text, &builder))
    return std::optional<Json>(std::move(root));
  if (error) *error = builder.error();
  return std::nullopt;
}

template <typename Json>
Json boundedReadOrThrow(std::string_view text) {
  std::string error;
  std::optional<Json> value = boundedRead<Json>(text, &error);
  if (!value) throw JsonReadError(error);
  return std::move(*value);
}

}  // namespace

nlohmann::json readJson(std::string_view text) { return boundedReadOrThrow<nlohmann::json>(text); }

nlohmann::ordered_json readOrderedJson(std::string_view text) {
  return boundedReadOrThrow<nlohmann::ordered_json>(text);
}

std::optional<nlohmann::json> tryReadJson(std::string_view text) { return boundedRead<nlohmann::json>(text, nullptr); }

std::optional<nlohmann::ordered_json> tryReadOrderedJson(std::string_view text) {
  return boundedRead<nlohmann::ordered_json>(text, nullptr);
}

}  // namespace tavro::platform
