#include "tavro_export/markdown.hpp"

#include <gtest/gtest.h>

#include "sample_manuscripts.hpp"
#include "tavro_export/emphasis.hpp"
#include "tavro_export/text_utils.hpp"

namespace tavro::exporting {
namespace {

using namespace testing;

TEST(ExportMarkdown, EmptyManuscriptIsTheFrontMatterAlone) {
  EXPECT_EQ(exportMarkdown(manuscript({}, u"My Book", std::nullopt)), u"---\ntitle: My Book\n---\n");
  EXPECT_EQ(exportMarkdown(manuscript({}, u"My Book", u"")), u"---\ntitle: My Book\n---\n");
}

TEST(ExportMarkdown, QuotesTitlesThatAreNoPlainScalar) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"My Book", u"title: My Book"}, {u"Book: Two", u"title: \"Book: Two\""},
      {u" Lead", u"title: \" Lead\""}, {u"Say \"hi\"\\", u"title: \"Say \\\"hi\\\"\\\\\""},
      {u"#1", u"title: \"#1\""},       {u"\u00c9t\u00e9 7", u"title: \u00c9t\u00e9 7"},
      {u"a\u0001", u"title: a\u0001"}, {u"(x)", u"title: \"(x)\""},
  };
  for (const auto& [title, line] : cases) {
    EXPECT_EQ(split(exportMarkdown(manuscript({}, title, std::nullopt)), u"\n")[1], line);
  }
  EXPECT_EQ(split(exportMarkdown(manuscript({}, u"\"x\ty\u0002", std::nullopt)), u"\n")[1],
            u"title: \"\\\"x\\ty\\u0002\"");
}

TEST(ExportMarkdown, EscapesLineStartsAndInlineMarkup) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"1. Start", u"1\\. Start"},
      {u"- x", u"\\- x"},
      {u"= y", u"\\= y"},
      {u"  # z", u"  \\# z"},
      {u"a_b <c>", u"a\\_b \\<c\\>"},
      {u"line\nbreak", u"line\\\nbreak"},
      {u"> quote", u"\\> quote"},
      {u"12) x", u"12\\) x"},
      {u"a & b | c ~ [d] `e`", u"a \\& b \\| c \\~ \\[d\\] \\`e\\`"},
  };
  for (const auto& [text, expected] : cases) {
    const std::u16string out = exportMarkdown(manuscript({{u"D", false, 0, {para(text)}}}));
    EXPECT_EQ(out.substr(out.find(u"---\n\n") + 5), expected + u"\n");
  }
}

TEST(ExportMarkdown, WritesHeadingsSceneBreaksAndScriptElements) {
  ExportManuscript m = screenplay();
  m.documents[0].blocks.insert(m.documents[0].blocks.begin(), {HeadingBlock{9, u"Deep*"}, kSceneBreak});
  const std::u16string out = exportMarkdown(m);
  EXPECT_NE(out.find(u"\n\n###### Deep\\*\n\n\u2042\n\nACT ONE\n\nINT. KITCHEN - NIGHT\n\n"), std::u16string::npos)
      << std::string(out.begin(), out.end());
  EXPECT_NE(out.find(u"\n\nANNA\n\n(quietly)\n\nIs anyone there?\n\n"), std::u16string::npos);
}

TEST(ImportMarkdown, ReadsSceneBreaksHeadingsAndQuotes) {
  const std::u16string source =
      u"Before.\n\n\u2042\n\n# Part One\n## Chapter 1\n\nA *b* c.\n\n***\n\nd\n\n* * *\n\ne\n\n#\n\nf\n\n##\n\n"
      u"g\n\n---\n\nh\n\n### Sub *head*\n\n> quoted\n>> deeper\n\n#hashtag\n\n- - -\n\n";
  const std::vector<ImportedDocument> docs = importMarkdown(source, u"file");
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0], (ImportedDocument{u"file", {testing::para(u"Before.")}, 1}));
  EXPECT_EQ(docs[1], (ImportedDocument{u"Part One", {}, 1, true}));
  const std::vector<ExportBlock> expected{
      ParagraphBlock{{plain(u"A "), italic(u"b"), plain(u" c.")}},
      kSceneBreak,
      testing::para(u"d"),
      kSceneBreak,
      testing::para(u"e"),
      kSceneBreak,
      testing::para(u"f"),
      kSceneBreak,
      testing::para(u"g"),
      kSceneBreak,
      testing::para(u"h"),
      HeadingBlock{1, u"Sub head"},
      testing::para(u"quoted deeper"),
      testing::para(u"#hashtag"),
  };
  EXPECT_EQ(docs[2].title, u"Chapter 1");
  EXPECT_EQ(docs[2].level, 2);
  EXPECT_EQ(docs[2].blocks, expected);
}

