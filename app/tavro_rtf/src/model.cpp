/*
 * Derives a character style from the control-word texts stored under property keys, and gives the
 * model's types their printed forms. Flags and numbers are read back out of the stored text, such
 * as "\b0" or "\fs24", each time a style is built. The atom placeholders made here also end up in
 * the paragraphs' text, so their form matters beyond printing.
 */
#include "tavro_rtf/model.hpp"

#include "tavro_rtf/utf.hpp"

#include <charconv>

namespace tavro::rtf {
namespace {

// The trailing number of a control-word text: an optional minus and the
// digits at its end; empty when it ends in none.
std::string_view trailingNumber(std::string_view text) {
  // Scans backwards from the end: "\b0" gives "0", "\li-360" gives "-360", and "\b" gives an empty
  // view.
  std::size_t start = text.size();
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
  if (start == text.size()) return {};
  if (start > 0 && text[start - 1] == '-') --start;
  return text.substr(start);
}

// "\b" and "\b1" switch a flag on, "\b0" off. A number too large for any
// integer still is not zero, so it counts as on.
bool flagOn(const RtfPropertyMap& properties, std::string_view key) {
  const auto it = properties.find(key);
  if (it == properties.end()) return false;
  const std::string_view number = trailingNumber(it->second);
  if (number.empty()) return true;
  // Compares characters instead of converting, so length does not matter: "0", "000" and "-0" are
  // off, "10" is on.
  return number.find_first_not_of("-0") != std::string_view::npos;
}

// Reads the number from a text made of one leading character, the word and digits: "\fs24" with
// the word "fs" gives 24. A missing key, another word, no digits or a value too large for 64 bits
// gives nullopt.
std::optional<std::int64_t> numberAfter(const RtfPropertyMap& properties, std::string_view key, std::string_view word) {
  const auto it = properties.find(key);
  if (it == properties.end()) return std::nullopt;
  const std::string_view text = it->second;
  // The length test comes first: it keeps substr in range and makes sure that something follows
  // the word.
  if (text.size() <= word.size() + 1 || text.substr(1, word.size()) != word) return std::nullopt;
  const std::string_view digits = text.substr(word.size() + 1);
  std::int64_t value = 0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole rest must be a number. Looking for "f" in "\fs24" leaves "s24", which is refused
  // here.
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::string optionalNumber(const std::optional<std::int64_t>& value) {
  return value ? std::to_string(*value) : std::string("null");
}

}  // namespace

RtfCharStyle RtfCharStyle::fromProperties(const RtfPropertyMap& properties) {
  RtfCharStyle style;
  style.bold = flagOn(properties, "b");
  style.italic = flagOn(properties, "i");
  const auto underline = properties.find("ul");
  // Different underline words can stand under this one key, so the whole text is compared:
  // whatever is not one of the two "off" forms counts as underlined.
  style.underline = underline != properties.end() && underline->second != "\\ulnone" && underline->second != "\\ul0";
  style.strike = flagOn(properties, "strike") || flagOn(properties, "striked");
  const auto vpos = properties.find("vpos");
  // Superscript and subscript share one key, so at most one of them can be set.
  style.superscript = vpos != properties.end() && vpos->second == "\\super";
  style.subscript = vpos != properties.end() && vpos->second == "\\sub";
  style.font = numberAfter(properties, "f", "f");
  style.size = numberAfter(properties, "fs", "fs");
  style.colour = numberAfter(properties, "cf", "cf");
  return style;
}

std::string RtfCharStyle::toString() const {
  std::string out = "RtfCharStyle(";
  const std::pair<bool, const char*> flags[] = {{bold, "b"},   {italic, "i"},        {underline, "u"},
                                                {strike, "s"}, {superscript, "sup"}, {subscript, "sub"}};
  for (const auto& [set, name] : flags) {
    if (set) out += std::string(name) + " ";
  }
  // Colour is not printed. Bold at size 24 with no font gives "RtfCharStyle(b fnull fs24)".
  return out + "f" + optionalNumber(font) + " fs" + optionalNumber(size) + ")";
}

const char* toString(AtomKind kind) {
  // There is no default case, so a compiler can warn when a new kind is not handled; the "?" below
  // answers only for values outside the enumeration.
  switch (kind) {
    case AtomKind::styleMarker: return "styleMarker";
    case AtomKind::inlineNote: return "inlineNote";
    case AtomKind::noteMarker: return "noteMarker";
    case AtomKind::comment: return "comment";
    case AtomKind::documentLink: return "documentLink";
    case AtomKind::hyperlink: return "hyperlink";
    case AtomKind::field: return "field";
    case AtomKind::image: return "image";
    case AtomKind::imageLink: return "imageLink";
    case AtomKind::object: return "object";
  }
  return "?";
}

// Some kinds share a tag, both links "link" and both images "img", so the kind cannot be told from
// a placeholder alone.
const char* placeholderTag(AtomKind kind) {
  switch (kind) {
    case AtomKind::styleMarker: return "style";
    case AtomKind::inlineNote: return "note";
    case AtomKind::noteMarker: return "mark";
    case AtomKind::comment: return "cmt";
    case AtomKind::documentLink:
    case AtomKind::hyperlink: return "link";
    case AtomKind::field: return "field";
    case AtomKind::image:
    case AtomKind::imageLink: return "img";
    case AtomKind::object: return "obj";
  }
  return "?";
}

const char* toString(NoteKind kind) {
  switch (kind) {
    case NoteKind::annotation: return "annotation";
    case NoteKind::footnote: return "footnote";
    case NoteKind::preserveFormatting: return "preserveFormatting";
  }
  return "?";
}

// The rtf:: prefix is needed because the member toString hides the free functions of that name.
std::string NotePart::toString() const { return std::string(rtf::toString(kind)) + " \"" + toUtf8(text) + "\""; }

// A comment numbered 3 becomes ⟦cmt:3⟧. The paragraph assembler uses the same brackets to refuse
// text that already contains them, so the two must change together.
std::u16string RtfAtom::placeholder() const {
  const std::string tag = placeholderTag(kind);
  const std::string number_text = std::to_string(number);
  std::u16string out = u"\u27E6";
  // Widening char by char is right only because tags and digits are ASCII.
  for (const char c : tag + ":" + number_text) out += static_cast<char16_t>(c);
  return out + u"\u27E7";
}

std::string RtfAtom::toString() const {
  // The range is printed half-open, with the end excluded.
  return "RtfAtom(" + toUtf8(placeholder()) + ", " + rtf::toString(kind) + ", [" + std::to_string(start) + "," +
         std::to_string(end) + "))";
}

const char* toString(RefusalCode code) {
  switch (code) {
    case RefusalCode::notRtf: return "notRtf";
    case RefusalCode::unbalancedBraces: return "unbalancedBraces";
    case RefusalCode::unsupportedCodePage: return "unsupportedCodePage";
    case RefusalCode::table: return "table";
    case RefusalCode::crossesGroups: return "crossesGroups";
    case RefusalCode::placeholderCharacters: return "placeholderCharacters";
    case RefusalCode::binaryInBody: return "binaryInBody";
    case RefusalCode::documentRefused: return "documentRefused";
    case RefusalCode::tooLarge: return "tooLarge";
    case RefusalCode::tooManyParagraphs: return "tooManyParagraphs";
    case RefusalCode::paragraphTooLong: return "paragraphTooLong";
  }
  return "?";
}

std::string RtfRefusal::toString() const {
  return std::string("RtfRefusal(") + rtf::toString(code) + ": " + message + ")";
}

std::string RtfTextRun::toString() const { return "\"" + toUtf8(text) + "\" " + style.toString(); }

}  // namespace tavro::rtf
