/*
 * Holds the Fountain codec to its exact bytes on writing and to kinds, texts, runs and ids on
 * reading. Most tests are tables that encode a small document, compare the file's line and decode
 * it again. Where reading may alter the text, as with the brackets of a parenthetical, the result
 * is compared with fountain::readBackText, which has to agree with decode. The other direction
 * starts from scripts with few or no id tags. A last test sends generated documents through both
 * calls. No test depends on state left by another.
 */
#include "tavro_format/fountain_codec.hpp"
#include "document_generator.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

namespace tavro::format {
namespace {

using namespace testing;
using K = ParagraphKind;

// The cue, parenthetical and speech are joined by single line ends, since their place under the
// cue is what makes "Hello." dialogue; a blank line before "She leaves." ends the block and makes
// it action. A shot has no mark of its own, so its kind goes into the tag, "[[p:hhhh shot]]".
// Without that name "CLOSE ON" would read as action.
TEST(FountainEncode, WritesADialogueBlockOnConsecutiveLines) {
  DocumentText document({para("aaaa", u"INT. HOUSE - DAY", K::sceneHeading), para("bbbb", u"ANNA", K::character),
                         para("cccc", u"quietly", K::parenthetical), para("dddd", u"Hello.", K::dialogue),
                         para("eeee", u"She leaves.", K::action), para("ffff", u"Two", K::heading2),
                         para("gggg", Runs{}, K::sceneBreak), para("hhhh", u"CLOSE ON", K::shot)});
  std::string encoded = fountain::encode(document);
  EXPECT_EQ(encoded,
            "INT. HOUSE - DAY [[p:aaaa]]\n\n@ANNA [[p:bbbb]]\n(quietly) [[p:cccc]]\nHello. [[p:dddd]]\n\n"
            "She leaves. [[p:eeee]]\n\n## Two [[p:ffff]]\n\n=== [[p:gggg]]\n\nCLOSE ON [[p:hhhh shot]]\n");
  EXPECT_EQ(fountain::decode(encoded), document);
}

TEST(FountainEncode, ForcesElementsThatWouldReadOtherwise) {
  struct Case {
    Paragraph paragraph;
    std::string line;
  };
  // A kind is kept in one of three ways: the bare line when it already reads right ("int. house"),
  // a mark in front (".the roof"), or the kind's name in the tag ("bob" as a cue with no speech
  // under it). Decode takes off one mark, so an action "!wow" needs a second: "!!wow" reads back
  // as "!wow". Capitals are judged beyond ASCII: "ÉCOLE" is forced, while "École" and "STRAßE"
  // hold a lower-case letter and stay bare.
  const Case cases[] = {
      {para("aaaa", u"int. house", K::sceneHeading), "int. house [[p:aaaa]]"},
      {para("aaaa", u"the roof", K::sceneHeading), ".the roof [[p:aaaa]]"},
      {para("aaaa", u"FADE OUT", K::transition), "> FADE OUT [[p:aaaa]]"},
      {para("aaaa", u"CUT TO:", K::transition), "> CUT TO: [[p:aaaa]]"},
      {para("aaaa", u"BANG", K::action), "!BANG [[p:aaaa]]"},
      {para("aaaa", u"!wow", K::action), "!!wow [[p:aaaa]]"},
      {para("aaaa", u"...and so", K::action), "...and so [[p:aaaa]]"},
      {para("aaaa", u"===", K::action), "!=== [[p:aaaa]]"},
      {para("aaaa", u"bob", K::character), "bob [[p:aaaa character]]"},
      {para("aaaa", u"Plain prose", K::body), "Plain prose [[p:aaaa body]]"},
      {para("aaaa", u"ext. yard", K::action), "!ext. yard [[p:aaaa]]"},
      {para("aaaa", u"EST. CITY", K::sceneHeading), "EST. CITY [[p:aaaa]]"},
      // In UTF-8, "\303\211" is "\u00c9" and "\303\237" is "\u00df".
      {para("aaaa", u"\u00c9COLE", K::action), "!\303\211COLE [[p:aaaa]]"},
      {para("aaaa", u"\u00c9cole", K::action), "\303\211cole [[p:aaaa]]"},
      {para("aaaa", u"STRA\u00dfE", K::action), "STRA\303\237E [[p:aaaa]]"},
      {para("aaaa", u"# One", K::action), "!# One [[p:aaaa]]"},
      {para("aaaa", u"One", K::heading3), "### One [[p:aaaa]]"},
  };
  for (const Case& c : cases) {
    DocumentText document({c.paragraph});
    EXPECT_EQ(fountain::encode(document), c.line + "\n");
    // The exact line alone would also pass for a mark that decode does not understand; this shows
    // the mark comes off and the kind returns.
    EXPECT_EQ(fountain::decode(fountain::encode(document)), document) << c.line;
  }
}

// With speech under it a lower-case cue takes "@" and no kind name. Dialogue that is itself
// bracketed would read as a parenthetical there, so its tag says "dialogue" and its brackets stay
// text; the true parenthetical "x" needs only its brackets.
TEST(FountainEncode, KeepsLowerCaseCuesAndBracketedDialogue) {
  DocumentText document({para("aaaa", u"anna", K::character), para("bbbb", u"(beat)", K::dialogue),
                         para("cccc", u"x", K::parenthetical)});
  std::string encoded = fountain::encode(document);
  EXPECT_EQ(encoded, "@anna [[p:aaaa]]\n(beat) [[p:bbbb dialogue]]\n(x) [[p:cccc]]\n");
  EXPECT_EQ(fountain::decode(encoded), document);
}

// A parenthetical the author bracketed keeps its own brackets, in a
// dialogue block and standing alone, and reads back without them, as the
// written check expects; a half bracketing, or one around brackets, gets
// brackets of its own. What is read back writes the same file again.
TEST(FountainEncode, BracketsAParentheticalOnce) {
  struct Case {
    std::u16string text;
    std::string line;
    std::u16string readBack;
  };
  // Decode takes off one outer pair, so encode must add one wherever that would lose text: "()"
  // written bare would read back as "", the same as an empty paragraph, and so becomes "(())".
  // "(beat" becomes "((beat)" and returns as "(beat".
  const Case cases[] = {
      {u"(not looking up)", "(not looking up) [[p:cccc]]", u"not looking up"},
      {u"not looking up", "(not looking up) [[p:cccc]]", u"not looking up"},
      {u"(beat", "((beat) [[p:cccc]]", u"(beat"},
      {u"(whispering (softly))", "(whispering (softly)) [[p:cccc]]", u"whispering (softly)"},
      {u"((()))", "(((()))) [[p:cccc]]", u"((()))"},
      {u"(())", "((())) [[p:cccc]]", u"(())"},
      {u"()", "(()) [[p:cccc]]", u"()"},
      {u"", "() [[p:cccc]]", u""},
  };
  for (const Case& c : cases) {
    DocumentText inBlock({para("aaaa", u"ANNA", K::character), para("cccc", c.text, K::parenthetical),
                          para("dddd", u"Hello.", K::dialogue)});
    const std::string encoded = fountain::encode(inBlock);
    EXPECT_EQ(encoded, "@ANNA [[p:aaaa]]\n" + c.line + "\nHello. [[p:dddd]]\n");
    EXPECT_EQ(fountain::decode(encoded).paragraphs()[1].plainText(), c.readBack) << c.line;
    EXPECT_EQ(fountain::decode(encoded).plainText(), fountain::readBackText(inBlock)) << c.line;
    // The document may change at its first reading, "(not looking up)" losing its brackets, but
    // the file must not change at the next save.
    EXPECT_EQ(fountain::encode(fountain::decode(encoded)), encoded) << c.line;

    // With no cue above, brackets alone do not settle the kind, so the kind is checked as well as
    // the text.
    DocumentText alone({para("cccc", c.text, K::parenthetical)});
    const DocumentText read = fountain::decode(fountain::encode(alone));
    EXPECT_EQ(read.paragraphs()[0].kind(), K::parenthetical) << c.line;
    EXPECT_EQ(read.plainText(), fountain::readBackText(alone)) << c.line;
    EXPECT_EQ(fountain::encode(read), fountain::encode(alone)) << c.line;
  }
}

TEST(FountainDecode, ReadsAnotherToolsScript) {
  // Each line of a block outside dialogue is a paragraph, so the rain and the thunder are two
  // actions. "#Section" has no space after its "#" and stays action, while "# CUT TO:" is a
  // transition: capitals ending in "TO:" win over the heading mark. "École TO:" has lower-case
  // letters and stays action.
  DocumentText document = fountain::decode(
      "EXT. PARK - NIGHT\n\nBOB\n(softly)\nIt's late.\n\nRain falls.\nThunder rolls.\n\n"
      "Title: ignored\n\n> THE END\n\n#Section\n\n@mcCLANE\nYippee.\n\nCLOSE ON [[p:abcd]]\n\n"
      "# CUT TO:\n\n\303\211COLE TO:\n\n\303\211cole TO:\n");
  std::vector<std::pair<K, std::u16string>> got;
  for (const Paragraph& p : document.paragraphs()) got.emplace_back(p.kind(), p.plainText());
  EXPECT_EQ(got, (std::vector<std::pair<K, std::u16string>>{
                     {K::sceneHeading, u"EXT. PARK - NIGHT"},
                     {K::character, u"BOB"},
                     {K::parenthetical, u"softly"},
                     {K::dialogue, u"It's late."},
                     {K::action, u"Rain falls."},
                     {K::action, u"Thunder rolls."},
                     {K::action, u"Title: ignored"},
                     {K::transition, u"THE END"},
                     {K::action, u"#Section"},
                     {K::character, u"mcCLANE"},
                     {K::dialogue, u"Yippee."},
                     {K::action, u"CLOSE ON"},
                     {K::transition, u"# CUT TO:"},
                     {K::transition, u"\u00c9COLE TO:"},
                     {K::action, u"\u00c9cole TO:"},
                 }));
  // The one tagged line keeps its id, and the tag is cut from its text.
  EXPECT_EQ(document.paragraphs()[11].id(), "abcd");
  EXPECT_EQ(document.ids().size(), document.paragraphs().size());
}

// Text goes into the file as UTF-8, a lone surrogate as U+FFFD.
TEST(FountainDecode, GivesAnotherToolsLinesTheSameIdsAtEveryRead) {
  // "Tom waits." stands twice as action, so ids made from a line's kind and text alone would be
  // equal for both.
  const std::string script = "INT. HOUSE - DAY\n\nTom waits.\n\nTOM\nWho is there?\n\nTom waits.\n";
  const DocumentText first = fountain::decode(script);
  EXPECT_EQ(fountain::decode(script), first);
  EXPECT_EQ(first.ids().size(), first.paragraphs().size());
}

TEST(FountainEncode, WritesTextAsUtf8) {
  struct Case {
    std::u16string text;
    std::string line;
  };
  // Only writing is checked, because a lone surrogate cannot come back: its three bytes decode to
  // U+FFFD.
  const Case cases[] = {
      {u"Caf\u00e9 au lait", "Caf\xc3\xa9 au lait"},
      {u"smile \U0001F600", "smile \xf0\x9f\x98\x80"},
      {std::u16string(u"a") + char16_t(0xD800) + u"z", "a\xef\xbf\xbdz"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fountain::encode(DocumentText({para("aaaa", c.text, K::action)})), c.line + " [[p:aaaa]]\n");
  }
}

TEST(FountainDecode, ReadsUnknownKindNamesAsAction) {
  EXPECT_EQ(fountain::decode("x [[p:abcd poem]]\n").paragraphs()[0].kind(), K::action);
}

// Emphasis is written in Fountain's marks, and the author's own asterisks,
// underscores and backslashes escaped, in every kind of line.
TEST(FountainEncode, MarksEmphasisAndEscapesLiteralMarks) {
  const format::Run both{u"all", true, true};
  struct Case {
    Paragraph paragraph;
    std::string line;
  };
  // Emphasis goes inside the kind's own signs, as in "> **FADE OUT**". In "*\**" the outer
  // asterisks are marks and the escaped one is the author's.
  const Case cases[] = {
      {para("aaaa", {plain(u"She "), italic(u"waits"), plain(u", "), bold(u"long"), plain(u" "), both}, K::action),
       "She *waits*, **long** ***all*** [[p:aaaa]]"},
      {para("aaaa", {plain(u"5 * 3, a_b, C:\\ and "), italic(u"*")}, K::action),
       "5 \\* 3, a\\_b, C:\\\\ and *\\** [[p:aaaa]]"},
      {para("aaaa", {plain(u"INT. "), bold(u"HOUSE")}, K::sceneHeading), "INT. **HOUSE** [[p:aaaa]]"},
      {para("aaaa", {bold(u"FADE OUT")}, K::transition), "> **FADE OUT** [[p:aaaa]]"},
      {para("aaaa", {italic(u"beat")}, K::parenthetical), "(*beat*) [[p:aaaa parenthetical]]"},
      {para("aaaa", {plain(u"One "), bold(u"Two")}, K::heading2), "## One **Two** [[p:aaaa]]"},
  };
  for (const Case& c : cases) {
    DocumentText document({c.paragraph});
    EXPECT_EQ(fountain::encode(document), c.line + "\n");
    EXPECT_EQ(fountain::decode(fountain::encode(document)), document) << c.line;
    EXPECT_EQ(fountain::decode(fountain::encode(document)).plainText(), fountain::readBackText(document)) << c.line;
  }
  // The italic "(softly)" starts with an asterisk once written, so its brackets no longer enclose
  // the line; it gets an outer pair and keeps its own on reading.
  DocumentText speech({para("aaaa", {bold(u"ANNA")}, K::character),
                       para("bbbb", {italic(u"(softly)")}, K::parenthetical),
                       para("cccc", {plain(u"It is "), italic(u"you")}, K::dialogue)});
  EXPECT_EQ(fountain::encode(speech), "@**ANNA** [[p:aaaa]]\n(*(softly)*) [[p:bbbb]]\nIt is *you* [[p:cccc]]\n");
  EXPECT_EQ(fountain::decode(fountain::encode(speech)), speech);
  EXPECT_EQ(fountain::decode(fountain::encode(speech)).plainText(), fountain::readBackText(speech));
}

// A script another tool wrote, or an older one of ours, reads its marks as
// emphasis, and keeps a lone mark as text.
TEST(FountainDecode, ReadsFountainEmphasis) {
  // Underscores read as italic just as single asterisks do.
  const DocumentText document = fountain::decode("**FADE IN:**\n\nIt is _very_ *late*, 5 * 3.\n");
  EXPECT_EQ(document.paragraphs()[0].runs(), Runs{bold(u"FADE IN:")});
  EXPECT_EQ(document.paragraphs()[1].runs(),
            (Runs{plain(u"It is "), italic(u"very"), plain(u" "), italic(u"late"), plain(u", 5 * 3.")}));
}

TEST(FountainRoundTrip, EveryGeneratedScriptReadsBackTheSame) {
  DocumentGenerator generator(1912);
  const std::vector<K> kinds = {K::body,         K::heading1, K::heading2,  K::heading3, K::sceneBreak,
                                K::sceneHeading, K::action,   K::character, K::dialogue, K::parenthetical,
                                K::transition,   K::shot,     K::character, K::dialogue};
  for (int i = 0; i < 4000; ++i) {
    DocumentText document = generator.document(kinds, true);
    std::vector<Paragraph> expected;
    // The expected paragraph is worked out without its neighbours, though encode's choice of form
    // depends on them: a neighbour must never change what is read back.
    for (const Paragraph& p : document.paragraphs()) expected.push_back(expectedAfterMarkedRoundTrip(p, true));
    std::string encoded = fountain::encode(document);
    DocumentText decoded = fountain::decode(encoded);
    ASSERT_EQ(decoded, DocumentText(expected)) << encoded << "\nread back:\n"
                                               << describe(decoded) << "expected:\n"
                                               << describe(DocumentText(expected));
  }
}

}  // namespace
}  // namespace tavro::format