// HTML comments are raw HTML that no reader shows: none of their text is
// the author's, whether on lines of their own, inside a line or over the
// lines of a paragraph, and a line that a comment ended reads as what is
// left of it. A "<!--" inside a code span, after a backslash or never closed
// in its paragraph opens none: it and the words after it are the author's.
TEST(ImportMarkdown, HtmlCommentsAreNoText) {
  struct Case {
    const char* name;
    std::u16string source;
    std::vector<ExportBlock> blocks;
  };
  const Case cases[] = {
      {"OnALineOfItsOwn", u"One.\n<!-- a note -->\nTwo.\n", {testing::para(u"One."), testing::para(u"Two.")}},
      {"OverLines",
       u"One.\n\n<!-- a note\n\nover lines -->\n\nTwo.\n",
       {testing::para(u"One."), testing::para(u"Two.")}},
      {"InsideALine", u"One <!-- aside -->and two.\n", {testing::para(u"One and two.")}},
      {"AfterASceneBreak",
       u"One.\n\n\u2042 <!-- p:a1b2c3 -->\n\nTwo.\n",
       {testing::para(u"One."), kSceneBreak, testing::para(u"Two.")}},
      {"AfterAHeading", u"# Title <!-- p:a1b2c3 -->\n\nTwo.\n", {testing::para(u"Two.")}},
      {"NeverClosedInsideALine", u"One <!-- and two.\n", {testing::para(u"One <!-- and two.")}},
      {"InAFence", u"```\n<!-- kept -->\n```\n", {testing::para(u"<!-- kept -->")}},
      {"InACodeSpan", u"Use `<!-- -->` in code.\n", {testing::para(u"Use <!-- --> in code.")}},
      {"InALongerCodeSpan",
       u"Use `` `<!--` `` to open, ``-->`` to close.\n",
       {testing::para(u"Use `<!--` to open, --> to close.")}},
      // A longer run of backticks does not close a code span: the comment
      // after it is still the span's text (whose emphasis closes at the
      // first of the run's backticks).
      {"InACodeSpanPastALongerRun", u"Type `a`` <!-- b --> c` d.\n", {testing::para(u"Type a<!-- b --> c d.")}},
      {"AfterABackslash",
       u"Tom said \\<!-- this is text --> to Ann.\n",
       {testing::para(u"Tom said <!-- this is text --> to Ann.")}},
      {"OverTwoLinesOfAParagraph",
       u"See the appendix<!-- ignore\nthis --> now.\n",
       {testing::para(u"See the appendix now.")}},
      {"NeverClosedInItsParagraph",
       u"One <!-- and\n\ntwo --> three.\n",
       {testing::para(u"One <!-- and"), testing::para(u"two --> three.")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ImportedDocument> docs = importMarkdown(c.source, u"file");
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].blocks, c.blocks);
  }
  EXPECT_EQ(importMarkdown(u"# Title <!-- p:a1b2c3 -->\n", u"file")[0].title, u"Title");
}

// A fenced code block inside a block quote closes at its fence inside the
// quote, or where the quote ends; a fence outside a quote keeps its lines'
// own ">".
TEST(ImportMarkdown, AFenceInsideABlockQuoteCloses) {
  const std::vector<ImportedDocument> docs = importMarkdown(
      u"> Quoted:\n>\n> ```\n> let x = 1;\n> ## not a heading\n> ```\n\n## Next\n\nSome *emphasis*.\n\n"
      u"> ~~~\n> code\nafter the quote\n\n```\n> kept\n```\n*last*\n",
      u"file");
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(
      docs[0],
      (ImportedDocument{
          u"file", {testing::para(u"Quoted:"), testing::para(u"let x = 1;"), testing::para(u"## not a heading")}, 1}));
  EXPECT_EQ(docs[1], (ImportedDocument{u"Next",
                                       {ParagraphBlock{{plain(u"Some "), italic(u"emphasis"), plain(u".")}},
                                        testing::para(u"code"), testing::para(u"after the quote"),
                                        testing::para(u"> kept"), ParagraphBlock{{italic(u"last")}}},
                                       2,
                                       true}));
}

