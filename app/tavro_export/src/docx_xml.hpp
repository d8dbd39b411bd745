#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "docx_names.hpp"
#include "xml_names.hpp"

// Reading WordprocessingML's elements and their w:val.
namespace tavro::exporting::docx {

inline constexpr std::string_view W = kWordNs;

inline pugi::xml_node wChild(pugi::xml_node parent, std::string_view local) { return xml::child(parent, W, local); }
inline bool isW(pugi::xml_node node, std::string_view local) { return xml::isElement(node, W, local); }

inline std::optional<std::string> wVal(pugi::xml_node element) {
  pugi::xml_attribute a = xml::attribute(element, W, "val");
  return a ? std::optional<std::string>(a.value()) : std::nullopt;
}

// Parses a part of the package as xml::parse does, reading a Strict
// document's namespaces as the transitional ones: the two name the same
// elements.
pugi::xml_parse_result parsePart(pugi::xml_document& document, std::string_view bytes);

// A whole number of at most nine characters, with an optional sign.
inline std::optional<int> parseInt(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  std::size_t i = (*text)[0] == '-' || (*text)[0] == '+' ? 1 : 0;
  if (i == text->size() || text->size() > 9) return std::nullopt;
  for (std::size_t j = i; j < text->size(); ++j) {
    if ((*text)[j] < '0' || (*text)[j] > '9') return std::nullopt;
  }
  return std::stoi(*text);
}

// On unless its value says off; absent without an element.
inline std::optional<bool> toggle(pugi::xml_node element) {
  if (!element) return std::nullopt;
  std::string value = wVal(element).value_or("on");
  for (char& c : value) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return !(value == "0" || value == "false" || value == "off" || value == "none");
}

}  // namespace tavro::exporting::docx
