/*
 * Checks how parsed RTF is cut into paragraphs, which of them are refused and why, and how
 * character formatting splits text into runs. Refusal tests reduce a paragraph to an optional code
 * through refusalCode, while formatting tests pull text and style pairs out of a paragraph through
 * runsOf. A refusal can come from the paragraph's own content or from the whole document, in which
 * case its paragraphs carry it too. The last test builds an atom by hand and checks its printed
 * forms without parsing.
 */
#include "tavro_rtf/document.hpp"

#include "office_support.hpp"
#include "rtf_test_support.hpp"

#include <gtest/gtest.h>

namespace tavro::rtf {
namespace {

// Drops the message and keeps the code, so a whole document's verdicts can be compared as one
// list; nullopt means the paragraph is not refused.
std::optional<RefusalCode> refusalCode(const RtfParagraph& paragraph) {
  if (!paragraph.refusal()) return std::nullopt;
  return paragraph.refusal()->code;
}

// Offsets are bytes of the source. "{\rtf1 " fills 0 to 6, so A is at 7 and \par at 8; the space
// that ends the control word belongs to the break, which puts the next start at 13. The last
// paragraph has no break and ends before the closing brace, where the outer group is still open,
// hence depth 1.
TEST(DocumentParagraphs, RecordsOfTwoParagraphs) {
  const auto document = RtfDocument::parse("{\\rtf1 A\\par B}");
  ASSERT_EQ(document->paragraphs().size(), 2u);
  const ParagraphRecord& first = document->paragraphs()[0].record();
  const ParagraphRecord& second = document->paragraphs()[1].record();
  EXPECT_EQ(first.startByte, 7);
  EXPECT_EQ(first.breakStart, 8);
  EXPECT_EQ(first.endByte, 13);  // end of "\par "
  EXPECT_EQ(second.startByte, 13);
  EXPECT_EQ(second.endByte, 14);  // the closing brace
  EXPECT_FALSE(second.breakStart.has_value());
  EXPECT_EQ(second.endDepth, 1);
  EXPECT_FALSE(document->paragraphs()[0].refusal().has_value());
  EXPECT_FALSE(document->paragraphs()[1].refusal().has_value());
  EXPECT_EQ(document->paragraphs()[1].index(), 1);
  EXPECT_EQ(&document->paragraphs()[1].document(), document.get());
}

struct RefusalCase {
  const char* name;
  std::string rtf;
  std::vector<std::optional<RefusalCode>> expected;  // one per paragraph
};

class ParagraphRefusals : public ::testing::TestWithParam<RefusalCase> {};

// Comparing whole vectors also fails when the text is cut into the wrong number of paragraphs.
TEST_P(ParagraphRefusals, EachParagraphJudged) {
  const auto document = RtfDocument::parse(GetParam().rtf);
  std::vector<std::optional<RefusalCode>> actual;
  for (const RtfParagraph& paragraph : document->paragraphs()) actual.push_back(refusalCode(paragraph));
  EXPECT_EQ(actual, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParagraphRefusals,
    ::testing::Values(
        RefusalCase{"Plain", "{\\rtf1 a\\par b}", {std::nullopt, std::nullopt}},
        // A link's text that runs over a break is held by the paragraphs on
        // both sides of it; formatting over a break, in whatever groups,
        // carries over whole, as a paragraph in a group of its own does.
        RefusalCase{"GroupEndingAtItsBreak", "{\\rtf1 {\\b A\\par} B}", {std::nullopt, std::nullopt}},
        RefusalCase{"ParagraphsInGroupsOfTheirOwn",
                    "{\\rtf1\\ansi {\\pard Hello\\par}{\\pard World\\par}}",
                    {std::nullopt, std::nullopt, std::nullopt}},
        RefusalCase{"FormattingGroupOverABreak", "{\\rtf1 {\\b A\\par B}}", {std::nullopt, std::nullopt}},
        RefusalCase{"OuterGroupOverAnEmptyParagraph",
                    "{\\rtf1 {\\b A {\\i x\\par}\\par B}\\par {\\b C\\par{\\i\\par}} D}",
                    {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        RefusalCase{"LinkResultOverABreak",
                    "{\\rtf1 A {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link\\par more}} B}",
                    {RefusalCode::crossesGroups, RefusalCode::crossesGroups}},
        RefusalCase{"LinkResultEndingAtItsBreak",
                    "{\\rtf1 A {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link\\par}} B}",
                    {RefusalCode::crossesGroups, std::nullopt}},
        RefusalCase{"LinkInAFormattingGroupOverABreak",
                    "{\\rtf1 {\\i A\\par {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}\\par B}}",
                    {std::nullopt, std::nullopt, std::nullopt}},
        RefusalCase{"GroupOpenedAndClosedInside", "{\\rtf1 {\\b A}\\par B}", {std::nullopt, std::nullopt}},
        RefusalCase{"CellEndsTableParagraph", "{\\rtf1 a\\cell b}", {RefusalCode::table, std::nullopt}},
        RefusalCase{"IntblMarksTable", "{\\rtf1\\pard\\intbl a\\par\\pard b}", {RefusalCode::table, std::nullopt}},
        RefusalCase{"ReservedCharacters",
                    "{\\rtf1 a\\par \\u10214?b\\par c}",
                    {std::nullopt, RefusalCode::placeholderCharacters, std::nullopt}},
        RefusalCase{"BinaryInBody", "{\\rtf1 a\\bin2 xy\\par b}", {RefusalCode::binaryInBody, std::nullopt}},
        RefusalCase{"DocumentRefusalReachesAll",
                    "{\\rtf1 a\\par b}}",
                    {RefusalCode::documentRefused, RefusalCode::documentRefused}}),
    [](const auto& info) { return info.param.name; });

// A file as Word writes pictures and formatting over several paragraphs,
// with a linked comment and a table of contents over breaks: only the
// comment's paragraphs are marked. The picture's paragraph and the one
// after it, and each paragraph of the bold group, were marked too.
TEST(DocumentRefusal, OnlyALinkOrCommentRunsOverABreak) {
  const auto document = RtfDocument::parse(
      test::readFile(std::string(TAVRO_RTF_FIXTURES) + "/picture-formatting-and-comment-over-breaks.rtf"));
  // Pairing the text with the code shows in a failure which paragraph got the wrong verdict. A
  // newline inside an entry is part of that paragraph's text and does not split it.
  std::vector<std::pair<std::u16string, std::optional<RefusalCode>>> paragraphs;
  for (const RtfParagraph& paragraph : document->paragraphs()) {
    paragraphs.emplace_back(paragraph.plainText(), refusalCode(paragraph));
  }
  const auto marked = RefusalCode::crossesGroups;
  EXPECT_EQ(paragraphs, (std::vector<std::pair<std::u16string, std::optional<RefusalCode>>>{
                            {u"Before the picture.", std::nullopt},
                            {u"", std::nullopt},
                            {u"After the picture.", std::nullopt},
                            {u"Bold over", std::nullopt},
                            {u"two paragraphs", std::nullopt},
                            {u"and a third.", std::nullopt},
                            {u"A noted\nhere", marked},
                            {u" end.", marked},
                            {u"A Contents\nEntries", std::nullopt},
                            {u" after.", std::nullopt},
                            {u"Last.", std::nullopt},
                        }));
}

// Empty input still gives a document with one empty paragraph, so callers can read the refusal
// from either. The paragraph's message puts a read-only prefix before the document's reason.
TEST(DocumentRefusal, MessageOfNotRtf) {
  const auto document = RtfDocument::parse("");
  ASSERT_EQ(document->paragraphs().size(), 1u);
  EXPECT_EQ(document->paragraphs()[0].text(), u"");
  EXPECT_EQ(document->paragraphs()[0].refusal()->message, "The document is read-only: The file is not RTF.");
  EXPECT_EQ(document->refusal()->code, RefusalCode::notRtf);
}

// Inlines that are not text runs are skipped, so two neighbours in the result need not be adjacent
// in the paragraph.
std::vector<std::pair<std::u16string, RtfCharStyle>> runsOf(const RtfParagraph& paragraph) {
  std::vector<std::pair<std::u16string, RtfCharStyle>> out;
  for (const RtfInline& item : paragraph.inlines()) {
    if (const auto* run = std::get_if<RtfTextRun>(&item)) out.emplace_back(run->text, run->style);
  }
  return out;
}

// Takes pointers to the bool members of RtfCharStyle and sets those on a default style; an empty
// list gives the default style itself.
RtfCharStyle style(std::initializer_list<bool RtfCharStyle::*> flags) {
  RtfCharStyle s;
  for (const auto flag : flags) s.*flag = true;
  return s;
}

// The first space after \b0 ends the control word and the second is text, so the run is " plain"
// with its space. Italic ends with its group, the other properties through their own off words.
TEST(DocumentRuns, FormattingSplitsRuns) {
  const auto document = RtfDocument::parse(
      "{\\rtf1 \\b bold\\b0  plain{\\i it}\\ul u\\ulnone n\\strike s\\strike0\\super 2\\nosupersub\\sub 3}");
  const auto runs = runsOf(document->paragraphs()[0]);
  using S = RtfCharStyle;
  const std::vector<std::pair<std::u16string, RtfCharStyle>> expected = {
      {u"bold", style({&S::bold})},
      {u" plain", style({})},
      {u"it", style({&S::italic})},
      {u"u", style({&S::underline})},
      {u"n", style({})},
      {u"s", style({&S::strike})},
      {u"2", style({&S::superscript})},
      {u"3", style({&S::subscript})},
  };
  // Must stop the test on a mismatch, as the loop below indexes both vectors with the same i.
  ASSERT_EQ(runs.size(), expected.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].first, expected[i].first) << i;
    EXPECT_EQ(runs[i].second, expected[i].second) << i << " " << runs[i].second.toString();
  }
}

// Closing and reopening a group does not split a run by itself: x and y merge, while z stays apart
// although it is bold as well.
TEST(DocumentRuns, EqualPropertiesInSeparateGroupsShareOneStyle) {
  const auto document = RtfDocument::parse("{\\rtf1 {\\b x}{\\b y}{\\b1 z}}");
  const auto runs = runsOf(document->paragraphs()[0]);
  ASSERT_EQ(runs.size(), 2u);  // \b1 is a different control-word text
  EXPECT_EQ(runs[0].first, u"xy");
  EXPECT_TRUE(runs[1].second.bold);
}

// \plain takes y back to the default style. \f without a number leaves the font unset, yet z still
// starts a run of its own. The printed form omits the colour, so two different styles can print
// the same.
TEST(DocumentRuns, FontSizeAndColourNumbers) {
  const auto document = RtfDocument::parse("{\\rtf1\\f2\\fs-24\\cf3 x\\plain y\\f z}");
  const auto runs = runsOf(document->paragraphs()[0]);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].second.font, 2);
  EXPECT_EQ(runs[0].second.size, -24);
  EXPECT_EQ(runs[0].second.colour, 3);
  EXPECT_EQ(runs[1].second, RtfCharStyle{});
  EXPECT_FALSE(runs[2].second.font.has_value());
  EXPECT_EQ(runs[0].second.toString(), "RtfCharStyle(f2 fs-24)");
}

// The parameter is too large for a 64-bit integer, yet bold must stay on. \i000 counts as zero and
// leaves italic off, but still starts a second run, although the flags checked here are the same
// in both.
TEST(DocumentRuns, HugeFlagParameterStillCountsAsOn) {
  const auto document = RtfDocument::parse("{\\rtf1\\b99999999999999999999999 x\\i000 y}");
  const auto runs = runsOf(document->paragraphs()[0]);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_TRUE(runs[0].second.bold);
  EXPECT_TRUE(runs[1].second.bold);
  EXPECT_FALSE(runs[1].second.italic);
}

// The placeholder needs just the kind and number and uses the short tag cmt, while toString spells
// out the kind and adds the half-open byte range.
TEST(DocumentAtoms, PlaceholderAndReadableForms) {
  RtfAtom atom;
  atom.number = 3;
  atom.kind = AtomKind::comment;
  atom.start = 5;
  atom.end = 9;
  EXPECT_EQ(atom.placeholder(), u"\u27e6cmt:3\u27e7");
  EXPECT_EQ(atom.toString(), "RtfAtom(\u27e6cmt:3\u27e7, comment, [5,9))");
  EXPECT_EQ((RtfRefusal{RefusalCode::table, "m"}.toString()), "RtfRefusal(table: m)");
}

}  // namespace
}  // namespace tavro::rtf
