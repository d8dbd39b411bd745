/*
 * Splits XML text into events, one for each call of next, and checks that the tags nest. The
 * shared cursor p_ moves past each piece as it is read, and open_ holds the names of the elements
 * still open: startTag adds one, endTag compares and removes it, and next fails if any is left at
 * the end of the text. Text and attribute values pass through resolveReferences, while CDATA is
 * taken as it stands. Errors end in fail, which throws a SpanXmlException with the place.
 * Utf16Offsets turns byte offsets into counts of UTF-16 units.
 */
#include "xml_events.hpp"

#include "tavro_rtf/utf.hpp"

#include <array>
#include <charconv>
#include <utility>

namespace tavro::scriv {
namespace {

// Deeper trees are refused: nothing a writing program makes comes close,
// and the tree's own walks and destruction recurse.
constexpr std::size_t kMaxDepth = 1000;

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Wider than XML's own rule: bytes of 0x80 and above pass, so names outside ASCII work without
// decoding, and a name may begin with a digit.
bool isNameChar(char c) {
  return !isXmlSpace(c) && c != '/' && c != '>' && c != '<' && c != '=' && c != '"' && c != '\'' && c != '&';
}

std::optional<char32_t> characterReference(std::string_view body) {
  int base = 10;
  if (!body.empty() && (body[0] == 'x' || body[0] == 'X')) {
    base = 16;
    body.remove_prefix(1);
  }
  if (body.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value, base);
  // The whole body must be digits within Unicode's range: "x41" gives U+0041, while "12z" and
  // "x110000" give nothing.
  if (ec != std::errc() || ptr != body.data() + body.size() || value > 0x10FFFF) return std::nullopt;
  return static_cast<char32_t>(value);
}

}  // namespace

// Each reference is resolved once, as the output is not read again: "&amp;lt;" gives "&lt;". An
// ampersand that begins no known reference stays as text instead of failing.
std::string resolveReferences(std::string_view raw) {
  constexpr std::array<std::pair<std::string_view, char>, 5> kNamed = {
      {{"amp", '&'}, {"apos", '\''}, {"gt", '>'}, {"lt", '<'}, {"quot", '"'}}};
  std::string out;
  out.reserve(raw.size());
  std::size_t i = 0;
  while (i < raw.size()) {
    const std::size_t amp = raw.find('&', i);
    if (amp == std::string_view::npos) break;
    out.append(raw.substr(i, amp - i));
    i = amp + 1;
    // Stopping at the next ampersand keeps "a & b &lt; c" from taking " b &lt" for one name; the
    // first ampersand is copied and the second resolved.
    const std::size_t semicolon = raw.find_first_of(";&<", i);
    if (semicolon == std::string_view::npos || raw[semicolon] != ';') {
      out += '&';
      continue;
    }
    const std::string_view body = raw.substr(i, semicolon - i);
    bool resolved = false;
    if (!body.empty() && body[0] == '#') {
      if (const auto cp = characterReference(body.substr(1))) {
        rtf::appendUtf8(out, *cp);
        resolved = true;
      }
    } else {
      for (const auto& [entity, c] : kNamed) {
        if (body == entity) {
          out += c;
          resolved = true;
        }
      }
    }
    if (resolved) {
      i = semicolon + 1;
    } else {
      out += '&';
    }
  }
  out.append(raw.substr(i));
  return out;
}

std::optional<XmlEvent> XmlEventReader::next() {
  if (p_ >= text_.size()) {
    if (!open_.empty()) fail("Missing closing tag </" + open_.back() + ">", p_);
    return std::nullopt;
  }
  return text_[p_] == '<' ? markup() : characterData();
}

XmlEvent XmlEventReader::markup() {
  // The longer openings are tried before the shorter ones they begin with: a comment would
  // otherwise be read as a declaration, and all of these as start tags.
  if (at("<?")) return delimited(XmlEventKind::other, "<?", "?>", "processing instruction");
  if (at("<!--")) return delimited(XmlEventKind::other, "<!--", "-->", "comment");
  if (at("<![CDATA[")) return delimited(XmlEventKind::cdata, "<![CDATA[", "]]>", "CDATA section");
  if (at("<!")) return declaration();
  if (at("</")) return endTag();
  return startTag();
}

XmlEvent XmlEventReader::delimited(XmlEventKind kind, std::string_view open, std::string_view close, const char* what) {
  const std::size_t start = p_;
  // Searching behind the opening keeps a comment's opening dashes from serving as part of its
  // closing.
  const std::size_t found = text_.find(close, start + open.size());
  if (found == std::string_view::npos) fail(std::string("Unterminated ") + what, p_);
  p_ = found + close.size();
  XmlEvent event{kind, offset(start), offset(p_), {}, {}, {}};
  if (kind == XmlEventKind::cdata) {
    event.text = std::string(text_.substr(start + open.size(), found - start - open.size()));
  }
  return event;
}

// <!DOCTYPE ...> and the like, with an internal subset in brackets and
// quoted literals that may hold ">".
XmlEvent XmlEventReader::declaration() {
  const std::size_t start = p_;
  std::size_t i = p_ + 2;
  int brackets = 0;
  char quote = 0;
  for (; i < text_.size(); ++i) {
    const char c = text_[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '[') {
      ++brackets;
    } else if (c == ']') {
      --brackets;
    } else if (c == '>' && brackets <= 0) {
      // A ">" within brackets belongs to a declaration of the internal subset and does not end
      // this one.
      break;
    }
  }
  if (i >= text_.size()) fail("Unterminated declaration", start);
  p_ = i + 1;
  return XmlEvent{XmlEventKind::other, offset(start), offset(p_), {}, {}, {}};
}

XmlEvent XmlEventReader::startTag() {
  const std::size_t start = p_;
  ++p_;
  XmlEvent event;
  event.start = offset(start);
  event.name = name("element name");
  while (true) {
    const std::size_t beforeSpace = p_;
    skipSpace();
    if (p_ >= text_.size()) fail("Unterminated start tag <" + event.name + ">", start);
    if (at("/>")) {
      p_ += 2;
      event.kind = XmlEventKind::emptyTag;
      break;
    }
    if (text_[p_] == '>') {
      ++p_;
      event.kind = XmlEventKind::startTag;
      break;
    }
    // Without this, a="1"b="2" would pass as two attributes.
    if (p_ == beforeSpace) fail("Expected white space before an attribute", p_);
    SpanAttribute attribute;
    attribute.name = name("attribute name");
    skipSpace();
    if (p_ >= text_.size() || text_[p_] != '=') fail("Expected \"=\" after attribute " + attribute.name, p_);
    ++p_;
    skipSpace();
    attribute.value = attributeValue();
    event.attributes.push_back(std::move(attribute));
  }
  event.end = offset(p_);
  if (event.kind == XmlEventKind::startTag) {
    // With 1000 elements open, another start tag fails; an empty tag is not counted, since it is
    // not pushed.
    if (open_.size() >= kMaxDepth) fail("Elements are nested too deeply", start);
    open_.push_back(event.name);
  }
  return event;
}

XmlEvent XmlEventReader::endTag() {
  const std::size_t start = p_;
  p_ += 2;
  XmlEvent event;
  event.kind = XmlEventKind::endTag;
  event.start = offset(start);
  event.name = name("element name");
  skipSpace();
  if (p_ >= text_.size() || text_[p_] != '>') fail("Unterminated end tag </" + event.name + ">", start);
  ++p_;
  event.end = offset(p_);
  if (open_.empty()) fail("Unexpected closing tag </" + event.name + ">", start);
  if (open_.back() != event.name) {
    fail("Expected </" + open_.back() + ">, but found </" + event.name + ">", start);
  }
  open_.pop_back();
  return event;
}

XmlEvent XmlEventReader::characterData() {
  const std::size_t start = p_;
  // Without another "<" find returns npos, and the minimum makes that the end of the text. next
  // calls this only away from a "<", so at least one character is taken and the cursor moves.
  const std::size_t end = std::min(text_.find('<', p_), text_.size());
  p_ = end;
  return XmlEvent{
      XmlEventKind::text, offset(start), offset(p_), {}, {}, resolveReferences(text_.substr(start, end - start))};
}

std::string XmlEventReader::name(const char* what) {
  const std::size_t start = p_;
  while (p_ < text_.size() && isNameChar(text_[p_])) ++p_;
  if (p_ == start) fail(std::string("Expected ") + what, p_);
  return std::string(text_.substr(start, p_ - start));
}

std::string XmlEventReader::attributeValue() {
  if (p_ >= text_.size() || (text_[p_] != '"' && text_[p_] != '\'')) fail("Expected a quoted attribute value", p_);
  const char quote = text_[p_];
  const std::size_t start = p_ + 1;
  const std::size_t close = text_.find(quote, start);
  if (close == std::string_view::npos) fail("Unterminated attribute value", p_);
  const std::string_view raw = text_.substr(start, close - start);
  // Looks at the raw value, because "&lt;" is allowed and becomes "<" only in resolveReferences.
  if (const std::size_t lt = raw.find('<'); lt != std::string_view::npos) {
    fail("\"<\" in an attribute value", start + lt);
  }
  p_ = close + 1;
  return resolveReferences(raw);
}

void XmlEventReader::skipSpace() {
  while (p_ < text_.size() && isXmlSpace(text_[p_])) ++p_;
}

void XmlEventReader::fail(const std::string& message, std::size_t at) { throw SpanXmlException(message, offset(at)); }

// Offsets asked for lie next to markup characters, on character boundaries,
// so counting the text piece by piece gives what decoding it whole would.
std::int64_t Utf16Offsets::of(std::size_t byteOffset) {
  // The count goes on from the last offset, so rising offsets cost one pass over the text; an
  // earlier one starts again from zero.
  if (byteOffset < byte_) {
    byte_ = 0;
    units_ = 0;
  }
  // The two bytes of U+00E9 count as one unit, the four of U+1F600 as two.
  units_ += static_cast<std::int64_t>(rtf::fromUtf8(text_.substr(byte_, byteOffset - byte_)).size());
  byte_ = byteOffset;
  return units_;
}

}  // namespace tavro::scriv
