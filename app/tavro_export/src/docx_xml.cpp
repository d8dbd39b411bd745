#include "docx_xml.hpp"

#include <utility>

namespace tavro::exporting::docx {
namespace {

// The namespaces of a Strict document, by the transitional ones that name
// the same elements and attributes.
constexpr std::pair<std::string_view, std::string_view> kStrictNamespaces[] = {
    {"http://purl.oclc.org/ooxml/wordprocessingml/main", kWordNs},
    {"http://purl.oclc.org/ooxml/officeDocument/relationships", kRelationshipsNs},
};

}  // namespace

pugi::xml_parse_result parsePart(pugi::xml_document& document, std::string_view bytes) {
  pugi::xml_parse_result parsed = xml::parse(document, bytes);
  if (!parsed) return parsed;
  xml::forEachElement(document, [](pugi::xml_node node) {
    for (pugi::xml_attribute a : node.attributes()) {
      const std::string_view name = a.name();
      if (name != "xmlns" && !name.starts_with("xmlns:")) continue;
      for (const auto& [strict, transitional] : kStrictNamespaces) {
        if (a.value() == strict) a.set_value(transitional.data());
      }
    }
    return true;
  });
  return parsed;
}

}  // namespace tavro::exporting::docx