// What a reader hands over, and what it says it left out.
struct NoticedSink final : ImportSink {
  void begin(std::u16string, int, bool) override {}
  void add(ExportBlock block) override { blocks.push_back(std::move(block)); }
  void leftOut(std::u16string notice) override { notices.push_back(std::move(notice)); }
  std::vector<ExportBlock> blocks;
  std::vector<std::u16string> notices;
};

// A comment on lines of its own that never closes takes the rest of the
// file, as Markdown reads it, and the author is told which lines; one that
// closes, or takes no text, is no news.
TEST(ImportMarkdown, ACommentNeverClosedTellsWhatItLeftOut) {
  struct Case {
    const char* name;
    std::u16string source;
    std::vector<ExportBlock> blocks;
    std::vector<std::u16string> notices;
  };
  const Case cases[] = {
      {"NeverClosed",
       u"Kept.\n\n<!-- a note\nLost one.\n\n  Lost two.\n\n",
       {testing::para(u"Kept.")},
       {u"A comment (\"<!--\") opened on line 3 never closes, so the 2 lines of text after it were not imported."}},
      {"NeverClosedBeforeOneLine",
       u"Kept.\n<!-- a note\n\nLost.\n",
       {testing::para(u"Kept.")},
       {u"A comment (\"<!--\") opened on line 2 never closes, so the line of text after it was not imported."}},
      {"Closed", u"Kept.\n<!-- a note\n-->\nAlso kept.\n", {testing::para(u"Kept."), testing::para(u"Also kept.")}, {}},
      {"OnTheLastLine", u"Kept.\n<!-- a note\n\n", {testing::para(u"Kept.")}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NoticedSink sink;
    importMarkdownTo(c.source, u"file", sink);
    EXPECT_EQ(sink.blocks, c.blocks);
    EXPECT_EQ(sink.notices, c.notices);
  }
}

// A backtick fence's opening line holds no backtick after its marker, so a
// line whose backticks close on it is a paragraph with code in it, where it
// opened a fence that took the rest of the line and every heading after
// it; a tilde fence's may hold backticks.
TEST(ImportMarkdown, BackticksThatCloseOnTheirLineOpenNoFence) {
  struct Case {
    const char* name;
    std::u16string source;
    std::vector<ImportedDocument> docs;
  };
  const Case cases[] = {
      {"CodeThenTheSentence",
       u"```inline``` and the rest of the sentence\n\n## Later\n\nText.\n",
       {{u"file", {testing::para(u"inline and the rest of the sentence")}, 1},
        {u"Later", {testing::para(u"Text.")}, 2, true}}},
      {"IndentedWithALongerRun",
       u"   ````a` b```` c\n# Later\n",
       {{u"file", {testing::para(u"a` b c")}, 1}, {u"Later", {}, 1, true}}},
      {"OverTwoLines",
       u"``` aa ```\nfoo\n# Later\n",
       {{u"file", {testing::para(u"aa foo")}, 1}, {u"Later", {}, 1, true}}},
      {"ARealFenceAfterIt",
       u"```inline``` first\n\n``` text\n# not a heading\n```\n# Later\n",
       {{u"file", {testing::para(u"inline first"), testing::para(u"# not a heading")}, 1}, {u"Later", {}, 1, true}}},
      {"TildesWithBackticksAfterThem",
       u"~~~ a`b`\n# not a heading\n~~~\n# Later\n",
       {{u"file", {testing::para(u"# not a heading")}, 1}, {u"Later", {}, 1, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(importMarkdown(c.source, u"file"), c.docs);
  }
}

// A fence closes only at a line of its marker's character, at least as many
// as opened it, with at most three spaces before and only spaces or tabs
// after. A line that starts with the marker and goes on is code: it once
// closed the fence, its words were lost and later fences paired wrongly.
TEST(ImportMarkdown, AFenceClosesOnlyAtALineOfItsMarkerAlone) {
  struct Case {
    const char* name;
    std::u16string source;
    std::vector<ExportBlock> blocks;
  };
  const Case cases[] = {
      {"WordsAfterTheMarker", u"```\n``` aaa\n```\n", {testing::para(u"``` aaa")}},
      {"WordsAfterTildes", u"~~~\n~~~ aaa\n~~~\nafter\n", {testing::para(u"~~~ aaa"), testing::para(u"after")}},
      {"ALaterFencePairsRightly",
       u"```\n```js\n## code\n```\n## Heading\n",
       {testing::para(u"```js"), testing::para(u"## code")}},
      {"ALongerMarkerAndSpacesAfter",
       u"```\ncode\n  `````  \t\nafter\n",
       {testing::para(u"code"), testing::para(u"after")}},
      {"AShorterMarker", u"````\n```\n````\n", {testing::para(u"```")}},
      {"TheOtherCharacter", u"```\n~~~\n```\n", {testing::para(u"~~~")}},
      {"IndentedFourSpaces", u"```\n    ```\n```\n", {testing::para(u"    ```")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NoticedSink sink;
    importMarkdownTo(c.source, u"file", sink);
    std::vector<ExportBlock> blocks;
    for (const ExportBlock& block : sink.blocks) {
      if (!std::holds_alternative<HeadingBlock>(block)) blocks.push_back(block);
    }
    EXPECT_EQ(blocks, c.blocks);
  }
}

TEST(ImportMarkdown, SetextFencesFrontMatterAndHardBreaks) {
  const std::u16string source =
      u"---\ntitle: X\n...\nIntro line\\\ncontinues\n\nTitle one\n===\n\nSection\n---\ntext\n- - -\nmore\n\n"
      u"~~~\n  *code*  \n\n~~~\n#### Four\n###### Six\n```\nopen to the end";
  const std::vector<ImportedDocument> docs = importMarkdown(source, u"file");
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0], (ImportedDocument{u"file", {testing::para(u"Intro line\ncontinues")}, 1}));
  EXPECT_EQ(docs[1], (ImportedDocument{u"Title one", {}, 1, true}));
  const std::vector<ExportBlock> expected{testing::para(u"text"),           kSceneBreak,
                                          testing::para(u"more"),           testing::para(u"  *code*"),
                                          HeadingBlock{2, u"Four"},         HeadingBlock{3, u"Six"},
                                          testing::para(u"open to the end")};
  EXPECT_EQ(docs[2].title, u"Section");
  EXPECT_EQ(docs[2].blocks, expected);
}

TEST(ImportMarkdown, FrontMatterWithoutCloseIsRead) {
  const std::vector<ImportedDocument> docs = importMarkdown(u"---\ntitle: X\n", u"file");
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].blocks, (std::vector<ExportBlock>{testing::para(u"title: X")}));
}

TEST(ImportMarkdown, ALineOfThousandsOfAsterisksIsASceneBreak) {
  const std::u16string stars(5'000, u'*');
  const std::vector<ImportedDocument> docs = importMarkdown(u"a\n\n" + stars + u"\n\nb *" + stars + u"* c", u"f");
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].blocks,
            (std::vector<ExportBlock>{testing::para(u"a"), kSceneBreak, testing::para(u"b *" + stars + u"* c")}));
}

TEST(ImportMarkdown, CrLfAndEmptyInput) {
  EXPECT_TRUE(importMarkdown(u"", u"f").empty());
  EXPECT_EQ(importMarkdown(u"# A\r\n\r\nb\rc", u"f"),
            (std::vector<ImportedDocument>{{u"A", {testing::para(u"b c")}, 1, true}}));
}

TEST(Markdown, ExportThenImportKeepsTitlesParagraphsAndEmphasis) {
  const ExportManuscript m = manuscript({
      {u"One",
       false,
       0,
       {testing::title(1, u"Chapter One"), ParagraphBlock{{plain(u"It was "), italic(u"late"), plain(u" * 2_a.")}},
        kSceneBreak, ParagraphBlock{{bold(u"Morning"), plain(u" came. - [x] #1")}}, testing::para(u"1. Not a list")}},
  });
  const std::vector<ImportedDocument> docs = importMarkdown(exportMarkdown(m), u"file");
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].title, u"Chapter One");
  const std::vector<ExportBlock> expected{ParagraphBlock{{plain(u"It was "), italic(u"late"), plain(u" * 2_a.")}},
                                          kSceneBreak, ParagraphBlock{{bold(u"Morning"), plain(u" came. - [x] #1")}},
                                          testing::para(u"1. Not a list")};
  EXPECT_EQ(docs[0].blocks, expected);
}

