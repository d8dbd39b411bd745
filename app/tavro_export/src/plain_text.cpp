#include "tavro_export/plain_text.hpp"

#include "script_elements.hpp"
#include "tavro_export/text_utils.hpp"
#include "tavro_platform/text/paragraph_length.hpp"
#include "tavro_platform/text/regex.hpp"

namespace tavro::exporting {

using platform::Regex;

namespace {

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

// Hands the builder each block of the text: the lines between blank lines
// (of spaces and tabs only), or each line when the text has no blank line.
// The blocks are taken one at a time from the text, so that a long file of
// short paragraphs is never held a second time as millions of strings.
void readPlainText(std::u16string_view source, ImportBuilder& builder) {
  std::u16string normalised;
  std::u16string_view text = source;
  if (source.find(u'\r') != std::u16string_view::npos) {
    normalised = normalizeNewlines(source);
    text = normalised;
  }
  text = trimmedView(text);
  if (text.empty()) return;
  constexpr std::size_t npos = std::u16string_view::npos;
  // Where the blank line after the line feed at `at` ends, or npos.
  const auto blankLineAfter = [&](std::size_t at) {
    const std::size_t after = text.find_first_not_of(u" \t", at + 1);
    return after != npos && text[after] == u'\n' ? after : npos;
  };
  bool byBlankLines = false;
  for (std::size_t at = text.find(u'\n'); at != npos && !byBlankLines; at = text.find(u'\n', at + 1)) {
    byBlankLines = blankLineAfter(at) != npos;
  }
  bool seenPartOrBook = false;
  // A first line that is a chapter's heading starts a document, and goes.
  const auto takeHeading = [&](std::vector<std::u16string>& lines) {
    // Every heading starts with the first letter of one of its words.
    if (lines[0].size() > kMaxHeadingLength ||
        std::u16string_view(u"abcefipABCEFIP").find(lines[0].front()) == std::u16string_view::npos) {
      return;
    }
    if (auto heading = chapterHeading().firstMatch(lines[0])) {
      const bool partOrBook = heading->groups[0] && lines[0][heading->groups[0]->start] != u'c' &&
                              lines[0][heading->groups[0]->start] != u'C';
      builder.startDocumentAtHeading(lines[0], !partOrBook && seenPartOrBook ? 2 : 1);
      seenPartOrBook = seenPartOrBook || partOrBook;
      lines.erase(lines.begin());
    }
  };
  const auto paragraph = [](std::u16string text) { return ParagraphBlock{{ExportRun{std::move(text)}}}; };
  std::vector<std::u16string> lines;
  const auto readBlock = [&](std::u16string_view block) {
    lines.clear();
    // The lines are joined while the paragraph stays within the longest
    // one laid out; once it would be longer, each of its lines is a
    // paragraph of its own, as it was written.
    std::size_t joinedLength = 0;
    bool asWritten = false;
    for (std::size_t at = 0; at <= block.size();) {
      const std::size_t end = std::min(block.find(u'\n', at), block.size());
      const std::u16string_view line = trimmedView(block.substr(at, end - at));
      at = end + 1;
      if (line.empty()) continue;
      if (asWritten) {
        builder.add(paragraph(std::u16string(line)));
        continue;
      }
      joinedLength += (lines.empty() ? 0 : 1) + line.size();
      lines.emplace_back(line);
      if (joinedLength <= platform::kMaxParagraphLength || lines.size() == 1) continue;
      asWritten = true;
      takeHeading(lines);
      for (std::u16string& written : lines) builder.add(paragraph(std::move(written)));
      lines.clear();
    }
    if (lines.empty()) return;
    if (lines.size() == 1 && isSceneBreakLine(lines[0])) {
      if (!builder.currentIsEmpty()) builder.add(kSceneBreak);
      return;
    }
    takeHeading(lines);
    if (lines.empty()) return;
    builder.add(paragraph(lines.size() == 1 ? std::move(lines[0]) : join(lines, u" ")));
  };
  std::size_t start = 0, blocks = 0;
  for (bool more = true; more;) {
    std::size_t end = text.find(u'\n', start), next = npos;
    if (byBlankLines) {
      // A block ends at a blank line; the empty lines after it go with it.
      for (; end != npos; end = text.find(u'\n', end + 1)) {
        if (const std::size_t blank = blankLineAfter(end); blank != npos) {
          next = std::min(text.find_first_not_of(u'\n', blank), text.size());
          break;
        }
      }
    } else if (end != npos) {
      next = end + 1;
    }
    more = end != npos;
    readBlock(text.substr(start, (more ? end : text.size()) - start));
    start = next;
    if (++blocks % 4096 == 0) builder.reached(start, text.size());
  }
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
  ImportBuilder builder{std::u16string(fallbackTitle)};
  readPlainText(source, builder);
  return std::move(builder).build();
}

void importPlainTextTo(std::u16string_view source, std::u16string_view fallbackTitle, ImportSink& sink) {
  ImportBuilder builder{std::u16string(fallbackTitle), &sink};
  readPlainText(source, builder);
  std::move(builder).build();
}

}  // namespace tavro::exporting
