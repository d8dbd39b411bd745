/*
 * Parses markup into a pugixml document and finds elements and attributes by namespace and local
 * name, whatever prefix the markup uses. Lookups compare the local name first and then resolve the
 * prefix by walking up the ancestors. Nothing is cached, so each resolution walks again, and the
 * views returned point into the document and must not outlive it.
 */
#include "xml_names.hpp"

#include "xml_character_references.hpp"

namespace tavro::exporting::xml {

namespace {

std::string_view prefixOf(std::string_view qualifiedName) {
  const std::size_t colon = qualifiedName.find(':');
  return colon == std::string_view::npos ? std::string_view() : qualifiedName.substr(0, colon);
}

// The nearest declaration wins: for the prefix "w" the walk looks for "xmlns:w" on the element
// itself, then on each ancestor.
std::string_view resolve(pugi::xml_node element, std::string_view prefix) {
  const std::string declaration = prefix.empty() ? "xmlns" : "xmlns:" + std::string(prefix);
  for (pugi::xml_node node = element; node && node.type() == pugi::node_element; node = node.parent()) {
    if (pugi::xml_attribute a = node.attribute(declaration.c_str())) return a.value();
  }
  // This prefix is bound by the XML namespaces standard and needs no declaration.
  if (prefix == "xml") return "http://www.w3.org/XML/1998/namespace";
  return {};
}

}  // namespace

std::string_view localName(std::string_view qualifiedName) {
  const std::size_t colon = qualifiedName.find(':');
  return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

std::string_view namespaceOf(pugi::xml_node element) { return resolve(element, prefixOf(element.name())); }

bool isElement(pugi::xml_node node, std::string_view ns, std::string_view local) {
  return node.type() == pugi::node_element && localName(node.name()) == local && namespaceOf(node) == ns;
}

pugi::xml_node child(pugi::xml_node parent, std::string_view ns, std::string_view local) {
  if (!parent) return {};
  for (pugi::xml_node node : parent.children()) {
    if (isElement(node, ns, local)) return node;
  }
  return {};
}

pugi::xml_attribute attribute(pugi::xml_node element, std::string_view ns, std::string_view local) {
  if (!element) return {};
  for (pugi::xml_attribute a : element.attributes()) {
    const std::string_view name = a.name();
    if (localName(name) != local) continue;
    const std::string_view prefix = prefixOf(name);
    // The default namespace does not reach attributes, so one without a prefix matches only when
    // the namespace asked for is empty.
    if (prefix.empty() ? ns.empty() : resolve(element, prefix) == ns) return a;
  }
  return {};
}

pugi::xml_parse_result parse(pugi::xml_document& document, std::string_view bytes) {
  // Text nodes of white space alone are kept, which the default options would drop, losing a space
  // that stands between two elements.
  const unsigned options = (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_doctype;
  const std::optional<std::string> allowed = withoutForbiddenCharacterReferences(bytes);
  const std::string_view parsed = allowed ? std::string_view(*allowed) : bytes;
  // load_buffer copies the bytes, so neither the cleaned string nor the caller's buffer has to
  // outlive this call. An error offset in the result counts from the cleaned markup when
  // references were removed.
  return document.load_buffer(parsed.data(), parsed.size(), options, pugi::encoding_utf8);
}

}  // namespace tavro::exporting::xml
