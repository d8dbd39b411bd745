/*
 * Parses short RTF bodies and checks how Scrivener markers, pictures and links turn into numbered
 * atoms. Table cases go through rtfOf and RtfDocument::parse, then compare the paragraph texts,
 * with placeholders in them, and the atom kinds in document order. The remaining tests look inside
 * single atoms: note parts, raw text, byte range and link target. Each test parses its own
 * document, so no state is shared between them.
 */
#include "tavro_rtf/document.hpp"

#include "rtf_test_support.hpp"

#include <gtest/gtest.h>

namespace tavro::rtf {
namespace {

using test::paragraphTexts;

// Scrivener writes its markers as ordinary characters, so in RTF the braces
// and backslashes arrive escaped.
std::string rtfOf(std::string_view body) { return "{\\rtf1 " + std::string(body) + "}"; }

// Keeps document order and duplicates, so one comparison checks the number, order and kinds of the
// atoms.
std::vector<AtomKind> kindsOf(const RtfDocument& document) {
  std::vector<AtomKind> kinds;
  for (const RtfAtom& atom : document.atoms()) kinds.push_back(atom.kind);
  return kinds;
}

struct DialectCase {
  // Becomes the last part of the generated test name, so GoogleTest needs it to be non-empty,
  // unique in the table and free of spaces and punctuation.
  const char* name;
  std::string body;  // RTF body
  std::vector<std::string> paragraphs;
  std::vector<AtomKind> atoms;
};

class DialectTable : public ::testing::TestWithParam<DialectCase> {};

TEST_P(DialectTable, FindsTheseAtoms) {
  const auto document = RtfDocument::parse(rtfOf(GetParam().body));
  EXPECT_EQ(paragraphTexts(*document), GetParam().paragraphs);
  EXPECT_EQ(kindsOf(*document), GetParam().atoms);
}

// Numbers count from 0 through the document whatever the kind: a picture followed by a link gives
// img:0 and link:1. A footnote running over \par can't be one placeholder, so it leaves mark:0 in
// the first paragraph and mark:1 in the second. An opening with no closing stays plain text,
// unescaped, and yields no atom.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialectTable,
    ::testing::Values(
        DialectCase{"InlineFootnote",
                    "Hello \\{\\\\Scrv_fn=note text\\\\end_Scrv_fn\\} world",
                    {"Hello \u27e6note:0\u27e7 world"},
                    {AtomKind::inlineNote}},
        DialectCase{"FootnoteOverParagraphBreak",
                    "a \\{\\\\Scrv_fn=one\\par two\\\\end_Scrv_fn\\} b",
                    {"a \u27e6mark:0\u27e7one", "two\u27e6mark:1\u27e7 b"},
                    {AtomKind::noteMarker, AtomKind::noteMarker}},
        DialectCase{"OpeningWithoutClosing", "a \\{\\\\Scrv_fn=rest", {"a {\\Scrv_fn=rest"}, {}},
        DialectCase{"ClosingOfOtherNameIgnored",
                    "\\{\\\\Scrv_fn=x\\\\end_Scrv_ps\\}y\\\\end_Scrv_fn\\}",
                    {"\u27e6note:0\u27e7"},
                    {AtomKind::inlineNote}},
        DialectCase{"StyleTag", "<$Scr_H::1>Title", {"\u27e6style:0\u27e7Title"}, {AtomKind::styleMarker}},
        DialectCase{"ClosingStyleTag", "x<!$Scr_H::1>", {"x\u27e6style:0\u27e7"}, {AtomKind::styleMarker}},
        DialectCase{"NotAStyleTag", "<$Scr_H::x>", {"<$Scr_H::x>"}, {}},
        DialectCase{"ImageLink", "\\{$SCRImageLink[w=10]=pic.png\\}.", {"\u27e6img:0\u27e7."}, {AtomKind::imageLink}},
        DialectCase{
            "CommentInsideFootnoteIsCovered",
            "\\{\\\\Scrv_fn=a{\\field{\\*\\fldinst HYPERLINK \"scrivcmt://C1\"}{\\fldrslt b}}\\\\end_Scrv_fn\\}",
            {"\u27e6note:0\u27e7"},
            {AtomKind::inlineNote}},
        DialectCase{"ObjectsInTextOrder",
                    "{\\pict 00}x{\\field{\\*\\fldinst HYPERLINK \"scrivlnk://7\"}{\\fldrslt L}}",
                    {"\u27e6img:0\u27e7x\u27e6link:1\u27e7"},
                    {AtomKind::image, AtomKind::documentLink}}),
    [](const auto& info) { return info.param.name; });

TEST(DialectNotes, FootnotePartText) {
  const auto document = RtfDocument::parse(rtfOf("Hello \\{\\\\Scrv_fn=note text\\\\end_Scrv_fn\\} world"));
  const RtfAtom& atom = document->atoms().at(0);
  ASSERT_EQ(atom.notes.size(), 1u);
  EXPECT_EQ(atom.notes[0], (NotePart{NoteKind::footnote, u"note text", std::nullopt}));
  // rawText holds the decoded characters, not the RTF escapes. plainText drops the note but keeps
  // the space on both sides of it, hence the double space below.
  EXPECT_EQ(atom.rawText, u"{\\Scrv_fn=note text\\end_Scrv_fn}");
  EXPECT_EQ(document->paragraphs()[0].plainText(), u"Hello  world");
}

TEST(DialectNotes, AnnotationColour) {
  const auto document = RtfDocument::parse(
      rtfOf("\\{\\\\Scrv_annot \\\\color=\\{0.1 0.2 0.3\\} \\\\text=look here\\\\end_Scrv_annot\\}"));
  const RtfAtom& atom = document->atoms().at(0);
  ASSERT_EQ(atom.notes.size(), 1u);
  EXPECT_EQ(atom.notes[0].kind, NoteKind::annotation);
  EXPECT_EQ(atom.notes[0].text, u"look here");
  // The braces belong to the stored colour value.
  EXPECT_EQ(atom.notes[0].colour, u"{0.1 0.2 0.3}");
}

TEST(DialectNotes, ChainGivesOnePartPerPiece) {
  // opening, text 1, an opening right before a closing, text 2, closing
  const auto document =
      RtfDocument::parse(rtfOf("\\{\\\\Scrv_fn=one\\{\\\\Scrv_fn=\\\\end_Scrv_fn\\}two\\\\end_Scrv_fn\\}"));
  ASSERT_EQ(document->atoms().size(), 1u);
  const auto& notes = document->atoms()[0].notes;
  // The inner opening and closing enclose no text and add no empty part.
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].text, u"one");
  EXPECT_EQ(notes[1].text, u"two");
}

