/*
 * Feeds very long notes, boneyards, space runs and headings to the Fountain and Markdown importers
 * and compares a flattened reading with the expected text. The repeated helper builds the input,
 * readBack reduces documents to strings, and one table drives both importers through a flag.
 * Results are plain strings, so block kinds and levels play no part here.
 */
#include "tavro_export/fountain.hpp"
#include "tavro_export/markdown.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro::exporting {
namespace {

// Reserves the full length first, so building the multi-megabyte case doesn't reallocate
// repeatedly. Zero times gives an empty string.
std::u16string repeated(std::u16string_view part, std::size_t times) {
  std::u16string out;
  out.reserve(part.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += part;
  return out;
}

// Each document's title and its blocks' texts, "|" between them.
std::vector<std::u16string> readBack(const std::vector<ImportedDocument>& documents) {
  std::vector<std::u16string> read;
  for (const ImportedDocument& document : documents) {
    std::u16string line = document.title;
    // A document titled "f" with one action reads as "f|She waits."; one without blocks is its
    // title alone.
    for (const ExportBlock& block : document.blocks) line += u"|" + plainText(block);
    read.push_back(std::move(line));
  }
  return read;
}

// Valid files whose notes, boneyard and headings are long, on one line or
// over many: each reads, in time that grows with its length, as its short
// form does.
TEST(LongAsidesAndHeadings, ReadAsTheirShortFormsDo) {
  const std::u16string letters5000 = repeated(u"a", 5000);
  const std::u16string spaces5000 = repeated(u" ", 5000);
  struct Case {
    const char* name;
    bool fountain;
    std::u16string source;
    std::vector<std::u16string> read;
  };
  // The shifts run left to right: 16 << 20 >> 5 is 524,288 copies of a 29-character line, about 15
  // million characters. Notes and boneyards that never close must survive as text in full. In
  // "NoteStoppedByABlankLine" the opening brackets can't pair with the "]]" in the next paragraph,
  // so both stay, while "[[d]]" is closed and disappears. Long spaces inside a heading are kept,
  // but those before closing hashes go.
  const Case cases[] = {
      {"NoteOnALineOfItsOwn", true, u"[[" + letters5000 + u"]]\n\nShe waits.\n", {u"f|She waits."}},
      {"NoteOverFiftyLines",
       true,
       u"[[" + repeated(repeated(u"b", 100) + u"\n", 50) + u"]]\n\nShe waits.\n",
       {u"f|She waits."}},
      {"NoteInsideAnAction", true, u"He runs [[" + repeated(u"c", 9000) + u"]] away.\n", {u"f|He runs  away."}},
      {"NoteThatNeverCloses",
       true,
       u"She waits. [[" + letters5000 + u"\n\nHe goes.\n",
       {u"f|She waits. [[" + letters5000 + u"|He goes."}},
      {"NoteStoppedByABlankLine",
       true,
       u"A [[" + letters5000 + u"\n\nB ]] C [[d]]\n",
       {u"f|A [[" + letters5000 + u"|B ]] C"}},
      {"ClosedBoneyardOf16MB",
       true,
       u"/*" + repeated(u"A line the author set aside.\n", 16u << 20u >> 5) + u"*/\n\nShe waits.\n",
       {u"f|She waits."}},
      {"BoneyardThatNeverCloses", true, u"She waits. /*" + letters5000 + u"\n", {u"f|She waits. /*" + letters5000}},
      {"SceneNumberAfterLongSpaces",
       true,
       u"INT. HOUSE - DAY" + spaces5000 + u"#12#\n\nRain.\n",
       {u"INT. HOUSE - DAY|INT. HOUSE - DAY" + spaces5000 + u"#12#|Rain."}},
      {"HashAfterLongSpaces",
       true,
       u"INT. HOUSE" + spaces5000 + u"#1 x\n\nRain.\n",
       {u"INT. HOUSE" + spaces5000 + u"#1 x|INT. HOUSE" + spaces5000 + u"#1 x|Rain."}},
      {"HeadingOfLongSpaces", false, u"# h" + spaces5000 + u"x\n\nText.\n", {u"h" + spaces5000 + u"x|Text."}},
      {"HeadingClosedAfterLongSpaces",
       false,
       u"## h" + spaces5000 + u"x" + spaces5000 + u"##\n\nText.\n",
       {u"h" + spaces5000 + u"x|Text."}},
      {"HeadingOfLongSpacesAlone", false, u"#" + spaces5000 + u"\n\nText.\n", {u"f|Text."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ImportedDocument> documents;
    // An importer that throws on long input fails its own case only, and the rest still run.
    try {
      documents = c.fountain ? importFountain(c.source, u"f") : importMarkdown(c.source, u"f");
    } catch (const std::exception& error) {
      ADD_FAILURE() << error.what();
      // Skips the comparison, which would only add a second failure about an empty result.
      continue;
    }
    EXPECT_EQ(readBack(documents), c.read);
  }
}

}  // namespace
}  // namespace tavro::exporting
