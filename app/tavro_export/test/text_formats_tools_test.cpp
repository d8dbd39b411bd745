// Our Markdown and Fountain read by independent programs: pandoc and the
// fountain-js parser, and pandoc's Markdown read by our reader.
#include <gtest/gtest.h>

#include <filesystem>

#include "sample_manuscripts.hpp"
#include "tavro_export/fountain.hpp"
#include "tavro_export/markdown.hpp"
#include "tavro_platform/testing/temp_folder.hpp"
#include "tool_support.hpp"

namespace tavro::exporting {
namespace {

using namespace testing;
using platform::toUtf16;
using platform::toUtf8;
using platform::testing::TempFolder;

// One document packed with text that Markdown would misread if left unescaped: asterisks in the
// heading, paragraphs that open like a numbered or bulleted list, and an italic run with spaces at
// both ends. The heading has to stay the first block, because the reader test drops that block
// before it compares.
ExportManuscript hostileNovel() {
  ExportManuscript m = manuscript(
      {{u"One",
        false,
        0,
        {title(1, u"Chapter *One*"),
         ParagraphBlock{{plain(u"It was "), italic(u"late"), plain(u" and "), bold(u"dark"), plain(u".")}}, kSceneBreak,
         ParagraphBlock{{plain(u"1. a_b <c> & [d](e) `f` ~g~ |h| \\i * 2 # 3")}},
         ParagraphBlock{{plain(u"- not a list"), italic(u" spaced "), plain(u"end")}}, para(u"+ still not")}}},
      u"Book: \"Two\"", u"Lee");
  return m;
}

TEST(PandocReadsOurMarkdown, TitleAuthorParagraphsEmphasisAndLiteralEscapes) {
  TempFolder temp;
  const ExportManuscript m = hostileNovel();
  writeFile(temp / "book.md", toUtf8(exportMarkdown(m)));
  int status = 0;
  // run() folds pandoc's error output into the same string, so a warning would also break the JSON
  // parse below.
  const std::string json = run("pandoc -f markdown -t json '" + temp / "book.md" + "'", &status);
  ASSERT_EQ(status, 0) << json;
  const nlohmann::json doc = nlohmann::json::parse(json);
  EXPECT_EQ(pandocMetaText(doc["meta"]["title"]), m.title);
  EXPECT_EQ(pandocMetaText(doc["meta"]["author"]), u"Lee");
  std::vector<std::vector<ExportRun>> read;
  // Just paragraphs and headers are gathered, so a lost escape that turned "- not a list" into a
  // real list would leave an entry missing and fail the comparison. A header's content is level,
  // attributes, inlines, hence index 2.
  for (const nlohmann::json& block : doc["blocks"]) {
    if (block["t"] == "Para") read.push_back(pandocRuns(block["c"]));
    if (block["t"] == "Header") read.push_back(pandocRuns(block["c"][2]));
  }
  std::vector<std::vector<ExportRun>> expected;
  for (const ExportBlock& block : m.documents[0].blocks) {
    // pandocRuns tightens what pandoc read, so the expected runs need the same treatment before
    // the two can be equal.
    if (const auto* p = std::get_if<ParagraphBlock>(&block)) expected.push_back(tightenRuns(p->runs));
    if (const auto* h = std::get_if<HeadingBlock>(&block)) expected.push_back({plain(h->text)});
    // A scene break reaches pandoc as an ordinary paragraph holding U+2042, so it is expected as
    // text.
    if (std::holds_alternative<SceneBreakBlock>(block)) expected.push_back({plain(u"\u2042")});
  }
  EXPECT_EQ(read, expected) << json;
}

TEST(OurReaderReadsPandocMarkdown, MarkdownAndGfm) {
  TempFolder temp;
  const ExportManuscript m = hostileNovel();
  writeFile(temp / "book.md", toUtf8(exportMarkdown(m)));
  for (const std::string flavour : {"markdown", "gfm"}) {
    int status = 0;
    // Wrapping at 30 columns makes pandoc spread the longer paragraph over several lines, which
    // the reader must join again to match.
    const std::string written =
        run("pandoc -f markdown -t " + flavour + " --wrap=auto --columns=30 '" + temp / "book.md" + "'", &status);
    ASSERT_EQ(status, 0) << written;
    const std::vector<ImportedDocument> docs = importMarkdown(toUtf16(written), u"book");
    ASSERT_EQ(docs.size(), 1u) << written;
    EXPECT_EQ(docs[0].title, u"Chapter *One*") << flavour;
    // The heading has become the document's title, checked above, so the comparison starts at the
    // second block.
    std::vector<ExportBlock> expected(m.documents[0].blocks.begin() + 1, m.documents[0].blocks.end());
    for (ExportBlock& block : expected) {
      if (auto* p = std::get_if<ParagraphBlock>(&block)) p->runs = tightenRuns(p->runs);
    }
    EXPECT_EQ(docs[0].blocks, expected) << flavour << "\n" << written;
  }
}

std::string fountainJs() { return std::string(TAVRO_DEPS_DIR) + "/fountain-js/node_modules/fountain-js"; }

TEST(FountainJsReadsOurFountain, EveryElementKind) {
  // Stops with the setup hint; otherwise node's module error would surface as a puzzling token
  // mismatch.
  ASSERT_TRUE(std::filesystem::exists(fountainJs())) << "fountain-js is missing: run scripts/setup-deps";
  using K = ScriptElementKind;
  ExportManuscript m = screenplay();
  std::vector<ExportBlock>& blocks = m.documents[0].blocks;
  // By Fountain's conventions "123" has no letter to make it a character name, and "fade out." is
  // neither in capitals nor ends in "TO:". Their tokens come out right only if the export marks
  // the kind explicitly.
  blocks.insert(blocks.end(), {script(K::action, u"BANG! INT. nothing"), script(K::character, u"123"),
                               script(K::dialogue, u"Numbers."), script(K::transition, u"fade out.")});
  TempFolder temp;
  writeFile(temp / "script.fountain", toUtf8(exportFountain(m)));
  // argv[2] is the module folder and argv[3] the script. The filter drops title page tokens and
  // the "dialogue_" markers; plain "dialogue" stays, since the pattern needs the underscore.
  writeFile(
      temp / "read.js",
      "const { Fountain } = require(process.argv[2]);\n"
      "const text = require('fs').readFileSync(process.argv[3], 'utf8');\n"
      "const out = new Fountain().parse(text, true);\n"
      "console.log('title:' + out.title);\n"
      "for (const t of out.tokens) if (!/^(dialogue_|title$|credit$|author$)/.test(t.type)) console.log(t.type);\n");
  // No exit status is asked for: a node failure lands in the returned text and fails the
  // comparison.
  const std::string tokens =
      run("node '" + temp / "read.js" + "' '" + fountainJs() + "' '" + temp / "script.fountain" + "'");
  EXPECT_EQ(tokens,
            "title:The Road\ncentered\nscene_heading\naction\ncharacter\nparenthetical\ndialogue\ntransition\n"
            "scene_heading\naction\ncharacter\ndialogue\naction\ncharacter\ndialogue\ntransition\n");
}

}  // namespace
}  // namespace tavro::exporting
