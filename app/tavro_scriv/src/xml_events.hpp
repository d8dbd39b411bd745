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
  std::string name;                       // tags
  std::vector<SpanAttribute> attributes;  // start and empty tags
  std::string text;                       // text (references resolved) and CDATA content
};

// Offsets in UTF-16 code units for byte offsets into UTF-8 text, counted on
// from the last offset asked for (from the start again for an earlier one),
// so a reader moving forward counts the text once.
class Utf16Offsets {
 public:
  explicit Utf16Offsets(std::string_view text) : text_(text) {}
  std::int64_t of(std::size_t byteOffset);

 private:
  std::string_view text_;
  std::size_t byte_ = 0;
  std::int64_t units_ = 0;
};

// A streaming XML reader: one event per call, with offsets in UTF-16 code
// units, the predefined and character references resolved, and tag nesting
// checked. Throws SpanXmlException on ill-formed input. No validation, no
// namespaces.
class XmlEventReader {
 public:
  explicit XmlEventReader(std::string_view text) : text_(text), offsets_(text) {}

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
  // Ends the reading with a message at a byte offset of the text.
  [[noreturn]] void fail(const std::string& message, std::size_t at);
  bool at(std::string_view what) const { return text_.substr(p_).starts_with(what); }
  // Offsets handed out: UTF-16 code units of the text at a byte offset.
  std::int64_t offset(std::size_t byte) { return offsets_.of(byte); }

  std::string_view text_;
  Utf16Offsets offsets_;
  std::size_t p_ = 0;
  std::vector<std::string> open_;
};

// Resolves &amp; &apos; &gt; &lt; &quot; and &#n; / &#xh; references;
// anything else stays exactly as written.
std::string resolveReferences(std::string_view raw);

}  // namespace tavro::scriv