// The 450 filler characters put \text= too far from the opening, so the whole marker stays
// ordinary text.
TEST(DialectNotes, AnnotationOpeningHasLimitedReach) {
  const std::string filler(450, 'x');
  const auto document = RtfDocument::parse(rtfOf("\\{\\\\Scrv_annot " + filler + "\\\\text=a\\\\end_Scrv_annot\\}"));
  EXPECT_TRUE(document->atoms().empty());
}

// The range is half-open and counts bytes of the RTF source. The header takes 7 bytes and "ab" 2,
// so the 11-byte tag covers [9, 20).
TEST(DialectAtoms, AtomByteRangeSpansItsUnits) {
  const std::string rtf = rtfOf("ab<$Scr_H::1>c");
  const auto document = RtfDocument::parse(rtf);
  const RtfAtom& atom = document->atoms().at(0);
  EXPECT_EQ(rtf.substr(static_cast<std::size_t>(atom.start), static_cast<std::size_t>(atom.end - atom.start)),
            "<$Scr_H::1>");
  EXPECT_EQ(atom.rawText, u"<$Scr_H::1>");
}

// With bracketed options the target starts after "]="; without them it is whatever follows the tag
// name, here "raw".
TEST(DialectAtoms, ImageLinkTarget) {
  const auto document = RtfDocument::parse(rtfOf("\\{$SCRImageLink[w=10]=pic.png\\}\\{$SCRImageLinkraw\\}"));
  ASSERT_EQ(document->atoms().size(), 2u);
  EXPECT_EQ(document->atoms()[0].target, u"pic.png");
  EXPECT_EQ(document->atoms()[1].target, u"raw");
}

}  // namespace
}  // namespace tavro::rtf
