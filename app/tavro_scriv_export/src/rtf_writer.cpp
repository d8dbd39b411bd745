/*
 * Turns a document's paragraphs into a complete RTF file, either as prose or as script. Both ways
 * build one string for each paragraph they write, then have frame put the header, fonts and page
 * size around them. For script, elementFor maps a paragraph's kind to an element name and the
 * format's table gives that element's layout, so the names in the two must agree. Measures are
 * twips, 1440 to the inch, and font sizes are half-points.
 */
#include "tavro_scriv_export/rtf_writer.hpp"

#include <tavro_platform/text/text_case.hpp>

#include <cstdint>

namespace tavro::scriv_export {

using format::ParagraphKind;
using format::Run;

namespace {

// Tab stops, first-line indent, bold and italic keep the defaults of ScriptElementLayout. No right
// indent and a right indent of 0 differ: the first writes no control word, the second writes \ri0.
ScriptElementLayout layout(std::string element, int left, int spaceBefore, std::optional<int> right, int lineHeight,
                           char alignment, bool allCaps, bool keepWithNext, bool parenthetical) {
  ScriptElementLayout result;
  result.element = std::move(element);
  result.leftIndent = left;
  result.spaceBefore = spaceBefore;
  result.rightIndent = right;
  result.lineHeight = lineHeight;
  result.alignment = alignment;
  result.allCaps = allCaps;
  result.keepWithNext = keepWithNext;
  result.parenthetical = parenthetical;
  return result;
}

ScriptFormat makeFormat(std::string name, std::vector<ScriptElementLayout> layouts) {
  ScriptFormat format{std::move(name), "CourierPrime", {}};
  // emplace takes references, so the key is copied out of the layout before the layout is moved.
  for (auto& each : layouts) format.elements.emplace(each.element, std::move(each));
  return format;
}

std::string frame(const std::string& secondFont, const std::vector<std::string>& paragraphs) {
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Sitka Text;}";
  if (!secondFont.empty()) rtf += "{\\f1\\fmodern\\fcharset0\\fprq2 " + secondFont + ";}";
  rtf += "}\n{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red128\\green128\\blue128;}\n";
  rtf += "\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440\\f0\\fs24\\cf0\n";
  // An empty document still gets one open paragraph.
  if (paragraphs.empty()) {
    rtf += "\\pard\\plain \\ltrch\\loch ";
  } else {
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
      // Separates paragraphs rather than ending them, so the last one brings no empty line after
      // it.
      if (i > 0) rtf += "\n\\par";
      rtf += paragraphs[i];
    }
  }
  return rtf + "}";
}

// Each run is its own RTF group with bold and italic spelled out, so nothing carries over to the
// next run. A bold Hi in font 0 becomes {\f0\fs24\b1\i0 Hi}; the space ends the control word and
// is not text.
std::string runs(const ScrivRtfWriter& writer, const std::vector<Run>& runs, int font, bool forceBold = false,
                 bool forceItalic = false) {
  std::string out;
  for (const auto& run : runs) {
    if (run.text.empty()) continue;
    out += "{\\f" + std::to_string(font) + "\\fs24\\b" + ((forceBold || run.bold) ? "1" : "0") + "\\i" +
           ((forceItalic || run.italic) ? "1" : "0") + " " + writer.escape(run.text) + "}";
  }
  return out;
}

std::string proseParagraph(const ScrivRtfWriter& writer, const format::Paragraph& paragraph) {
  switch (paragraph.kind()) {
    case ParagraphKind::sceneBreak: return "\\pard\\plain \\qc\\ltrch\\loch {\\f0\\fs24\\b0\\i0 #}";
    case ParagraphKind::heading1:
    case ParagraphKind::heading2:
    case ParagraphKind::heading3: {
      // Heading 1 is 18 points at level 1; headings 2 and 3 share 13 points and level 2. The text
      // is taken plain, so formatting of single runs is not carried over.
      bool first = paragraph.kind() == ParagraphKind::heading1;
      std::string level = first ? "1" : "2";
      return std::string("\\pard\\plain \\sb260\\sl262\\slmult1\\ltrch\\loch {\\f0\\fs") + (first ? "36" : "26") +
             "\\b1\\i0 <$Scr_H::" + level + ">" + writer.escape(paragraph.plainText()) + "<!$Scr_H::" + level + ">}";
    }
    default:
      return "\\pard\\plain \\tx0\\tx360\\tx720\\tx1080\\tx1440\\tx1800\\tx2160\\tx2880\\tx3600\\tx4320\\fi360"
             "\\ltrch\\loch " +
             runs(writer, paragraph.runs(), 0);
  }
}

// Puts a parenthetical in brackets unless the author already opened one.
void bracket(std::vector<Run>& parts, const format::Paragraph& paragraph) {
  if (parts.empty()) return;
  std::u16string text = paragraph.plainText();
  auto begin = text.find_first_not_of(u" \t\u00A0");
  // Leading blanks are skipped: "beat" becomes "(beat)", while a text that opens with a bracket is
  // left as it is, closed or not.
  if (begin != std::u16string::npos && text[begin] == u'(') return;
  parts.front().text.insert(0, u"(");
  parts.back().text += u")";
}

