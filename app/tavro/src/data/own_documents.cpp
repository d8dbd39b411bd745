#include "own_documents.hpp"

#include "script_kinds.hpp"

#include <tavro_format/fountain_codec.hpp>
#include <tavro_format/markdown_codec.hpp>
#include <tavro_text/utf.hpp>

#include <algorithm>
#include <functional>
#include <string>

namespace tavro::data {
namespace {

// Malformed UTF-8 reads as U+FFFD, as in every other text import.
std::string_view wellFormed(std::string_view utf8, std::string& repaired) {
  if (text::isValidUtf8(utf8)) return utf8;
  repaired = text::repairUtf8(utf8);
  return repaired;
}

std::vector<exporting::ExportRun> exportRuns(const format::Paragraph& paragraph) {
  std::vector<exporting::ExportRun> runs;
  runs.reserve(paragraph.runs().size());
  for (const format::Run& run : paragraph.runs()) {
    std::u16string text = run.text;
    std::replace(text.begin(), text.end(), u'\u2028', u'\n');
    runs.push_back({std::move(text), run.italic, run.bold});
  }
  return runs;
}

exporting::ExportBlock blockOf(const format::Paragraph& paragraph) {
  switch (paragraph.kind()) {
    case format::ParagraphKind::sceneBreak: return exporting::kSceneBreak;
    case format::ParagraphKind::heading1:
    case format::ParagraphKind::heading2:
    case format::ParagraphKind::heading3:
      return exporting::headingBlock(format::headingLevel(paragraph.kind()), exportRuns(paragraph));
    case format::ParagraphKind::body: return exporting::ParagraphBlock{exportRuns(paragraph)};
    default: return exporting::scriptBlock(scriptKind(paragraph.kind()), exportRuns(paragraph));
  }
}

// A paragraph of the file at a time, as the codec reads it.
using DecodeEach = std::size_t (*)(std::string_view, const std::function<void(format::Paragraph&&)>&);

// Whether the file's first block, up to a blank line ("\r\n" ends or
// not), holds paragraphs and every one carries the id the project writes.
bool firstBlockIsOwn(std::string_view utf8, DecodeEach decodeEach, bool onlyOne) {
  const std::size_t start = utf8.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  const std::string_view first =
      utf8.substr(start, std::min(utf8.find("\n\n", start), utf8.find("\n\r\n", start)) - start);
  std::string repaired;
  std::size_t paragraphs = 0;
  const std::size_t fresh = decodeEach(wellFormed(first, repaired), [&](format::Paragraph&&) { ++paragraphs; });
  return paragraphs > 0 && (!onlyOne || paragraphs == 1) && fresh == 0;
}

void readOwn(std::string_view utf8, std::u16string_view fallbackTitle, exporting::ImportBuilder& builder,
             DecodeEach decodeEach) {
  std::string repaired;
  builder.startDocument(fallbackTitle, 1);
  decodeEach(wellFormed(utf8, repaired), [&](format::Paragraph&& paragraph) { builder.add(blockOf(paragraph)); });
}

}  // namespace

// A Markdown block is one paragraph; a Fountain block is a line each, a
// cue with its speech.
bool isOwnMarkdown(std::string_view utf8) { return firstBlockIsOwn(utf8, format::markdown::decodeEach, true); }

void readOwnMarkdown(std::string_view utf8, std::u16string_view fallbackTitle, exporting::ImportBuilder& builder) {
  readOwn(utf8, fallbackTitle, builder, format::markdown::decodeEach);
}

bool isOwnFountain(std::string_view utf8) { return firstBlockIsOwn(utf8, format::fountain::decodeEach, false); }

void readOwnFountain(std::string_view utf8, std::u16string_view fallbackTitle, exporting::ImportBuilder& builder) {
  readOwn(utf8, fallbackTitle, builder, format::fountain::decodeEach);
}

}  // namespace tavro::data