// Our Markdown reads back as written under the reading's rules for
// delimiter runs: emphasis over words and the punctuation after them,
// inside a word, beside the text's own asterisks and underscores.
TEST(Markdown, EmphasisAsProseHasItReadsBackAsWritten) {
  const ExportRun both{u"all", true, true};
  const std::vector<ExportRun> cases[] = {
      {italic(u"Late,"), plain(u" she said.")},
      {plain(u"It was "), bold(u"very"), plain(u" late.")},
      {plain(u"un"), italic(u"believ"), plain(u"able")},
      {plain(u"She "), italic(u"ran."), plain(u" "), bold(u"Then"), plain(u" stopped.")},
      {plain(u"2 * 3 = "), italic(u"six"), plain(u", snake_case and *stars*")},
      {plain(u"Say "), both, plain(u" and "), bold(u"some "), ExportRun{u"more", true, true}, plain(u".")},
      {italic(u"\u201cQuoted,\u201d"), plain(u" then "), bold(u"caf\u00e9"), plain(u"s.")},
      {plain(u"un"), italic(u"believ"), bold(u"able")},
      {italic(u"e"), bold(u"[")},
      {bold(u"_"), italic(u"e")},
      {italic(u"r"), both, bold(u"r"), plain(u"*")},
      {plain(u"a"), both, italic(u"b"), bold(u"c"), plain(u"d")},
  };
  for (const std::vector<ExportRun>& runs : cases) {
    const std::u16string written = exportMarkdown(manuscript({{u"D", false, 0, {ParagraphBlock{runs}}}}));
    const std::vector<ImportedDocument> docs = importMarkdown(written, u"f");
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].blocks, std::vector<ExportBlock>{ParagraphBlock{normalizeRuns(runs)}})
        << platform::toUtf8(written);
  }
}

