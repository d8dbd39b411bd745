#pragma once

#include "tavro_scriv/xml_tree.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::scriv {

enum class XmlEventKind { startTag, emptyTag, endTag, text, cdata, other };

struct XmlEvent {
  XmlEventKind kind = XmlEventKind::other;
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::string name;                      // tags
  std::vector<SpanAttribute> attributes;  // start and empty tags
  std::string text;                      // text (references resolved) and CDATA content
};

// A streaming XML reader: one event per call, with byte offsets, the
// predefined and character references resolved, and tag nesting checked.
// Throws SpanXmlException on ill-formed input. No validation, no namespaces.
class XmlEventReader {
 public:
  explicit XmlEventReader(std::string_view text) : text_(text) {}

  std::optional<XmlEvent> next();

 private:
  XmlEvent markup();
  XmlEvent startTag();
  XmlEvent endTag();
  XmlEvent characterData();
  XmlEvent delimited(XmlEventKind kind, std::string_view open, std::string_view close, const char* what);
  XmlEvent declaration();
  std::string name(const char* what);
  std::string attributeValue();
  void skipSpace();
  [[noreturn]] void fail(const std::string& message, std::int64_t at) const;
  bool at(std::string_view what) const { return text_.substr(p_).starts_with(what); }
  std::int64_t pos() const { return static_cast<std::int64_t>(p_); }

  std::string_view text_;
  std::size_t p_ = 0;
  std::vector<std::string> open_;
};

// Resolves &amp; &apos; &gt; &lt; &quot; and &#n; / &#xh; references;
// anything else stays exactly as written.
std::string resolveReferences(std::string_view raw);

}  // namespace tavro::scriv
