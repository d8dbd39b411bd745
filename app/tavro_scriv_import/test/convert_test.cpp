#include "tavro_scriv_import/convert.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <gtest/gtest.h>

namespace tavro::scriv {
namespace {

using format::ParagraphKind;
using format::Run;
using K = ParagraphKind;

Bytes rtfOf(std::string_view body) {
  const std::string text = "{\\rtf1\\ansi\\ansicpg1252 " + std::string(body) + "}";
  return Bytes(text.begin(), text.end());
}

ConvertedText convert(std::string_view body, ConvertOptions options = {}) {
  return ScrivRtfConverter::convert(rtfOf(body), options);
}

// Each paragraph as its kind's name and its text, runs marked *italic* and **bold**.
std::vector<std::string> shown(const ConvertedText& converted) {
  std::vector<std::string> out;
  for (const auto& [kind, runs] : converted.paragraphs) {
    std::string line = std::string(format::paragraphKindName(kind)) + ":";
    for (const Run& run : runs) {
      const std::string mark = run.bold ? "**" : run.italic ? "*" : "";
      line += mark + platform::toUtf8(run.text) + mark;
    }
    out.push_back(line);
  }
  return out;
}

using Lines = std::vector<std::string>;

TEST(RtfConversion, ProseParagraphsAndSceneBreaks) {
  const struct {
    const char* what;
    const char* body;
    Lines paragraphs;
  } cases[] = {
      {"styles and trimming",
       "  Hello {\\b bold} and {\\i soft}.  \\par\\par   \\par Next",
       {"body:Hello **bold** and *soft*.", "body:Next"}},
      {"scene break marks",
       "One\\par * * *\\par #\\par \\u8258?\\par Chapter * * *",
       {"body:One", "sceneBreak:", "sceneBreak:", "sceneBreak:", "body:Chapter * * *"}},
      {"line breaks and controls", "a\\line b\\u1?\\tab c", {"body:a\u2028b\tc"}},
      {"image", "see {\\pict\\pngblip 89504e} here", {"body:see [image] here"}},
      {"list markers stay as text",
       "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0{\\*\\levelmarker \\{decimal\\}.}}}}"
       "\\pard\\ls1\\ilvl0 {\\listtext\t1.\t}A\\\n{\\listtext\t2.\t}A\\\n{\\listtext\t\\'95\t}B\\par Done",
       {"body:1. A", "body:2. A", "body:\u2022 B", "body:Done"}},
      {"links keep their text",
       "go {\\field{\\*\\fldinst HYPERLINK \"https://example.org\"}{\\fldrslt there}} now",
       {"body:go there now"}},
      {"style tags in a link's text",
       "<$Scr_Ps::0>go {\\field{\\*\\fldinst HYPERLINK \"https://example.org\"}{\\fldrslt "
       "<$Scr_Cs::2>there<!$Scr_Cs::2>}} now<!$Scr_Ps::0>",
       {"body:go there now"}},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(convert(c.body)), c.paragraphs) << c.what;
  EXPECT_EQ(convert("see {\\pict\\pngblip 89504e} {\\pict\\pngblip 00}").images, 2);
  EXPECT_TRUE(convert("   \\par ").isEmpty());
}

TEST(RtfConversion, CommentsBecomeNotesAnchoredToTheirSpan) {
  ConvertOptions options;
  options.comments[u"C1"] = ScrivComment{u"c1", u"check this", false};
  options.comments[u"F2"] = ScrivComment{u"F2", u"a source", true};
  const ConvertedText converted = convert(
      "Swim {\\field{\\*\\fldinst HYPERLINK \"scrivcmt://c1\"}{\\fldrslt the river}} and "
      "{\\field{\\*\\fldinst HYPERLINK \"scrivcmt://F2\"}{\\fldrslt cite}} or "
      "{\\field{\\*\\fldinst HYPERLINK \"scrivcmt://GONE\"}{\\fldrslt lost}}.",
      options);
  EXPECT_EQ(shown(converted), Lines{"body:Swim the river and cite or lost."});
  ASSERT_EQ(converted.notes.size(), 2u);
  EXPECT_EQ(converted.notes[0], (CarriedNote{CarriedNoteKind::comment, u"check this", u"the river", true}));
  EXPECT_EQ(converted.notes[0].line(), u" on “the river”: check this");
  EXPECT_EQ(converted.notes[1].kind, CarriedNoteKind::linkedFootnote);

  options.notesInline = true;
  EXPECT_TRUE(convert("{\\field{\\*\\fldinst HYPERLINK \"scrivcmt://C1\"}{\\fldrslt x}}", options).notes.empty());
}

TEST(RtfConversion, InlineFootnotesTakeTheWordsBeforeThem) {
  const ConvertedText afterSpace =
      convert("one two three four five six seven \\{\\\\Scrv_fn=a note\\\\end_Scrv_fn\\} after");
  EXPECT_EQ(shown(afterSpace), Lines{"body:one two three four five six seven after"});
  ASSERT_EQ(afterSpace.notes.size(), 1u);
  EXPECT_EQ(afterSpace.notes[0],
            (CarriedNote{CarriedNoteKind::footnote, u"a note", u"two three four five six seven", false}));
  EXPECT_EQ(afterSpace.notes[0].line(), u" after “…two three four five six seven”: a note");

  EXPECT_EQ(shown(convert("word\\{\\\\Scrv_fn=n\\\\end_Scrv_fn\\} after")), Lines{"body:word after"});

  ConvertOptions inlineNotes;
  inlineNotes.notesInline = true;
  const ConvertedText inlined = convert("word\\{\\\\Scrv_fn=a note\\\\end_Scrv_fn\\} after", inlineNotes);
  EXPECT_TRUE(inlined.notes.empty());
  EXPECT_EQ(shown(inlined), Lines{"body:word [Footnote: a note] after"});
}

// A Word footnote in the text keeps its number where it is referred to and
// is carried as Scrivener's own footnotes are: into the notes, or in the
// text after its number when notes stay inline. It is no object left out.
TEST(RtfConversion, WordFootnotesKeepTheirNumberAndTheirText) {
  const std::string_view body =
      "It appears here{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} The note.} and goes on.";
  const ConvertedText carried = convert(body);
  EXPECT_EQ(shown(carried), Lines{"body:It appears here1 and goes on."});
  ASSERT_EQ(carried.notes.size(), 1u);
  EXPECT_EQ(carried.notes[0], (CarriedNote{CarriedNoteKind::footnote, u"The note.", u"It appears here1", false}));
  EXPECT_EQ(carried.objects, 0);

  ConvertOptions inlineNotes;
  inlineNotes.notesInline = true;
  const ConvertedText inlined = convert(body, inlineNotes);
  EXPECT_EQ(shown(inlined), Lines{"body:It appears here1 [Footnote: The note.] and goes on."});
  EXPECT_TRUE(inlined.notes.empty());
}

TEST(RtfConversion, AFootnoteOverAParagraphBreakJoinsThem) {
  const ConvertedText converted = convert("First.\\par a \\{\\\\Scrv_fn=one\\par two\\\\end_Scrv_fn\\} b\\par Last.");
  EXPECT_EQ(shown(converted), (Lines{"body:First.", "body:a b", "body:Last."}));
  ASSERT_EQ(converted.notes.size(), 1u);
  EXPECT_EQ(converted.notes[0].text, u"one two");
  EXPECT_EQ(converted.notes[0].anchoredTo, u"First. a");
}

TEST(RtfConversion, DamagedFilesKeepWhatCouldBeRead) {
  const std::string cut = "{\\rtf1\\ansi Hello there\\par and more";
  const ConvertedText converted = ScrivRtfConverter::convert(Bytes(cut.begin(), cut.end()));
  EXPECT_EQ(shown(converted), (Lines{"body:Hello there", "body:and more"}));
  EXPECT_EQ(converted.refusalReason, "the file is cut short or damaged; what could be read was imported");
  const std::string plain = "just text";
  EXPECT_EQ(ScrivRtfConverter::convert(Bytes(plain.begin(), plain.end())).refusalReason,
            "not readable text (empty, cut short, or not downloaded)");
}

TEST(RtfConversion, OddParagraphsAreListedWithASnippet) {
  const ConvertedText converted = convert("\\trowd\\cellx1000 \\intbl cell text\\cell\\row\\pard Body");
  ASSERT_FALSE(converted.oddParagraphs.empty());
  EXPECT_EQ(converted.oddParagraphs[0].reason, "a table cell (imported as a plain paragraph)");
  EXPECT_EQ(converted.oddParagraphs[0].snippet, u"cell text");
}

TEST(RtfConversion, ScriptParagraphsByLayout) {
  ConvertOptions screenplay;
  screenplay.script = ScriptStyle::screenplay;
  EXPECT_EQ(shown(convert("\\pard INT. KITCHEN - NIGHT\\par\\pard\\li3600 MARY\\par\\pard\\li2880 (quietly)\\par"
                          "\\pard\\li2160 <$Scr_Ps::0>I never knew.\\par\\pard\\qr CUT TO:",
                          screenplay)),
            (Lines{"sceneHeading:INT. KITCHEN - NIGHT", "character:MARY", "parenthetical:quietly",
                   "dialogue:I never knew.", "transition:CUT TO:"}));

  ConvertOptions stagePlay;
  stagePlay.script = ScriptStyle::stagePlay;
  EXPECT_EQ(
      shown(convert("ACT ONE\\par JOHN:\\tab I never knew.\\par MARY:\\par (aside) Yes.\\par (He sits.)", stagePlay)),
      (Lines{"sceneHeading:ACT ONE", "character:JOHN", "dialogue:I never knew.", "character:MARY",
             "dialogue:(aside) Yes.", "action:He sits."}));
}

TEST(RtfConversion, DocumentsGetDistinctParagraphIds) {
  const format::DocumentText document = convert("a\\par b\\par c").toDocument();
  ASSERT_EQ(document.paragraphs().size(), 3u);
  EXPECT_EQ(document.ids().size(), 3u);
  EXPECT_EQ(document.plainText(), u"a\nb\nc");
}

}  // namespace
}  // namespace tavro::scriv