// A heading's title from another file may hold a vertical tab, a form feed
// or a line separator; written as they are, they ended the heading's line
// for the reader, and the heading came back as a paragraph.
TEST(Markdown, AHeadingWithALineEndInItsTitleComesBackAsAHeading) {
  for (const std::u16string end : {u"\v", u"\f", u"\r", u"\u0085", u"\u2028", u"\u2029"}) {
    SCOPED_TRACE(static_cast<int>(end[0]));
    const ExportManuscript m =
        manuscript({{u"One", false, 0, {testing::title(2, u"Night" + end + u"Train"), para(u"Rain.")}}});
    EXPECT_EQ(importMarkdown(exportMarkdown(m), u"file"),
              (std::vector<ImportedDocument>{{u"Night Train", {para(u"Rain.")}, 2, true}}));
  }
}

// A title or heading that ends in "#" after a blank keeps it: written as
// it stands, the reader took the "#" for the heading's closing sequence.
TEST(Markdown, AHeadingEndingInHashesKeepsThem) {
  for (const std::u16string title : {u"Chapter #", u"Take two ##", u"#\t## #", u"Room # \t", u"Act\t#", u"##", u"C#"}) {
    SCOPED_TRACE(platform::toUtf8(title));
    const ExportManuscript m = manuscript({{title, false, 0, {testing::title(1, title), HeadingBlock{1, title}}}});
    const std::u16string kept = trim(title);
    EXPECT_EQ(importMarkdown(exportMarkdown(m), u"file"),
              (std::vector<ImportedDocument>{{kept, {HeadingBlock{1, kept}}, 1, true}}));
  }
}

// Headings inside a document are written below the levels that start
// documents ("#" and "##"), as the reader takes them: read, written and
// read again, each stays where it was.
TEST(Markdown, HeadingsInsideADocumentReadBackAtTheirLevels) {
  const std::vector<ImportedDocument> first =
      importMarkdown(u"# One\n\n### Sub\n\nText.\n\n#### Deeper\n\n##### Deepest\n\n###### Also deepest", u"f");
  ASSERT_EQ(first.size(), 1u);
  ExportManuscript m = manuscript({{first[0].title, false, 0, {testing::title(first[0].level, first[0].title)}}});
  m.documents[0].blocks.insert(m.documents[0].blocks.end(), first[0].blocks.begin(), first[0].blocks.end());
  const std::u16string written = exportMarkdown(m);
  EXPECT_NE(written.find(u"\n\n# One\n\n### Sub\n\nText.\n\n#### Deeper\n\n##### Deepest\n\n##### Also deepest\n"),
            std::u16string::npos)
      << platform::toUtf8(written);
  EXPECT_EQ(importMarkdown(written, u"f"), first);
}