std::string scriptParagraph(const ScrivRtfWriter& writer, const format::Paragraph& paragraph,
                            const ScriptFormat& format) {
  // at throws for a name the table lacks. A format not named "Stage Play (US)" therefore needs
  // Action, Shot and Parenthetical besides the elements common to both.
  const auto& layout = format.elements.at(std::string(writer.elementFor(paragraph.kind(), format)));
  std::vector<Run> parts = paragraph.runs();
  // Capitals go into the text itself, on this copy of the runs, so the document keeps its own
  // spelling.
  if (layout.allCaps) {
    for (auto& run : parts) run.text = platform::toUpperCase(run.text);
  }
  if (layout.parenthetical) bracket(parts, paragraph);

  std::string out = "\\pard\\plain ";
  for (int stop : layout.tabStops) out += "\\tx" + std::to_string(stop);
  // \pard has reset these to 0, so zero values need no control word.
  if (layout.leftIndent != 0) out += "\\li" + std::to_string(layout.leftIndent);
  if (layout.firstLineIndent != 0) out += "\\fi" + std::to_string(layout.firstLineIndent);
  if (layout.rightIndent) out += "\\ri" + std::to_string(*layout.rightIndent);
  if (layout.spaceBefore != 0) out += "\\sb" + std::to_string(layout.spaceBefore);
  // A negative \sl asks for an exact height: 240 gives lines of 12 points whatever the font needs.
  if (layout.lineHeight != 0) out += "\\sl-" + std::to_string(layout.lineHeight) + "\\slmult0";
  out += std::string("\\q") + layout.alignment + "\\ltrch\\loch ";
  if (layout.keepWithNext) out += "{\\f1\\fs24 <$ScrKeepWithNext>}";
  return out + runs(writer, parts, 1, layout.bold, layout.italic);
}

}  // namespace

const ScriptFormat& screenplayFormat() {
  // Character starts 2.5 inches in (3600); negative right indents run past the margin.
  static const ScriptFormat format =
      makeFormat("Screenplay", {
                                   layout("Scene Heading", 720, 480, -720, 240, 'l', true, true, false),
                                   layout("Action", 720, 240, -720, 240, 'l', false, false, false),
                                   layout("Character", 3600, 240, -360, 240, 'l', true, true, false),
                                   layout("Parenthetical", 2880, 0, 2160, 240, 'l', false, false, true),
                                   layout("Dialogue", 2160, 0, 1440, 240, 'l', false, false, false),
                                   layout("Transition", 6480, 240, -173, 240, 'r', true, false, false),
                                   layout("Shot", 720, 480, -720, 240, 'l', true, false, false),
                               });
  return format;
}

// The name doubles as a key: elementFor compares it to choose stage play elements, and the
// exporter to add the settings file.
const ScriptFormat& stagePlayUsFormat() {
  static const ScriptFormat format =
      makeFormat("Stage Play (US)", {
                                        layout("Scene Heading", 4320, 240, -720, 0, 'l', true, false, false),
                                        layout("Scene Action", 2880, 240, 0, 0, 'l', false, false, true),
                                        layout("Character", 4320, 240, 0, 0, 'l', true, true, false),
                                        layout("Stage Direction", 2880, 0, 0, 0, 'l', false, false, true),
                                        layout("Dialogue", 720, 0, 0, 0, 'l', false, false, false),
                                        layout("Transition", 5040, 240, std::nullopt, 0, 'r', true, false, false),
                                    });
  return format;
}

std::string ScrivRtfWriter::escape(std::u16string_view text) const {
  std::string out;
  out.reserve(text.size());
  for (char16_t unit : text) {
    switch (unit) {
      case u'\\': out += "\\\\"; break;
      case u'{': out += "\\{"; break;
      case u'}': out += "\\}"; break;
      case u'\t': out += "\\tab "; break;
      case u'\n':
      case u'\u2028': out += "\\line "; break;
      default:
        // Other control characters are dropped.
        if (unit < 0x20) break;
        if (unit <= 0x7F) {
          out += static_cast<char>(unit);
        } else {
          out += "\\u" + std::to_string(static_cast<std::int16_t>(unit)) + "?";
        }
    }
  }
  return out;
}

std::string_view ScrivRtfWriter::elementFor(ParagraphKind kind, const ScriptFormat& format) const {
  bool stagePlay = format.name == stagePlayUsFormat().name;
  switch (kind) {
    case ParagraphKind::sceneHeading:
    case ParagraphKind::heading1:
    case ParagraphKind::heading2: return "Scene Heading";
    case ParagraphKind::character: return "Character";
    case ParagraphKind::dialogue: return "Dialogue";
    case ParagraphKind::parenthetical: return stagePlay ? "Stage Direction" : "Parenthetical";
    case ParagraphKind::transition: return "Transition";
    case ParagraphKind::shot: return stagePlay ? "Scene Action" : "Shot";
    // Heading 3, body and the other kinds not listed become action.
    default: return stagePlay ? "Scene Action" : "Action";
  }
}

std::string ScrivRtfWriter::prose(const format::DocumentText& document) const {
  std::vector<std::string> paragraphs;
  for (const auto& paragraph : document.paragraphs()) paragraphs.push_back(proseParagraph(*this, paragraph));
  return frame("", paragraphs);
}

std::string ScrivRtfWriter::script(const format::DocumentText& document, const ScriptFormat& format) const {
  std::vector<std::string> paragraphs;
  for (const auto& paragraph : document.paragraphs()) {
    // No script element stands for a scene break, so it leaves no paragraph, not even an empty
    // one.
    if (paragraph.kind() == ParagraphKind::sceneBreak) continue;
    paragraphs.push_back(scriptParagraph(*this, paragraph, format));
  }
  return frame(format.scriptFont, paragraphs);
}

}  // namespace tavro::scriv_export
