#pragma once

#include "tavro_format/document_text.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Recognising the parts of a script (scene headings, speakers, dialogue…)
// in Scrivener's RTF, where they show only in indents, alignment and
// capitals.
namespace tavro::scriv {

enum class ScriptStyle { screenplay, stagePlay };

// The paragraph properties that tell script parts apart, in twips.
struct ParagraphLayout {
  int leftIndent = 0;
  int rightIndent = 0;
  int spaceBefore = 0;
  int firstLineIndent = 0;
  char alignment = 'l';  // 'l', 'r', 'c' or 'j'

  bool operator==(const ParagraphLayout&) const = default;
  // This layout after the paragraph properties written in rtf. Layouts carry
  // from paragraph to paragraph until changed or reset by \pard.
  ParagraphLayout apply(std::u16string_view rtf) const;
};

format::ParagraphKind scriptKind(std::u16string_view text, const ParagraphLayout& layout, ScriptStyle style,
                                 std::optional<format::ParagraphKind> previous);

// A stage play's speech written as name, tab, line: the name (without a
// closing colon) and the line.
std::optional<std::pair<std::u16string, std::u16string>> nameAndLine(std::u16string_view text);

// Trimmed, and without a closing colon.
std::u16string withoutNameColon(std::u16string_view text);

}  // namespace tavro::scriv