// A heading of a text is written below the documents' levels whether it
// opens a scene or comes later in it, whatever its level, and reads back at
// its level in the chapter: one that opened a scene was written at its own
// level, and a second-level one read back as a text of its own.
TEST(Markdown, AHeadingThatOpensASceneReadsBackAtItsLevel) {
  const ExportManuscript m = manuscript({
      {u"Chapter", false, 0, {testing::title(1, u"Chapter")}},
      {u"Scene", false, 1, {HeadingBlock{3, u"Opening"}, testing::para(u"Text."), HeadingBlock{3, u"Later"}}},
      {u"Next", false, 1, {HeadingBlock{2, u"Section"}, HeadingBlock{3, u"Inside"}, HeadingBlock{1, u"Deep"}}},
  });
  const std::u16string written = exportMarkdown(m);
  EXPECT_NE(written.find(u"\n\n# Chapter\n\n##### Opening\n\nText.\n\n##### Later\n\n#### Section\n\n##### Inside\n\n"
                         u"### Deep\n"),
            std::u16string::npos)
      << platform::toUtf8(written);
  EXPECT_EQ(importMarkdown(written, u"f"),
            (std::vector<ImportedDocument>{
                {u"Chapter",
                 {HeadingBlock{3, u"Opening"}, testing::para(u"Text."), HeadingBlock{3, u"Later"},
                  HeadingBlock{2, u"Section"}, HeadingBlock{3, u"Inside"}, HeadingBlock{1, u"Deep"}},
                 1,
                 true}}));
}

// A code block holding only the scene-break sign once came back as a scene
// break, and the paragraph was lost on the way.
// A line break inside a paragraph is a hard line break: the lines read
// back as one paragraph with its line breaks, however each line starts or
// ends, and written again give the same file.
TEST(Markdown, LineBreaksInsideAParagraphReadBackAsWritten) {
  struct Case {
    std::vector<ExportRun> runs;
    std::u16string written;
    std::vector<ExportRun> read;
  };
  const Case cases[] = {
      {{plain(u"one\ntwo")}, u"one\\\ntwo", {plain(u"one\ntwo")}},
      {{plain(u"a\n- b\n# c\n===\n1. d\n> e")},
       u"a\\\n\\- b\\\n\\# c\\\n\\===\\\n1\\. d\\\n\\> e",
       {plain(u"a\n- b\n# c\n===\n1. d\n> e")}},
      {{plain(u"ends in \\\nnext \\")}, u"ends in \\\\\\\nnext \\\\", {plain(u"ends in \\\nnext \\")}},
      {{plain(u"a\n\nb")}, u"a\\\n\\\nb", {plain(u"a\n\nb")}},
      {{plain(u"a\n")}, u"a\\\n\\", {plain(u"a\n")}},
      {{plain(u"one "), bold(u"two\nthree"), plain(u" four")},
       u"one **two**\\\n**three** four",
       {plain(u"one "), bold(u"two"), plain(u"\n"), bold(u"three"), plain(u" four")}},
      {{plain(u"a\n* * *\nb")}, u"a\\\n\\* \\* \\*\\\nb", {plain(u"a\n* * *\nb")}},
  };
  for (const Case& c : cases) {
    const ExportManuscript m = manuscript({{u"D", false, 0, {ParagraphBlock{c.runs}}}});
    const std::u16string out = exportMarkdown(m);
    const std::u16string body = out.substr(out.find(u"---\n\n") + 5);
    EXPECT_EQ(body, c.written + u"\n");
    const std::vector<ImportedDocument> docs = importMarkdown(out, u"D");
    ASSERT_EQ(docs.size(), 1u) << platform::toUtf8(body);
    EXPECT_EQ(docs[0].blocks, std::vector<ExportBlock>{ParagraphBlock{c.read}}) << platform::toUtf8(body);
    EXPECT_EQ(exportMarkdown(manuscript({{u"D", false, 0, docs[0].blocks}})), out);
  }
}

TEST(Markdown, AParagraphOfTheSceneBreakSignStaysAParagraph) {
  const std::vector<ImportedDocument> first = importMarkdown(u"```\n\u2042", u"Fuzz");
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(first[0].blocks, (std::vector<ExportBlock>{testing::para(u"\u2042")}));
  ExportManuscript manuscript;
  manuscript.title = u"Fuzz";
  manuscript.documents.push_back(ExportDocument{first[0].title, false, 0, first[0].blocks});
  const std::u16string written = exportMarkdown(manuscript);
  const std::vector<ImportedDocument> again = importMarkdown(written, u"Fuzz");
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].blocks, first[0].blocks);
  manuscript.documents[0].blocks = again[0].blocks;
  EXPECT_EQ(exportMarkdown(manuscript), written);
}

}  // namespace
}  // namespace tavro::exporting
