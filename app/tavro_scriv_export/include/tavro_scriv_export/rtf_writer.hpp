#pragma once

#include <tavro_format/document_text.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The RTF that a Scrivener 3 package keeps in content.rtf and notes.rtf.
// Prose uses the body font, Scrivener's heading markers and a centred "#"
// for scene breaks; scripts use a fixed-pitch second font and one paragraph
// layout per script element, so that Scrivener recognises each element.
// The result is 7-bit text: everything above U+007F is a Unicode escape.
namespace tavro::scriv_export {

struct ScriptElementLayout {
  std::string element;
  int leftIndent = 0;       // twips; 0 is not written, nor are the others marked so
  int firstLineIndent = 0;  // relative to the left indent
  int spaceBefore = 0;
  std::optional<int> rightIndent;  // a present 0 is written
  int lineHeight = 0;              // exact
  char alignment = 'l';            // 'l' or 'r'
  bool allCaps = false;
  bool bold = false;
  bool italic = false;
  bool keepWithNext = false;
  bool parenthetical = false;
  std::vector<int> tabStops;
};

struct ScriptFormat {
  std::string name;
  std::string scriptFont;
  std::map<std::string, ScriptElementLayout> elements;
};

const ScriptFormat& screenplayFormat();
const ScriptFormat& stagePlayUsFormat();

class ScrivRtfWriter {
 public:
  std::string prose(const format::DocumentText& document) const;
  std::string script(const format::DocumentText& document, const ScriptFormat& format) const;
  std::string escape(std::u16string_view text) const;
  std::string_view elementFor(format::ParagraphKind kind, const ScriptFormat& format) const;
};

}  // namespace tavro::scriv_export
