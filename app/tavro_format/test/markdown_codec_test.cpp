/*
 * Exercises the Markdown codec from three sides: exact lines written by encode, hand-written and
 * damaged input read by decode, and documents that go through both. A second reader,
 * readPlainLines, takes a narrower form of file and either refuses it or must agree with decode,
 * which serves as the reference. Paragraph ids run through it all: encode writes them as trailing
 * comments, decode reads them back or draws new ones, and several tests compare ids as well as
 * words. Tables of cases feed shared loops, and generated documents widen the coverage.
 */
#include "tavro_format/markdown_codec.hpp"
#include "document_generator.hpp"
#include "test_support.hpp"

#include <tavro_text/utf.hpp>

#include <gtest/gtest.h>

namespace tavro::format {
namespace {

using namespace testing;
using K = ParagraphKind;

// Wraps the paragraph in a document of its own, so the result is a single line that still carries
// its id comment and final newline.
std::string encodeOne(const Paragraph& paragraph) { return markdown::encode(DocumentText({paragraph})); }

TEST(MarkdownEncode, WritesOneLinePerParagraphWithItsIdComment) {
  // A document without paragraphs gives no bytes at all, not even the final newline.
  EXPECT_EQ(markdown::encode(DocumentText()), "");
  // A blank line separates the two paragraphs, and one newline ends the file. The scene break has
  // no runs, so its line holds only the U+2042 mark and the id.
  EXPECT_EQ(markdown::encode(DocumentText(
                {para("a1b2c3", {plain(u"Hello "), italic(u"world")}), para("d4e5f6", Runs{}, K::sceneBreak)})),
            "Hello *world* <!-- p:a1b2c3 -->\n\n\u2042 <!-- p:d4e5f6 -->\n");
}

TEST(MarkdownEncode, WritesEmphasisAndEscapes) {
  struct Case {
    Paragraph paragraph;
    // The expected text without the id comment, which the loop below appends. The fixed id "aaaa"
    // in the cases must match the one in that suffix.
    std::string line;
  };
  const Case cases[] = {
      {para("aaaa", {format::Run{u"x", true, true}}), "***x***"},
      {para("aaaa", {bold(u"a"), italic(u"b")}), "**a***b*"},
      {para("aaaa", {plain(u"a"), bold(u" bold ")}), "a **bold** "},
      {para("aaaa", {bold(u" lead")}), "\\ **lead**"},
      {para("aaaa", Runs{}), ""},
      {para("aaaa", u"\u2042"), "\\\u2042"},
      {para("aaaa", u"a*b_c#d<e[f]g`h\\i"), "a\\*b\\_c\\#d\\<e\\[f\\]g\\`h\\\\i"},
      {para("aaaa", u"one\u2028two"), "one<br>two"},
      {para("aaaa", u"Title", K::heading2), "## Title"},
      // A plain line is written as it is only where nothing of it reads as a mark.
      {para("aaaa", u"It was late. "), "It was late. "},
      {para("aaaa", u"Caf\u00e9 \u2014 na\u00efve \U0001F600"), "Caf\u00e9 \u2014 na\u00efve \U0001F600"},
      {para("aaaa", u"\u00e9*"), "\u00e9\\*"},
      {para("aaaa", u"\u00e9\u2028"), "\u00e9<br>"},
      {para("aaaa", u"1984. It was"), "1984\\. It was"},
      {para("aaaa", u"1984 was"), "1984 was"},
      {para("aaaa", u"- item"), "\\- item"},
      {para("aaaa", u"+"), "\\+"},
      {para("aaaa", u"> quote"), "\\> quote"},
      {para("aaaa", u" lead"), "\\ lead"},
      {para("aaaa", u"-x-"), "-x-"},
      {para("aaaa", u"x", K::sceneHeading), "x"},
      {para("aaaa", u"Title", K::heading1), "# Title"},
  };
  // The suffix brings its own space, so text that ends in a space has two before the comment, and
  // an empty paragraph is written as " <!-- p:aaaa -->".
  for (const Case& c : cases) EXPECT_EQ(encodeOne(c.paragraph), c.line + " <!-- p:aaaa -->\n");
}

TEST(MarkdownDecode, ReadsHandWrittenFiles) {
  // Mixes "\r\n" with "\n" and puts a line of spaces between two blocks, which must count as
  // blank. That leaves ten blocks.
  DocumentText document = markdown::decode(
      "# Title\r\n\r\nA paragraph\nover two lines\n\n  \n\n#Title\n\n#### Deep\n\nsnake_case and _italic_\n\n"
      "x <!-- p:ABCD -->\n\n***\n\n* * *\n\n---\n\n#\n");
  const auto& p = document.paragraphs();
  // Stops the test here on a wrong count, since the lines below index up to the tenth paragraph.
  ASSERT_EQ(p.size(), 10u);
  EXPECT_EQ(p[0].kind(), K::heading1);
  EXPECT_EQ(p[0].plainText(), u"Title");
  // The line break inside a block becomes one space.
  EXPECT_EQ(p[1].plainText(), u"A paragraph over two lines");
  // Without a space after "#" the line is no heading, and neither are four marks in the next
  // block. Both keep their marks as text.
  EXPECT_EQ(p[2].plainText(), u"#Title");
  EXPECT_EQ(p[3].plainText(), u"#### Deep");
  // The underscore inside a word stays text, while the pair around a word makes it italic.
  EXPECT_EQ(p[4].runs(), (Runs{plain(u"snake_case and "), italic(u"italic")}));
  EXPECT_EQ(p[5].plainText(), u"x <!-- p:ABCD -->");  // an id of the wrong form is text
  // The last four blocks, "***", "* * *", "---" and a bare "#", are read as scene breaks without
  // runs.
  for (std::size_t i = 6; i < 10; ++i) {
    EXPECT_EQ(p[i].kind(), K::sceneBreak);
    EXPECT_TRUE(p[i].runs().empty());
  }
  // No block here holds a usable id, so these are the ids decode draws, six characters long. Ids
  // read from a file may have other lengths, such as "ffff" in the next test.
  for (const Paragraph& paragraph : p) EXPECT_EQ(paragraph.id().size(), 6u);
  EXPECT_EQ(document.ids().size(), p.size());
}

TEST(MarkdownDecode, KeepsTheFirstOfTwoEqualIds) {
  DocumentText document = markdown::decode("a <!-- p:abcd12 -->\n\nb <!-- p:abcd12 -->\n\n <!-- p:ffff -->\n");
  const auto& p = document.paragraphs();
  EXPECT_EQ(p[0].id(), "abcd12");
  // The later paragraph gives way and gets another id. Only the difference is checked, not the
  // value.
  EXPECT_NE(p[1].id(), "abcd12");
  EXPECT_EQ(p[2].id(), "ffff");
  // An id comment with nothing but a space before it still makes a paragraph, an empty one.
  EXPECT_TRUE(p[2].runs().empty());
  EXPECT_TRUE(markdown::decode("\n \n\n").empty());
}

// A paragraph read without a usable id gets the same id at every read, so
// that a search's paragraph is still found when its change set is applied.
TEST(MarkdownDecode, GivesAParagraphWithoutAnIdTheSameIdAtEveryRead) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> written;  // the ids the file holds, "" where it holds none
  };
  // Expects as many ids as paragraphs even where the words repeat: the third case has "Again."
  // four times, differing at most in emphasis or kind.
  const Case cases[] = {
      {"PlainMarkdown", "Tom was here.\n\nTom left.\n", {"", ""}},
      {"OneAppendedToIds", "One. <!-- p:aaaa01 -->\n\nTwo. <!-- p:aaaa02 -->\n\nAppended.\n", {"aaaa01", "aaaa02", ""}},
      {"TwoEqualParagraphs", "Again.\n\nAgain.\n\n*Again.*\n\n# Again.\n", {"", "", "", ""}},
      {"RepeatedId", "a <!-- p:abcd12 -->\n\nb <!-- p:abcd12 -->\n", {"abcd12", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DocumentText first = markdown::decode(c.file);
    const DocumentText second = markdown::decode(c.file);
    EXPECT_EQ(first, second);
    // The number of entries in written is also the expected number of paragraphs, and the loop
    // below relies on it when it indexes them.
    ASSERT_EQ(first.paragraphs().size(), c.written.size());
    EXPECT_EQ(first.ids().size(), c.written.size());
    for (std::size_t i = 0; i < c.written.size(); ++i) {
      // Where the file holds no usable id, the value drawn is not pinned down. The comparison of
      // the two reads covers it.
      if (!c.written[i].empty()) {
        EXPECT_EQ(first.paragraphs()[i].id(), c.written[i]);
      }
    }
  }
  // The id follows the paragraph's words, not its place: a paragraph put
  // before it leaves it as it was.
  const DocumentText alone = markdown::decode("Tom left.\n");
  const DocumentText after = markdown::decode("Tom came.\n\nTom left.\n");
  EXPECT_EQ(after.paragraphs()[1].id(), alone.paragraphs()[0].id());
  // Both paragraphs stand first in their files but differ in words, so an id drawn from the place
  // alone would fail here.
  EXPECT_NE(after.paragraphs()[0].id(), alone.paragraphs()[0].id());
}

// What readPlainLines gives must be what decode gives, whenever it accepts a file.
void expectPlainLinesAsDecoded(std::string_view file) {
  std::vector<markdown::PlainLine> lines;
  // A fatal assertion leaves only this helper, so a caller's loop goes on to its next file. The
  // file is printed because the loops set no trace of their own.
  ASSERT_TRUE(markdown::readPlainLines(file, lines)) << file;
  const DocumentText decoded = markdown::decode(file);
  ASSERT_EQ(lines.size(), decoded.paragraphs().size()) << file;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A PlainLine gives the text as a start and length in bytes of the UTF-8 file, so the range is
    // cut first and converted afterwards. The rebuilt paragraph has one unmarked run and the
    // default kind. A file with emphasis or a heading could not compare equal, which is why
    // readPlainLines has to refuse those.
    const Paragraph read(std::string(lines[i].id()),
                         {Run{text::utf8ToUtf16(file.substr(lines[i].start, lines[i].length))}});
    EXPECT_EQ(read, decoded.paragraphs()[i]) << file;
  }
}

TEST(MarkdownPlainLines, ReadWhatDecodeReadsOrRefuse) {
  // An empty file is accepted and gives no lines, and the last newline may be missing. With two
  // spaces before the id comment, the first belongs to the text.
  const std::string accepted[] = {
      "",
      "One. <!-- p:aaaa -->\n",
      "One. <!-- p:aaaa -->",
      "One. <!-- p:aaaa -->\n\nTwo, then. <!-- p:bbbbbbbbbbbb -->\n",
      "Caf\u00e9 \u65e5\u672c \U0001F600 \u2019quoted\u201d <!-- p:a1b2 -->\n\n\u00c9t\u00e9 <!-- p:a1b3 -->\n",
      "Two spaces before  <!-- p:aaaa -->\n",
      "x <!-- p:zz99 -->\n\n1984. A year. <!-- p:zz98 -->\n",
      "a\u00a0b\u2028c > d <!-- p:abcd -->\n",
      "\u201cSpoken,\u201d she said. <!-- p:abcd -->\n\n\u00c9t\u00e9 <!-- p:bcde -->\n",
      // lines past the bytes looked at together, characters that are not ASCII throughout
      "Caf\u00e9 au lait, \u65e5\u672c\u8a9e, and then words past thirty-two bytes \U0001F600 \u2019q\u201d "
      "<!-- p:a1b2 -->\n\nA second line that is long enough as well, with > and ! in it <!-- p:a1b3 -->\n",
      // ids in rising order, in falling order, differing only past their eighth character
      "a <!-- p:000009 -->\n\nb <!-- p:000010 -->\n\nc <!-- p:000011 -->\n",
      "a <!-- p:zzzz -->\n\nb <!-- p:yyyy -->\n\nc <!-- p:aaaa -->\n",
      "a <!-- p:aaaaaaaaaaab -->\n\nb <!-- p:aaaaaaaaaaaa -->\n\nc <!-- p:aaaaaaaab -->\n",
      // lines without ids, as other editors write them, alone or among lines with ids
      "One.\n",
      "One.",
      "Tom went home.\n\nTom went home.\n\nTom went home.\n",
      "One. <!-- p:aaaa01 -->\n\nAppended.\n\nTwo. <!-- p:aaaa02 -->\n",
      "Caf\u00e9 \u65e5\u672c \U0001F600 \u2019quoted\u201d\n\n\u00c9t\u00e9\n",
      "A long line of plain words that goes on past the bytes looked at together, caf\u00e9\n\nAnd one more.\n",
      "Step:abc123 names an id that no paragraph carries.\n\nTom left.\n",
  };
  for (const std::string& file : accepted) expectPlainLinesAsDecoded(file);
  // A line without an id ahead of lines that carry the ids it would draw.
  const std::string repeated = "Tom went home.\n\nTom went home.\n\n";
  // Decoding the repeated lines alone shows which ids they draw. The file below gives those same
  // ids to later paragraphs, so both readers must settle the clash alike.
  const DocumentText alone = markdown::decode(repeated);
  expectPlainLinesAsDecoded(repeated + "Tom stayed. <!-- p:" + alone.paragraphs()[0].id() +
                            " -->\n\nTom left. <!-- p:" + alone.paragraphs()[1].id() + " -->\n");
  // Every length of line, so that its end falls at each place of the bytes looked at together.
  for (std::size_t length = 1; length <= 70; ++length) {
    // The second line adds a two-byte character after its run of letters, so that character moves
    // through the positions too. At length 31 its bytes are the 32nd and 33rd of the line, on
    // either side of a thirty-two byte boundary counted from the line's start.
    expectPlainLinesAsDecoded(std::string(length, 'x') + " <!-- p:aaaa -->\n\n" + std::string(length, 'y') +
                              "\u00e9 <!-- p:bbbb -->\n");
  }
  // Refusal does not mean the file is bad, as decode reads many of these. It means the text is not
  // one unbroken range of the file in the expected layout. For "a\*b" the text is "a*b", which no
  // single range of the bytes holds.
  const std::string refused[] = {
      "One. <!-- p:aaaa -->\r\n",  // a "\r"
      "One.\r <!-- p:aaaa -->\n",
      "Two\nlines <!-- p:aaaa -->\n",                      // lines of one block
      "One. <!-- p:aaaa -->\n\n\nTwo. <!-- p:bbbb -->\n",  // blocks further apart
      "One. <!-- p:aaaa -->\nTwo. <!-- p:bbbb -->\n",
      "One. <!-- p:aaaa -->\n\n",
      "*One.* <!-- p:aaaa -->\n",  // marks and escapes
      "a_b <!-- p:aaaa -->\n",
      "a\\*b <!-- p:aaaa -->\n",
      "one<br>two <!-- p:aaaa -->\n",
      "# Heading <!-- p:aaaa -->\n",  // headings, breaks, lists
      "--- <!-- p:aaaa -->\n",
      "\u2042 <!-- p:aaaa -->\n",
      " lead <!-- p:aaaa -->\n",
      "\u00a0lead <!-- p:aaaa -->\n",
      "\u3000lead <!-- p:aaaa -->\n",
      "\u2028lead <!-- p:aaaa -->\n",
      "\xef\xbb\xbfOne. <!-- p:aaaa -->\n",
      "One. <!-- p:aaaa -->\n\nTwo. <!-- p:aaaa -->\n",  // ids repeated, missing or unusable
      "One. <!-- p:aaa -->\n",
      "One. <!-- p:AAAA -->\n",
      "One.<!-- p:aaaa -->\n",
      "<!-- p:aaaa -->\n",
      "One. <!-- p:aaaa --> \n",
      "a \xff b <!-- p:aaaa -->\n",  // not UTF-8
      "a \xc3 <!-- p:aaaa -->\n",
      "a \xed\xa0\x80 <!-- p:aaaa -->\n",
      // the same far into long lines
      "A long line of plain words that goes on, then a *mark* past the first bytes <!-- p:aaaa -->\n",
      "A long line of plain words that goes on, then a snake_case word <!-- p:aaaa -->\n",
      "A long line of plain words that goes on, then an escaped \\# <!-- p:aaaa -->\n",
      "A long line of plain words that goes on\r\nover two lines <!-- p:aaaa -->\n",
      "A long line of plain words that goes on, then 1 < 2 <!-- p:aaaa -->\n",
      "Fine. <!-- p:aaaa -->\n\nA long line of plain words that goes on \xff and on <!-- p:bbbb -->\n",
      "A long line of words, \u00e9t\u00e9 and then a cut \xe2\x80 character <!-- p:aaaa -->\n",
      "A long line of plain words, then one written too long \xc0\xaf <!-- p:aaaa -->\n",
      "A long line of plain words that ends in a cut character \xf0\x9f\x98 <!-- p:aaaa -->\n",
      "a <!-- p:aaaa -->\n\nb <!-- p:bbbb -->\n\nc <!-- p:aaaa -->\n",  // a repeat out of order
      "One. \n",  // lines without ids that reading trims, or that hold more than text
      "One.\u00a0\n",
      "One.\u2028\n",
      "One.\t",
      "1 < 2\n",
      "a <!-- comment -->\n",
      "One.\n\n\nTwo.\n",
      "One.\nTwo.\n",
      "a <!-- p:aaaaaaaaaaab -->\n\nb <!-- p:aaaaaaaaaaaa -->\n\nc <!-- p:aaaaaaaaaaab -->\n",
  };
  std::vector<markdown::PlainLine> lines;
  // Only the refusal is checked. What lines holds after one is left open, and the same vector goes
  // into the next call.
  for (const std::string& file : refused) EXPECT_FALSE(markdown::readPlainLines(file, lines)) << file;
}

TEST(MarkdownPlainLines, GeneratedDocumentsReadAsDecodeReadsThem) {
  DocumentGenerator generator(20241230);
  std::vector<markdown::PlainLine> lines;
  int read = 0;
  for (int i = 0; i < 2000; ++i) {
    // The two conditions on i cross: i % 2 sets the generator's flag and i % 4 the removal of ids,
    // so each flag value occurs both with ids and without.
    std::string encoded = markdown::encode(generator.document({K::body, K::heading1, K::sceneBreak}, i % 2 == 0));
    // Every other one as another editor writes it, without ids.
    if (i % 4 >= 2) {
      // The search goes on from the same place, because erasing moves the rest of the file there.
      // Text cannot match by accident, since encode writes "<" in text with a backslash before it.
      for (std::size_t at = encoded.find(" <!-- p:"); at != std::string::npos; at = encoded.find(" <!-- p:", at)) {
        // The 4 takes in " -->" itself. In "Hello <!-- p:a1b2 -->" at is 5 and the end is found at
        // 17, so 17 + 4 - 5 = 16 characters go and "Hello" stays.
        encoded.erase(at, encoded.find(" -->", at) + 4 - at);
      }
    }
    // A refusal is no failure here, as the generator also makes headings and scene breaks. The
    // count after the loop keeps the test from passing with nearly everything refused.
    if (!markdown::readPlainLines(encoded, lines)) continue;
    ++read;
    expectPlainLinesAsDecoded(encoded);
  }
  EXPECT_GT(read, 100) << "too few generated documents are plain prose to show anything";
}

TEST(MarkdownRoundTrip, EveryGeneratedDocumentReadsBackTheSame) {
  DocumentGenerator generator(20240501);
  for (int i = 0; i < 4000; ++i) {
    DocumentText document = generator.document({K::body, K::heading1, K::heading2, K::heading3, K::sceneBreak}, true);
    std::vector<Paragraph> expected;
    // The expectation is worked out paragraph by paragraph rather than taken from the generated
    // document, so a change that expectedAfterMarkedRoundTrip allows for does not count as a loss.
    for (const Paragraph& p : document.paragraphs()) expected.push_back(expectedAfterMarkedRoundTrip(p, false));
    std::string encoded = markdown::encode(document);
    DocumentText decoded = markdown::decode(encoded);
    ASSERT_EQ(decoded, DocumentText(expected)) << encoded << "\nread back:\n"
                                               << describe(decoded) << "expected:\n"
                                               << describe(DocumentText(expected));
  }
}

TEST(MarkdownRoundTrip, LinesThatWouldReadAsSomethingElse) {
  // Written without escapes, these would read as breaks, headings, lists or trimmed text. The last
  // one imitates an id comment with the very id its paragraph carries, so decode must take only
  // the real comment at the end of the line.
  const std::u16string texts[] = {u"---",    u"--- ",   u"- - -",    u"#",     u"# not a heading",  u"> quote",
                                  u"  lead", u"\u2042", u"\u2042 ",  u"* * *", u"1984. It was",     u"- item",
                                  u"+",      u"\t",     u"a\u2028b", u"\\",    u"x <!-- p:abcd -->"};
  for (const std::u16string& text : texts) {
    for (K kind : {K::body, K::heading1, K::heading2}) {
      DocumentText document({para("abcd", text, kind)});
      EXPECT_EQ(markdown::decode(markdown::encode(document)), document) << markdown::encode(document);
    }
  }
  // A bare "#" reads as a scene break, so an empty heading must be written in a form that keeps
  // its level. The heading of a single space must not shrink to an empty one.
  for (K kind : {K::heading1, K::heading2, K::heading3}) {
    DocumentText empty({para("abcd", Runs{}, kind), para("bcde", Runs{plain(u" ")}, kind)});
    EXPECT_EQ(markdown::decode(markdown::encode(empty)), empty) << markdown::encode(empty);
  }
}

TEST(MarkdownRoundTrip, ScriptKindsReadBackAsBody) {
  // A scene heading is written without a mark of its own, so its kind is lost on reading while its
  // id and words remain.
  DocumentText document({para("abcd", u"INT. HOUSE", K::sceneHeading)});
  EXPECT_EQ(markdown::decode(markdown::encode(document)), DocumentText({para("abcd", u"INT. HOUSE")}));
}

}  // namespace
}  // namespace tavro::format
