#pragma once

#include "tavro_rtf/codepage.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// What the RTF reader hands to its callers: paragraphs made of styled runs
// and protected elements (atoms), and refusals wherever text cannot be taken
// over safely.
namespace tavro::rtf {

// Character properties in force: property key to control-word text. Both
// views point into static vocabulary and into the document's own bytes.
using RtfPropertyMap = std::map<std::string_view, std::string_view>;

struct RtfCharStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool superscript = false;
  bool subscript = false;
  std::optional<std::int64_t> font;
  std::optional<std::int64_t> size;    // half points
  std::optional<std::int64_t> colour;  // colour table index

  static RtfCharStyle fromProperties(const RtfPropertyMap& properties);
  bool operator==(const RtfCharStyle&) const = default;
  std::string toString() const;
};

enum class AtomKind : std::uint8_t {
  styleMarker,
  inlineNote,
  noteMarker,
  comment,
  documentLink,
  hyperlink,
  field,
  image,
  imageLink,
  object,
};

const char* toString(AtomKind kind);
// The tag that placeholders of this kind use ("style", "note", "cmt", ...).
const char* placeholderTag(AtomKind kind);

enum class NoteKind : std::uint8_t { annotation, footnote, preserveFormatting };

const char* toString(NoteKind kind);

struct NotePart {
  NoteKind kind = NoteKind::annotation;
  std::u16string text;
  // Annotations only: the braced colour value after "\color=".
  std::optional<std::u16string> colour;

  bool operator==(const NotePart&) const = default;
  std::string toString() const;
};

struct RtfAtom {
  std::int64_t number = 0;
  AtomKind kind = AtomKind::object;
  std::int64_t start = 0;  // byte offset of its first unit
  std::int64_t end = 0;    // byte offset just past its last unit
  std::u16string rawText;
  std::u16string displayText;
  std::optional<std::u16string> target;
  std::vector<NotePart> notes;

  std::u16string placeholder() const;
  std::string toString() const;
};

enum class RefusalCode : std::uint8_t {
  notRtf,
  unbalancedBraces,
  unsupportedCodePage,
  table,
  crossesGroups,
  placeholderCharacters,
  binaryInBody,
  documentRefused,
  tooLarge,
  tooManyParagraphs,
  paragraphTooLong,
};

// What a reader asks of a file before it is decoded further.
struct RtfReadLimits {
  // A paragraph of more UTF-16 code units ends the reading at one past
  // this many, and the document is refused whole: the rest of a paragraph
  // that long is never held.
  std::size_t longestParagraph = SIZE_MAX;
};

const char* toString(RefusalCode code);

struct RtfRefusal {
  RefusalCode code = RefusalCode::notRtf;
  std::string message;

  bool operator==(const RtfRefusal&) const = default;
  std::string toString() const;
};

struct RtfTextRun {
  std::u16string text;
  RtfCharStyle style;

  std::string toString() const;
};

struct RtfAtomInline {
  RtfAtom atom;
};

using RtfInline = std::variant<RtfTextRun, RtfAtomInline>;

// One decoded UTF-16 code unit of body text with the bytes it came from.
struct DecodedUnit {
  char16_t unit = 0;
  std::int32_t style = 0;  // index into the document's styles
  std::int64_t start = 0;
  std::int64_t end = 0;
};

// A document's body text: its code units, each with its style and byte
// range. Held as the text itself plus stretches of units whose ranges step
// evenly through the input (a run of plain text is one stretch, however
// long) and runs of one style, so that a long text costs little more than
// its units.
class DecodedUnits {
 public:
  void reserve(std::size_t units) { text_.reserve(units); }
  void append(char16_t unit, std::int32_t style, std::int64_t start, std::int64_t end);
  // ASCII bytes from start on, each its own unit over its own byte.
  void appendAscii(std::string_view bytes, std::int32_t style, std::int64_t start);
  // Moves the end byte of the last unit, which the fallback after a \u
  // extends.
  void extendLast(std::int64_t end);
  // Puts another unit in the place of one, over the same bytes and style.
  void replace(std::size_t index, char16_t unit) { text_[index] = unit; }

  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  std::u16string_view text() const { return text_; }
  DecodedUnit operator[](std::size_t index) const;
  // The style of a unit and the index just past the run of units of that
  // style it stands in.
  std::pair<std::int32_t, std::size_t> styleRunAt(std::size_t index) const;

 private:
  struct Stretch {
    std::size_t firstUnit = 0;
    std::int64_t start = 0;
    std::int64_t step = 0;  // the bytes of each unit
  };
  struct StyleRun {
    std::size_t firstUnit = 0;
    std::int32_t style = 0;
  };

  std::u16string text_;
  std::vector<Stretch> stretches_;
  std::vector<StyleRun> styleRuns_;
};

// An object, image, field or note that one U+FFFC unit stands for.
struct RtfObject {
  AtomKind kind = AtomKind::object;
  std::optional<std::u16string> target;
  std::u16string displayText;
  std::vector<NotePart> notes;  // a footnote's or endnote's text
};

struct ParagraphRecord {
  std::int64_t startByte = 0;
  std::int64_t firstUnit = 0;
  std::int64_t endUnit = 0;
  std::int64_t endByte = 0;
  std::optional<std::int64_t> breakStart;
  std::int64_t endDepth = 0;
  bool inTable = false;
  bool holdsBinary = false;
  // A link's or a linked comment's text runs over the break before or after
  // it; formatting over a break carries over whole.
  bool crossesGroups = false;
};

struct CodePageState {
  const CodePage* page = &CodePage::cp1252();
  std::int64_t number = 1252;
  std::map<std::int64_t, std::int64_t> fontCharsets;
  // Fonts whose own code page (\cpg) overrides their character set.
  std::map<std::int64_t, std::int64_t> fontCodePages;
};

// The atoms that replace units of one paragraph: atom number and the units
// [firstUnit, endUnit) it stands for.
struct AtomSpan {
  std::int64_t atom = 0;
  std::int64_t firstUnit = 0;
  std::int64_t endUnit = 0;
};

}  // namespace tavro::rtf
