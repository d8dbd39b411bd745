#include "tavro_export/plain_text.hpp"

#include "script_elements.hpp"
#include "tavro_export/text_utils.hpp"
#include "tavro_platform/text/regex.hpp"

namespace tavro::exporting {

using platform::Regex;

namespace {

const Regex& blankLine() {
  static const Regex re(u"\\n[ \\t]*\\n");
  return re;
}
const Regex& blockSeparator() {
  static const Regex re(u"\\n[ \\t]*\\n+");
  return re;
}
const Regex& tooManyLineFeeds() {
  static const Regex re(u"\\n{4,}");
  return re;
}
const Regex& chapterHeading() {
  static const Regex re(
      u"^(?:(chapter|part|book)\\s+(?:\\d+|[ivxlcdm]+|(?:one|two|three|four|five|six|seven|eight|nine|ten|eleven|"
      u"twelve|thirteen|fourteen|fifteen|sixteen|seventeen|eighteen|nineteen|twenty|thirty|forty|fifty|sixty|"
      u"seventy|eighty|ninety|hundred)(?:[- ](?:one|two|three|four|five|six|seven|eight|nine))?)\\b"
      u"(?:\\s*[:.\\-\u2013\u2014]\\s*.*)?|(?:prologue|epilogue|preface|foreword|afterword|introduction)"
      u"(?:\\s*[:.\\-\u2013\u2014]\\s*.*)?)$",
      {.caseInsensitive = true});
  return re;
}

constexpr std::size_t kMaxHeadingLength = 80;

// Splits at every match of the pattern.
std::vector<std::u16string> splitAt(const Regex& separator, std::u16string_view text) {
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  for (const auto& match : separator.allMatches(text)) {
    parts.emplace_back(text.substr(start, match.span.start - start));
    start = match.span.end;
  }
  parts.emplace_back(text.substr(start));
  return parts;
}

}  // namespace

std::u16string exportPlainText(const ExportManuscript& manuscript) {
  std::u16string header = manuscript.title;
  if (const std::u16string* author = manuscript.presentAuthor()) header += u"\nby " + *author;
  std::vector<std::u16string> entries{header, u""};
  for (const ExportDocument& document : manuscript.documents) {
    if (document.startsChapter && entries.size() > 2) entries.emplace_back();
    const ScriptBlock* previous = nullptr;
    for (const ExportBlock& block : document.blocks) {
      if (const auto* script = std::get_if<ScriptBlock>(&block)) {
        const std::u16string text = displayScriptText(*script);
        if (continuesSpeech(previous, script->kind)) {
          entries.back() += u"\n" + text;
        } else {
          entries.push_back(text);
        }
        previous = script;
      } else if (std::holds_alternative<SceneBreakBlock>(block)) {
        entries.push_back(manuscript.sceneSeparator);
        previous = nullptr;
      } else {
        entries.push_back(replaceAll(plainText(block), u"\n", u" "));
        previous = nullptr;
      }
    }
  }
  return tooManyLineFeeds().replaceAll(join(entries, u"\n\n"), u"\n\n\n") + u"\n";
}

std::vector<ImportedDocument> importPlainText(std::u16string_view source, std::u16string_view fallbackTitle) {
  const std::u16string text = trim(normalizeNewlines(source));
  if (text.empty()) return {};
  const std::vector<std::u16string> blocks =
      blankLine().hasMatch(text) ? splitAt(blockSeparator(), text) : split(text, u"\n");
  ImportBuilder builder{std::u16string(fallbackTitle)};
  bool seenPartOrBook = false;
  for (const std::u16string& block : blocks) {
    std::vector<std::u16string> lines;
    for (const std::u16string& line : split(block, u"\n")) {
      std::u16string trimmed = trim(line);
      if (!trimmed.empty()) lines.push_back(std::move(trimmed));
    }
    if (lines.empty()) continue;
    if (lines.size() == 1 && isSceneBreakLine(lines[0])) {
      if (!builder.currentIsEmpty()) builder.add(kSceneBreak);
      continue;
    }
    if (lines[0].size() <= kMaxHeadingLength) {
      if (auto heading = chapterHeading().firstMatch(lines[0])) {
        const bool partOrBook = heading->groups[0] && lines[0][heading->groups[0]->start] != u'c' &&
                                lines[0][heading->groups[0]->start] != u'C';
        builder.startDocument(lines[0], !partOrBook && seenPartOrBook ? 2 : 1);
        seenPartOrBook = seenPartOrBook || partOrBook;
        lines.erase(lines.begin());
        if (lines.empty()) continue;
      }
    }
    builder.add(ParagraphBlock{{ExportRun{join(lines, u" ")}}});
  }
  return std::move(builder).build();
}

}  // namespace tavro::exporting
