#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tavro_export/model.hpp"
#include "tavro_export/text_utils.hpp"
#include "tavro_platform/text/utf16.hpp"

// What every reader promises of its documents, whatever the input: a title,
// and no scene break at the start or the end of a document.
namespace tavro::exporting::fuzz {

inline void checkDocuments(const std::vector<ImportedDocument>& documents) {
  for (const ImportedDocument& document : documents) {
    if (document.title.empty()) std::abort();
    if (!document.blocks.empty() && (std::holds_alternative<SceneBreakBlock>(document.blocks.front()) ||
                                     std::holds_alternative<SceneBreakBlock>(document.blocks.back()))) {
      std::abort();
    }
  }
}

// A parenthetical's text as its line prints it, less the pair of brackets
// the line stands in: a text in brackets of the author's own, round a text
// that is neither empty nor in brackets itself, prints as that text does
// ("(beat)" and "beat" both as "(beat)"), and reading gives the inner one.
inline std::u16string printedAside(std::u16string text) {
  const auto inBrackets = [](std::u16string_view part) {
    return part.size() >= 2 && part.starts_with(u'(') && part.ends_with(u')');
  };
  if (!inBrackets(text)) return text;
  std::u16string inside = trim(std::u16string_view(text).substr(1, text.size() - 2));
  return inside.empty() || inBrackets(inside) ? text : inside;
}

// The paragraphs' and script elements' texts of the documents, in order,
// without the white space at their edges and without the empty ones: what
// a writer of the format keeps whatever the documents' split.
inline std::vector<std::u16string> bodyTexts(const std::vector<ImportedDocument>& documents) {
  std::vector<std::u16string> texts;
  for (const ImportedDocument& document : documents) {
    for (const ExportBlock& block : document.blocks) {
      if (!std::holds_alternative<ParagraphBlock>(block) && !std::holds_alternative<ScriptBlock>(block)) continue;
      std::u16string text = trim(plainText(block));
      const auto* script = std::get_if<ScriptBlock>(&block);
      if (script && script->kind == ScriptElementKind::parenthetical) text = printedAside(std::move(text));
      if (!text.empty()) texts.push_back(std::move(text));
    }
  }
  return texts;
}

// What a reader found, written again as a manuscript; with titlesAsHeadings
// each document opens with its title as a heading of its level, as the
// formats that start documents at headings need.
inline ExportManuscript manuscriptOf(const std::vector<ImportedDocument>& documents, bool titlesAsHeadings) {
  ExportManuscript manuscript;
  manuscript.title = u"Fuzz";
  for (const ImportedDocument& document : documents) {
    ExportDocument written{document.title, false, 0, {}};
    if (titlesAsHeadings) {
      written.blocks.push_back(HeadingBlock{document.level, document.title, {}, /*titlesDocument=*/true});
    }
    written.blocks.insert(written.blocks.end(), document.blocks.begin(), document.blocks.end());
    manuscript.documents.push_back(std::move(written));
  }
  return manuscript;
}

// Read, written, read again: the texts stay. A first reading may still
// change on the way (deeper headings become documents, emphasis settles at
// word edges, a code line's indent goes), but what is read back is settled:
// written, read and written again, it gives the very same file.
template <typename Reader, typename Writer>
void checkRoundTrip(const std::vector<ImportedDocument>& first, Reader read, Writer write, bool titlesAsHeadings) {
  const std::vector<ImportedDocument> second = read(write(manuscriptOf(first, titlesAsHeadings)));
  checkDocuments(second);
  if (bodyTexts(second) != bodyTexts(first)) std::abort();
  const auto written = write(manuscriptOf(second, titlesAsHeadings));
  if (write(manuscriptOf(read(written), titlesAsHeadings)) != written) std::abort();
}

// Reads the text with the reader and checks its documents; a refusal with a
// format error (a file past the readers' bounds) is an answer too. The
// documents read are returned, none for a refusal.
template <typename Reader>
std::optional<std::vector<ImportedDocument>> checkTextReader(const std::uint8_t* data, std::size_t size, Reader read) {
  const std::u16string text = platform::toUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    std::vector<ImportedDocument> documents = read(text, u"fuzz");
    checkDocuments(documents);
    return documents;
  } catch (const ImportFormatError&) {
    return std::nullopt;
  }
}

// The same, then the documents' round trip through the writer of the format.
template <typename Reader, typename Writer>
void checkTextRoundTrip(const std::uint8_t* data, std::size_t size, Reader read, Writer write, bool titlesAsHeadings) {
  if (const auto documents = checkTextReader(data, size, read)) {
    checkRoundTrip(
        *documents, [&](std::u16string_view written) { return read(written, u"fuzz"); }, write, titlesAsHeadings);
  }
}

}  // namespace tavro::exporting::fuzz
