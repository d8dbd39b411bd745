#include "tavro_scriv/xml_tree.hpp"

#include "xml_events.hpp"

namespace tavro::scriv {
namespace {

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

void appendText(const SpanElement& element, std::string& out) {
  for (const SpanNodePtr& node : element.children()) {
    if (node->kind() == SpanNodeKind::text) {
      out += static_cast<const SpanText&>(*node).text();
    } else if (node->kind() == SpanNodeKind::element) {
      appendText(static_cast<const SpanElement&>(*node), out);
    }
  }
}

struct OpenElement {
  XmlEvent tag;
  std::vector<SpanNodePtr> children;
};

class TreeBuilder {
 public:
  explicit TreeBuilder(std::string_view text) : reader_(text) {}

  SpanDocument build() {
    while (auto event = reader_.next()) handle(std::move(*event));
    if (!stack_.empty()) {
      throw SpanXmlException("Unclosed element <" + stack_.back().tag.name + ">", stack_.back().tag.start);
    }
    if (!root_) throw SpanXmlException("No root element", std::nullopt);
    return SpanDocument{std::move(root_)};
  }

 private:
  void handle(XmlEvent event) {
    switch (event.kind) {
      case XmlEventKind::emptyTag:
        attach(std::make_shared<SpanElement>(event.start, event.end, std::move(event.name), std::move(event.attributes),
                                             std::vector<SpanNodePtr>{}));
        break;
      case XmlEventKind::startTag: stack_.push_back(OpenElement{std::move(event), {}}); break;
      case XmlEventKind::endTag: {
        OpenElement open = std::move(stack_.back());
        stack_.pop_back();
        attach(std::make_shared<SpanElement>(open.tag.start, event.end, std::move(open.tag.name),
                                             std::move(open.tag.attributes), std::move(open.children)));
        break;
      }
      case XmlEventKind::text:
        if (stack_.empty() && !isBlank(event.text)) {
          throw SpanXmlException("Text outside the root element", event.start);
        }
        attach(std::make_shared<SpanText>(event.start, event.end, std::move(event.text)));
        break;
      case XmlEventKind::cdata:
        attach(std::make_shared<SpanText>(event.start, event.end, std::move(event.text)));
        break;
      case XmlEventKind::other: attach(std::make_shared<SpanOpaque>(event.start, event.end)); break;
    }
  }

  void attach(SpanNodePtr node) {
    if (!stack_.empty()) {
      stack_.back().children.push_back(std::move(node));
      return;
    }
    if (node->kind() != SpanNodeKind::element) return;
    if (root_) throw SpanXmlException("More than one root element", node->start());
    root_ = std::static_pointer_cast<const SpanElement>(node);
  }

  XmlEventReader reader_;
  std::vector<OpenElement> stack_;
  SpanElementPtr root_;
};

}  // namespace

SpanXmlException::SpanXmlException(std::string message, std::optional<std::int64_t> position)
    : std::runtime_error("SpanXmlException: " + message + (position ? " at " + std::to_string(*position) : "")),
      message_(std::move(message)),
      position_(position) {}

SpanDocument SpanDocument::parse(std::string_view text) { return TreeBuilder(text).build(); }

std::vector<SpanElementPtr> SpanElement::elements() const {
  std::vector<SpanElementPtr> out;
  for (const SpanNodePtr& node : children_) {
    if (node->kind() == SpanNodeKind::element) out.push_back(std::static_pointer_cast<const SpanElement>(node));
  }
  return out;
}

SpanElementPtr SpanElement::child(std::string_view name) const {
  for (const SpanNodePtr& node : children_) {
    if (node->kind() == SpanNodeKind::element && static_cast<const SpanElement&>(*node).name() == name) {
      return std::static_pointer_cast<const SpanElement>(node);
    }
  }
  return nullptr;
}

std::vector<SpanElementPtr> SpanElement::childrenNamed(std::string_view name) const {
  std::vector<SpanElementPtr> out;
  for (const SpanElementPtr& element : elements()) {
    if (element->name() == name) out.push_back(element);
  }
  return out;
}

std::optional<std::string> SpanElement::childText(std::string_view name) const {
  const SpanElementPtr found = child(name);
  if (!found) return std::nullopt;
  return found->text();
}

std::optional<std::string> SpanElement::attr(std::string_view name) const {
  for (const SpanAttribute& attribute : attributes_) {
    if (attribute.name == name) return attribute.value;
  }
  return std::nullopt;
}

std::string SpanElement::text() const {
  std::string out;
  appendText(*this, out);
  return out;
}

std::string SpanElement::toString() const {
  return "SpanElement(" + name_ + " @" + std::to_string(start()) + ".." + std::to_string(end()) + ")";
}

}  // namespace tavro::scriv
