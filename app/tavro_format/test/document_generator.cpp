/*
 * Draws each random choice from the one engine seeded in the constructor, so what a call returns
 * depends on the seed and on the calls made before it. document() picks a kind for each paragraph
 * and calls text() for each run, while paragraph ids come from newParagraphId, which is not handed
 * that engine.
 */
#include "document_generator.hpp"

#include "tavro_format/ids.hpp"

#include <set>

namespace tavro::format::testing {
namespace {

const std::vector<std::u16string> pieces = {
    u"a",      u"Z",          u"word", u" ",   u"  ",     u"*",      u"_",  u"#",      u"<",      u"[",
    u"]",      u"`",          u"\\",   u"!",   u">",      u"@",      u".",  u"(",      u")",      u"-",
    u"=",      u":",          u"TO:",  u"1",   u"\u00a0", u"\u2028", u"\t", u"\u0085", u"\u2042", u"\u00e9",
    u"\u00df", u"\U0001F600", u"INT",  u"int", u"<br>",   u"-->",    u"]]",
};

// The three empty entries make a start without a marker three times as likely as any one of the
// others.
const std::vector<std::u16string> lineStarts = {
    u"",
    u"",
    u"",
    u"INT. ",
    u"ext. ",
    u"I/E ",
    u"---",
    u"***",
    u"* * *",
    u"# ",
    u"## ",
    u"#### ",
    u"> ",
    u"!",
    u"@",
    u"(",
    u".",
    u"..",
    u"===",
    u"1. ",
    u"- ",
    u"+ ",
    u"\u2042",
    u" ",
    u"CUT TO:",
    u"<!-- p:abcd -->",
    u"x [[p:abcd]]",
    u"BOB",
    u"bob",
};

}  // namespace

std::u16string DocumentGenerator::text() {
  std::u16string text = lineStarts[below(lineStarts.size())];
  std::size_t count = below(6);
  for (std::size_t i = 0; i < count; ++i) text += pieces[below(pieces.size())];
  // One time in four a line start lands at the end, so text that looks like a paragraph's id note
  // can stand last.
  if (below(4) == 0) text += lineStarts[below(lineStarts.size())];
  return text;
}

DocumentText DocumentGenerator::document(const std::vector<ParagraphKind>& kinds, bool formatted) {
  std::vector<Paragraph> paragraphs;
  std::set<std::string> ids;
  // Gives 0 to 7 paragraphs. kinds must not be empty, since below(0) would wrap its upper bound
  // and index past the end.
  std::size_t count = below(8);
  for (std::size_t i = 0; i < count; ++i) {
    ParagraphKind kind = kinds[below(kinds.size())];
    std::vector<Run> runs;
    if (kind != ParagraphKind::sceneBreak) {
      // Formatted paragraphs get 0 to 3 runs, and neighbours may share a style.
      std::size_t runCount = formatted ? below(4) : 1;
      for (std::size_t r = 0; r < runCount; ++r) {
        Run run{text()};
        if (formatted) run.italic = below(2), run.bold = below(2);
        runs.push_back(run);
      }
    }
    std::string id = newParagraphId(ids);
    ids.insert(id);
    paragraphs.emplace_back(id, runs, kind);
  }
  return DocumentText(std::move(paragraphs));
}

}  // namespace tavro::format::testing
