#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

// Namespaces for pugixml, which knows none: an element's or attribute's
// prefix is resolved through the xmlns declarations of its ancestors.
namespace tavro::exporting::xml {

// The part of a qualified name after the first colon, or the whole name.
std::string_view localName(std::string_view qualifiedName);

// The namespace of the element's prefix (the default namespace without one);
// empty when it is not declared.
std::string_view namespaceOf(pugi::xml_node element);

bool isElement(pugi::xml_node node, std::string_view ns, std::string_view local);

// The first child element in the namespace with that local name.
pugi::xml_node child(pugi::xml_node parent, std::string_view ns, std::string_view local);

// The attribute in the namespace with that local name (attributes without a
// prefix are in no namespace).
pugi::xml_attribute attribute(pugi::xml_node element, std::string_view ns, std::string_view local);

// Calls visit(element) for every element below root in document order; when
// visit returns false the element's content is passed over. Iterative, so
// deep nesting costs no stack.
template <class Visit>
void forEachElement(pugi::xml_node root, Visit visit) {
  pugi::xml_node node = root.first_child();
  while (node && node != root) {
    bool descend = false;
    if (node.type() == pugi::node_element) descend = visit(node);
    if (descend && node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != root && !node.next_sibling()) node = node.parent();
    if (!node || node == root) break;
    node = node.next_sibling();
  }
}

// Parses without a document type declaration or entity declarations: only
// the five predefined entities and character references are expanded, and a
// reference to a character XML forbids is left out.
pugi::xml_parse_result parse(pugi::xml_document& document, std::string_view bytes);

}  // namespace tavro::exporting::xml
