/*
 * Parses small RTF documents written as string literals and checks the paragraphs, notes, styles,
 * fields and byte ranges that come out. The table-driven suites run one test body over many named
 * cases, while the single tests pin exact offsets, styles or font settings. Offsets are counted in
 * bytes of the input, so a character added to a literal shifts the expected values after it.
 * Paragraphs are compared in two forms: text() with placeholders for atoms, and plainText(), where
 * a field shows its result.
 */
#include "tavro_rtf/document.hpp"

#include "rtf_test_support.hpp"

#include <gtest/gtest.h>

namespace tavro::rtf {
namespace {

using test::paragraphTexts;

struct DecodeCase {
  // GoogleTest builds the test's name from this, so it must be unique in its table and hold only
  // letters, digits and underscores.
  const char* name;
  // Backslashes are doubled for C++, so \\'97 is the four bytes \'97, while \r\n and \t in a case
  // are real control bytes in the input.
  std::string rtf;
  // One entry for each paragraph, so a closing \par adds an empty last one, and input that is not
  // RTF still gives a single empty one. The tabs around a list marker are not expected: \tab
  // 2.\tab before B reads as "2. B".
  std::vector<std::string> paragraphs;  // text with placeholders, UTF-8
  std::optional<std::string> refusal;   // the document's refusal message
};

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, GivesTheseParagraphs) {
  const auto document = RtfDocument::parse(GetParam().rtf);
  // Compared for refused input as well: {\rtf1 x without its closing brace is refused and still
  // has to give the text x.
  EXPECT_EQ(paragraphTexts(*document), GetParam().paragraphs);
  if (GetParam().refusal) {
    ASSERT_TRUE(document->refusal().has_value());
    EXPECT_EQ(document->refusal()->message, *GetParam().refusal);
  } else {
    // GoogleTest evaluates what is streamed only when the expectation fails, and then there is a
    // refusal to dereference.
    EXPECT_FALSE(document->refusal().has_value()) << document->refusal()->toString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeTable,
    ::testing::Values(
        DecodeCase{"FontTableGivesNoText",
                   "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;}\\f0 Hi}",
                   {"Hi"},
                   std::nullopt},
        DecodeCase{"UnicodeSkipsItsFallback", "{\\rtf1 a\\u8212\\'97b}", {"a\u2014b"}, std::nullopt},
        DecodeCase{"SkipCountFromUc", "{\\rtf1\\uc2 \\u8220 xy!}", {"\u201c!"}, std::nullopt},
        DecodeCase{"NegativeUnicode", "{\\rtf1 \\u-4064?}", {"\uf020"}, std::nullopt},
        // U+FFFF, U+FFFE and U+FDD0, which are no characters.
        DecodeCase{"NegativeUnicodeOfANoncharacter", "{\\rtf1 a\\u-1?b\\u-2?c\\u-560?d\\u65535?}",
                   {"a\ufffdb\ufffdc\ufffdd\ufffd"}, std::nullopt},
        DecodeCase{"SurrogatePair", "{\\rtf1 \\u-10179?\\u-8704?}", {"\U0001F600"}, std::nullopt},
        DecodeCase{"UcInTheBodySetsTheSkipCount", "{\\rtf1 a\\uc2\\u8220 xy!}", {"a\u201c!"}, std::nullopt},
        DecodeCase{"UcZeroSkipsNothing", "{\\rtf1\\uc0 \\u233 x}", {"\u00e9x"}, std::nullopt},
        DecodeCase{"GroupEndClearsSkip", "{\\rtf1 {\\uc3 \\u233}ab}", {"\u00e9ab"}, std::nullopt},
        DecodeCase{"StarredUnknownIsSkipped", "{\\rtf1 {\\*\\unknown hidden}shown}", {"shown"}, std::nullopt},
        DecodeCase{"UnstarredUnknownIsRead", "{\\rtf1 {\\unknown kept}}", {"kept"}, std::nullopt},
        DecodeCase{"BlankBeforeOrdinaryGroupWordIsText", "{\\rtf1 a{ \\b b}}", {"a b"}, std::nullopt},
        DecodeCase{"BlankBeforeStarredWord", "{\\rtf1 { \\*\r\n \\unknown hidden}shown}", {"shown"}, std::nullopt},
        DecodeCase{
            "BareStarBeforeWordStars", "{\\rtf1 {*\\unknown hidden}{* \\b hidden}shown}", {"shown"}, std::nullopt},
        DecodeCase{"BareStarWithoutWordIsText", "{\\rtf1 {*}{* x}}", {"** x"}, std::nullopt},
        DecodeCase{"UnknownHeaderWordsAreSkipped",
                   "{\\rtf1\\ansi\\nouicompat\\themelang1033{\\fonttbl\\f0 Arial;}\\viewkind4 Hi}",
                   {"Hi"},
                   std::nullopt},
        DecodeCase{
            "HeaderEndsAtABreak", "{\\rtf1\\ansi\\nouicompat\\par{\\fonttbl\\f0 Arial;}x}", {"", "x"}, std::nullopt},
        DecodeCase{"NotRtfAfterBlanks", "\r\n {\\rtfx y}", {""}, "The file is not RTF."},
        DecodeCase{"LineIsNotAParagraph", "{\\rtf1 A\\line B}", {"A\u2028B"}, std::nullopt},
        DecodeCase{"EmptyDocument", "{\\rtf1}", {""}, std::nullopt},
        DecodeCase{"SpecialCharacters",
                   "{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\tab\\~\\-\\_\\\\\\{\\}}",
                   {"\u2014\u2013\u2022\u2018\u2019\u201c\u201d\t\u00a0\u00ad\u2011\\{}"},
                   std::nullopt},
        DecodeCase{"ParagraphBreaks", "{\\rtf1 a\\par b\\sect c\\\nd}", {"a", "b", "c", "d"}, std::nullopt},
        DecodeCase{"NewlinesAreNotText", "{\\rtf1 a\r\nb}", {"ab"}, std::nullopt},
        DecodeCase{"PictureIsOneImage", "{\\rtf1 a{\\pict\\pngblip 89504e}b}", {"a\u27e6img:0\u27e7b"}, std::nullopt},
        DecodeCase{"ShapePictureWithAlternative",
                   "{\\rtf1 {\\*\\shppict{\\pict\\pngblip 00}}{\\nonshppict{\\pict\\wmetafile8 00}}.}",
                   {"\u27e6img:0\u27e7."},
                   std::nullopt},
        DecodeCase{"ListMarkersStayAsText",
                   "{\\rtf1 {\\listtext\t1.\t}A\\\n{\\listtext\\tab 2.\\tab}B\\par {\\listtext \\'95}C\\par "
                   "{\\pntext\\f1 (a)\\tab}D\\par {\\listtext {\\b 10.}\t\t}E}",
                   {"1. A", "2. B", "\u2022 C", "(a) D", "10. E"},
                   std::nullopt},
        // Word names a font after its classification ("\\panose") and
        // alternative: Symbol and Wingdings bullets read as what they draw,
        // in new lists and in those of older Word alike.
        DecodeCase{"SymbolBulletsInFontsWithTheirClassification",
                   "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman\\fcharset0 Times;}"
                   "{\\f3\\fbidi \\froman\\fcharset2\\fprq2{\\*\\panose 05050102010706020507}Symbol;}"
                   "{\\f10\\fbidi \\fnil\\fcharset2\\fprq2{\\*\\panose 05000000000000000000}Wingdings{\\*\\falt "
                   "Arial};}}\\pard{\\listtext\\f3 \\'b7\\tab}A\\par {\\listtext\\f10 \\'a7\\tab}B\\par "
                   "{\\pntext\\f3\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf3\\pnindent0{\\pntxtb\\'b7}}C\\par {\\f3 \\'61}}",
                   {"\u2022 A", "\u25aa B", "\u2022 C", "\u2022 \u03b1"},
                   std::nullopt},
        // LibreOffice writes Word's bullets as private-use codes in no font
        // of their own, or in the text's, and names the list after them:
        // the font of the list's level draws them, Wingdings or Symbol;
        // Symbol where the level names no font, and without a list; a font
        // that is no symbol font keeps the code.
        DecodeCase{
            "ListMarkersInTheirLevelsFonts",
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman\\fcharset0 Times;}{\\f4\\fswiss\\fcharset0 Calibri;}"
            "{\\f10\\fnil\\fcharset2 Symbol;}{\\f11\\fnil\\fprq2\\fcharset2 Wingdings;}}"
            "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext \\'01\\u61623 ?;}"
            "{\\levelnumbers;}\\f10\\fi-360}{\\listlevel\\levelnfc23{\\leveltext \\'01\\u61607 ?;}{\\levelnumbers;}"
            "\\f11}{\\listlevel{\\leveltext\\f10 \\'01\\u61692 ?;}\\f11}{\\listlevel\\f11}\\listid1}"
            "{\\list{\\listlevel{\\leveltext \\'01\\u61607 ?;}}{\\listlevel\\f4}\\listid2}}"
            "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
            "{\\listoverride\\listid2\\listoverridecount0\\ls2}}"
            "\\pard\\plain\\f4{\\listtext\\pard\\plain \\u61623\\'3f\\tab}\\ilvl0\\ls1 A\\par "
            "\\pard\\plain\\f4{\\listtext\\pard\\plain \\u61607\\'3f\\tab}\\ilvl1\\ls1 B\\par "
            "\\pard\\plain\\f4{\\listtext\\pard\\plain \\f4 \\u61692\\'3f\\tab}\\ilvl2\\ls1\\li720 C\\par "
            "\\pard\\plain\\ls1\\ilvl3\\f4{\\listtext\\pard\\plain \\u61656\\'3f\\tab}D\\par "
            "\\pard\\plain\\f4{\\listtext\\pard\\plain \\u61607\\'3f\\tab}\\ilvl0\\ls2 E\\par "
            "\\pard\\plain\\f4{\\listtext\\pard\\plain \\u61607\\'3f\\tab}\\ilvl1\\ls2 F\\par "
            "\\pard\\plain\\f4{\\listtext\\pard\\plain \\u61607\\'3f\\tab}G\\par "
            "\\pard\\plain\\f4{\\listtext\\pard\\plain \\u61607\\'3f\\tab}\\ilvl1\\ls9 H\\par}",
            {"\u2022 A", "\u25aa B", "\u2714 C", "\u27a2 D", "\u2663 E", "\uf0a7 F", "\u2663 G", "\u2663 H", ""},
            std::nullopt},
        // Some writers star the marker group, as if it could be left out;
        // it is the only place the item's bullet or number is spelled.
        DecodeCase{"StarredMarkersStayAsText",
                   "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Segoe UI;}{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fnil\\fcharset2 "
                   "Wingdings;}}\\pard{\\*\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}A\\par "
                   "{\\*\\listtext\\f0 2.\\tab}B\\par { \\*\\pntext\\f2\\'a7\\tab}C\\par "
                   "{\\*\\listtext{\\b (d)}\\tab}D}",
                   {"\u2022 A", "2. B", "\u25aa C", "(d) D"},
                   std::nullopt},
        DecodeCase{"StarredMarkerBeforeTheFirstText",
                   "{\\rtf1\\ansi\\uc1{\\*\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta.}}First\\par}",
                   {"1. First", ""},
                   std::nullopt},
        // Older Word's numbering with no marker spelled out, as some
        // libraries still write it: the marker is made from the numbering,
        // which holds for the paragraphs after it until \pard; repeated
        // alike, it counts on, and a paragraph without it starts the count
        // again.
        DecodeCase{
            "OldWordBulletsWithoutTheirMarkers",
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman\\fcharset0 Times;}{\\f1\\fnil\\fcharset2 Symbol;}}\\pard{\\*\\pn"
            "\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}Apple\\par Banana\\par\\pard Plain\\par}",
            {"\u2022 Apple", "\u2022 Banana", "Plain", ""},
            std::nullopt},
        DecodeCase{
            "OldWordNumbersAndLettersWithoutTheirMarkers",
            "{\\rtf1\\ansi\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}First\\par Second\\par\\pard{\\*\\pn"
            "\\pnlvlbody\\pnlcltr\\pnstart1{\\pntxtb (}{\\pntxta )}}Third\\par}",
            {"1. First", "2. Second", "(a) Third", ""},
            std::nullopt},
        DecodeCase{
            "OldWordNumbersRepeatedEachParagraph",
            "{\\rtf1\\ansi\\pard{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart4{\\pntxta .}}Four\\par\\pard{\\*\\pn\\pnlvlbody"
            "\\pnucrm\\pnstart4{\\pntxta .}}Five\\par\\pard "
            "Plain\\par\\pard{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart4{\\pntxta .}}"
            "Again}",
            {"IV. Four", "V. Five", "Plain", "IV. Again"},
            std::nullopt},
        DecodeCase{"FootnoteIsANote", "{\\rtf1 x{\\footnote note}y}", {"x\u27e6note:0\u27e7y"}, std::nullopt},
        DecodeCase{"TextAfterClose", "{\\rtf1 x}}", {"x"}, "There is RTF after the document closes."},
        DecodeCase{"NeverClosed", "{\\rtf1 x", {"x"}, "The document group is never closed."},
        DecodeCase{"InnerGroupNeverClosed", "{\\rtf1 x{\\b y", {"xy"}, "A group is never closed."},
        DecodeCase{"HeaderGroupNeverClosed", "{\\rtf1{\\fonttbl x", {""}, "A header group is never closed."},
        DecodeCase{"NotRtf", "hello", {""}, "The file is not RTF."},
        DecodeCase{"EmptyInput", "", {""}, "The file is not RTF."},
        DecodeCase{"RtfWordMustComeSecond", "{\\ansi\\rtf1 x}", {""}, "The file is not RTF."}),
    [](const auto& info) { return info.param.name; });

// A note's automatic number stays where its reference stands, counted for
// footnotes and endnotes apart in the forms and from the starts the
// document sets; the number the note's own text repeats, and an author's
// own mark, add none. The note is one atom holding its text.
struct NoteCase {
  const char* name;
  std::string rtf;
  // The paragraph without the notes' text: of a note only its number or mark remains.
  std::u16string plainText;
  // Footnotes and endnotes together, in the order of their references.
  std::vector<std::u16string> notes;
};

class Notes : public ::testing::TestWithParam<NoteCase> {};

TEST_P(Notes, KeepTheirNumbersAndTheirText) {
  const auto document = RtfDocument::parse(GetParam().rtf);
  EXPECT_FALSE(document->refusal().has_value()) << document->refusal()->toString();
  // Guards the [0] below, and shows that a \par inside a note does not split the paragraph around
  // it.
  ASSERT_EQ(document->paragraphs().size(), 1u);
  EXPECT_EQ(toUtf8(document->paragraphs()[0].plainText()), toUtf8(GetParam().plainText));
  std::vector<std::u16string> notes;
  for (const RtfAtom& atom : document->atoms()) {
    // Fails on any atom of another kind, so the link inside a note must not become an atom of the
    // document.
    EXPECT_EQ(atom.kind, AtomKind::inlineNote);
    // Parts are put in one flat list, so a note that came out in two parts would fail the
    // comparison by its extra entry.
    for (const NotePart& part : atom.notes) notes.push_back(part.text);
  }
  EXPECT_EQ(notes, GetParam().notes);
}

// Footnotes and endnotes count apart: with \aftnnrlc the endnotes read i and ii while the
// footnotes among them read 1 and 2. \ftnstart5 with \ftnnauc starts at the fifth capital letter,
// so x and y are followed by E and F. The \chftn repeated within a note adds nothing to its text,
// but a mark of the author's own, *, stays in both the paragraph and the note. In a note \par
// becomes a space, and a surrogate pair is joined.
INSTANTIATE_TEST_SUITE_P(
    Footnotes, Notes,
    ::testing::Values(
        NoteCase{"AsWordWritesThem",
                 "{\\rtf1\\ansi It appears here{\\cs15\\super\\chftn}{\\footnote \\pard\\plain {\\cs15\\super\\chftn} "
                 "The note.}, then{\\cs15\\super\\chftn}{\\footnote \\pard\\plain {\\cs15\\super\\chftn} Another.}.}",
                 u"It appears here1, then2.",
                 {u"The note.", u"Another."}},
        NoteCase{
            "AsLibreOfficeWritesThemWithEndnotesAndAnOwnMark",
            "{\\rtf1\\ansi\\ftnnar\\aftnnrlc Here{\\super \\chftn{\\*\\footnote \\chftn\\pard\\plain{\\loch\\tab "
            "The note.}}} and{\\super \\chftn{\\*\\footnote\\ftnalt \\chftn\\pard\\plain{\\loch\\tab An endnote.}}} "
            "and{\\super *{\\*\\footnote *\\pard\\plain{\\loch\\tab Own.}}} on{\\super \\chftn{\\*\\footnote "
            "\\chftn\\pard\\plain{\\loch\\tab Second.}}}{\\super \\chftn{\\*\\footnote\\ftnalt \\chftn\\pard"
            "\\plain{\\loch\\tab Last.}}}.}",
            u"Here1 andi and* on2ii.",
            {u"The note.", u"An endnote.", u"*\tOwn.", u"Second.", u"Last."}},
        NoteCase{"StartAndLetters",
                 "{\\rtf1\\ftnstart5\\ftnnauc x{\\chftn}{\\footnote a}y{\\chftn}{\\footnote b}}",
                 u"xEyF",
                 {u"a", u"b"}},
        NoteCase{"ParagraphsLinksAndPairsRunOnInTheNote",
                 "{\\rtf1 x\\chftn{\\footnote one\\par two {\\field{\\*\\fldinst HYPERLINK \"https://a.b\"}{\\fldrslt "
                 "link}} \\u-10179?\\u-8704?}}",
                 u"x1",
                 {u"one two link \U0001F600"}}),
    [](const auto& info) { return info.param.name; });

// A \u of half a surrogate pair pairs only with the other half right after
// it in its paragraph; a half left lone reads as U+FFFD, so that the text
// stays well-formed UTF-16. Paragraphs here are compared as read, in UTF-16:
// in UTF-8 a lone half would read as U+FFFD all the same.
struct SurrogateCase {
  const char* name;
  std::string rtf;
  // One entry for each paragraph, so text after \par is checked apart and a final \par gives an
  // empty last entry.
  std::vector<std::u16string> plainTexts;
};

class Surrogates : public ::testing::TestWithParam<SurrogateCase> {};

TEST_P(Surrogates, PairOrReadAsReplacement) {
  const auto document = RtfDocument::parse(GetParam().rtf);
  EXPECT_FALSE(document->refusal().has_value()) << document->refusal()->toString();
  std::vector<std::u16string> texts;
  for (const RtfParagraph& paragraph : document->paragraphs()) texts.push_back(paragraph.plainText());
  EXPECT_EQ(texts, GetParam().plainTexts);
}

// Added to 65536, -10179 is 0xD83D, a high half, and -8704 is 0xDE00, a low half, which together
// make U+1F600; -10240 and -9216 are the first high and low halves, D800 and DC00. Of two highs
// before a low only the second finds its partner, so the first is replaced. Group braces between
// the halves do not part them, but a letter, a \par or the end of a link's text does.
INSTANTIATE_TEST_SUITE_P(
    Halves, Surrogates,
    ::testing::Values(
        SurrogateCase{"LoneHigh", "{\\rtf1\\ansi\\uc1 Lone \\u-10240? here.\\par}", {u"Lone \uFFFD here.", u""}},
        SurrogateCase{"LoneLow", "{\\rtf1 a\\u-9216?b}", {u"a\uFFFDb"}},
        SurrogateCase{"HighAtTheEnd", "{\\rtf1 a\\u-10179?}", {u"a\uFFFD"}},
        SurrogateCase{"PairSplitByAParagraph", "{\\rtf1 a\\u-10179?\\par \\u-8704?b}", {u"a\uFFFD", u"\uFFFDb"}},
        SurrogateCase{"TextBetweenTheHalves", "{\\rtf1 \\u-10179?x\\u-8704?}", {u"\uFFFDx\uFFFD"}},
        SurrogateCase{"GroupAroundTheHalves", "{\\rtf1 {\\b \\u-10179?}{\\i \\u-8704?}}", {u"\U0001F600"}},
        SurrogateCase{"TwoHighsThenALow", "{\\rtf1\\uc0 \\u-10179\\u-10179\\u-8704}", {u"\uFFFD\U0001F600"}},
        SurrogateCase{"HighEndsALinkText",
                      "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"https://example.org\"}{\\fldrslt x\\u-10179?}}"
                      "\\u-8704?}",
                      {u"x\uFFFD\uFFFD"}}),
    [](const auto& info) { return info.param.name; });

// Tables inside table cells, in the shapes writers give them. Every cell's
// text is read once, in reading order; rows and their properties add none.
struct NestedTableCase {
  const char* name;
  std::string rtf;
  std::vector<std::string> texts;  // the paragraphs that hold text
};

// Keeps the paragraphs that hold something other than spaces and tabs. An empty text gives npos
// and is dropped too, so cells and rows without words leave no trace, and a case lists just the
// words a reader would see.
std::vector<std::string> textsOf(const RtfDocument& document) {
  std::vector<std::string> texts;
  for (const RtfParagraph& paragraph : document.paragraphs()) {
    if (paragraph.text().find_first_not_of(u" \t") != std::u16string::npos) texts.push_back(toUtf8(paragraph.text()));
  }
  return texts;
}

// Opens the document group and leaves it open, so each case ends with the closing brace.
const std::string kHead = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}";
// Properties of a row of two cells, with their right edges at 4000 and 8000; it holds no text and
// no \row, which the users of the string add where the row ends.
const std::string kOuterRow = "\\trowd\\irow0\\irowband0\\lastrow\\ltrrow\\trgaph108\\trleft-108\\cellx4000\\cellx8000";
// kInnerRowEnd reads this string while globals are initialised, which happens in order of
// definition within a file, so this one has to stay above it; the same goes for kOuterRow and
// kOuterEnd.
const std::string kInnerRow = "\\trowd\\irow0\\irowband0\\lastrow\\ltrrow\\trgaph108\\trleft0\\cellx2000\\cellx4000";
// How Word ends an inner row: its properties, then a copy for readers that
// cannot nest tables.
const std::string kInnerRowEnd = "{\\*\\nesttableprops" + kInnerRow + "\\nestrow}{\\nonesttables\\par }";
// The first \nestcell stands in a group of its own and the second in the group of its text, so
// both ways of ending a nested cell are tried. \itap2 puts the cells in a table one level inside
// the outer one.
const std::string kNames =
    "\\pard\\intbl\\itap2 {\\insrsid1 Alice Smith}{\\insrsid1 \\nestcell }"
    "\\pard\\intbl\\itap2 {\\insrsid1 Bob Jones\\nestcell }";
// Adds the second outer cell and ends the row, with the row's properties repeated before \row. The
// first cell is not closed here, so a case puts its own \cell before this string.
const std::string kOuterEnd = "\\pard\\intbl\\itap1 {Right\\cell }\\pard\\intbl\\itap1 {" + kOuterRow + "\\row }";

class NestedTables : public ::testing::TestWithParam<NestedTableCase> {};

// The expected list is compared whole, so a name read twice from a flattened copy fails just as a
// lost cell does.
TEST_P(NestedTables, KeepEveryCellInReadingOrder) {
  const auto document = RtfDocument::parse(GetParam().rtf);
  EXPECT_FALSE(document->refusal().has_value()) << document->refusal()->toString();
  EXPECT_EQ(textsOf(*document), GetParam().texts);
}

// In \itap2Alice Smith the parameter ends at the first letter, so the name keeps its A although no
// space parts them. In the row without properties the second nested cell has only \nestcell and so
// drops out of textsOf, and Bob Jones stands in the outer row's second cell, after the inner
// table. Text within \*\nesttableprops counts when a writer puts the cells there, whereas
// \nonesttables does not, even where it repeats the names.
INSTANTIATE_TEST_SUITE_P(
    Shapes, NestedTables,
    ::testing::Values(
        NestedTableCase{"InnerTableFirstInTheCell",
                        kHead + kOuterRow + kNames + "\\pard\\intbl\\itap2 {" + kInnerRowEnd +
                            "}\\pard\\intbl\\itap1 {\\cell }" + kOuterEnd + "\\pard After.\\par}",
                        {"Alice Smith", "Bob Jones", "Right", "After."}},
        NestedTableCase{"TextBeforeAndAfterInTheSameCell",
                        kHead + kOuterRow + "\\pard\\intbl\\itap1 {Cast:\\par }" + kNames + "\\pard\\intbl\\itap2 " +
                            kInnerRowEnd + "\\pard\\intbl\\itap1 {and more\\cell }" + kOuterEnd + "}",
                        {"Cast:", "Alice Smith", "Bob Jones", "and more", "Right"}},
        NestedTableCase{"ThreeLevels",
                        kHead + kOuterRow +
                            "\\pard\\intbl\\itap3 Alice Smith\\nestcell\\pard\\intbl\\itap3 Bob Jones\\nestcell" +
                            "\\pard\\intbl\\itap3 "
                            "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par}" +
                            "\\pard\\intbl\\itap2 Carol Reed\\nestcell\\pard\\intbl\\itap2 " + kInnerRowEnd +
                            "\\pard\\intbl\\itap1\\cell" + kOuterEnd + "}",
                        {"Alice Smith", "Bob Jones", "Carol Reed", "Right"}},
        NestedTableCase{"CellEndsInsideNestedGroups",
                        kHead + kOuterRow +
                            "\\pard\\intbl\\itap2 {\\b {Alice Smith\\nestcell}{Bob \\i Jones\\nestcell}}" +
                            kInnerRowEnd + "{\\pard\\intbl\\itap1\\cell}" + kOuterEnd + "}",
                        {"Alice Smith", "Bob Jones", "Right"}},
        NestedTableCase{
            "NoSpaceAfterTheNestingLevel",
            kHead + kOuterRow + "\\pard\\intbl\\itap2Alice Smith\\nestcell\\pard\\intbl\\itap2Bob Jones\\nestcell" +
                "\\pard\\intbl\\itap2" + kInnerRowEnd + "\\pard\\intbl\\itap1\\cell\\pard\\intbl\\itap1Right\\cell" +
                "\\pard\\intbl\\itap1{" + kOuterRow + "\\row}}",
            {"Alice Smith", "Bob Jones", "Right"}},
        NestedTableCase{"RowPropertiesInRepeatedGroups",
                        kHead + "{" + kOuterRow + "}{" + kOuterRow + "}" + kNames + kInnerRowEnd + kInnerRowEnd +
                            "\\pard\\intbl\\itap1\\cell Right\\cell{" + kOuterRow + "\\row}{" + kOuterRow + "\\row}}",
                        {"Alice Smith", "Bob Jones", "Right"}},
        // A writer that puts the whole inner row, cells and all, inside the
        // row's properties.
        NestedTableCase{
            "CellTextInsideTheRowProperties",
            kHead + kOuterRow + "\\pard\\intbl Cast\\par{\\*\\nesttableprops" + kInnerRow +
                "\\pard\\intbl\\itap2 Alice Smith\\intbl \\itap2 \\nestcell \\pard\\intbl\\itap2 Bob Jones\\intbl "
                "\\itap2 \\nestcell \\pard \\intbl \\itap2 \\nestrow \\pard}\\intbl \\cell \\pard\\intbl Right\\cell "
                "\\row\\pard After.\\par}",
            {"Cast", "Alice Smith", "Bob Jones", "Right", "After."}},
        NestedTableCase{
            "RowPropertiesBeforeTheFirstText",
            kHead + kOuterRow + "{\\*\\nesttableprops" + kInnerRow +
                "\\pard\\intbl\\itap2 Alice Smith\\nestcell Bob Jones\\nestcell\\nestrow}\\intbl\\cell\\row}",
            {"Alice Smith", "Bob Jones"}},
        // The flattened copy for readers that cannot nest tables is not
        // read a second time.
        NestedTableCase{
            "FlattenedCopyWithTheNames",
            kHead + kOuterRow + kNames +
                "{\\*\\nesttableprops\\trowd\\cellx2000\\cellx4000\\nestrow}{\\nonesttables Alice Smith\\tab Bob "
                "Jones\\par}\\pard\\intbl\\itap1\\cell" +
                kOuterEnd + "}",
            {"Alice Smith", "Bob Jones", "Right"}},
        NestedTableCase{
            "CocoaRowWithoutProperties",
            kHead + "\\itap1\\trowd \\trgaph108\\trleft-108 \\gaph\\cellx4320\n\\pard\\intbl\\itap1\\pardeftab720"
                    "\n\\cf0 Cast\\cell \n\n\\itap2\\trowd \\trgaph108\\trleft-108 \\gaph\\cellx2160\n"
                    "\\pard\\intbl\\itap2\\pardeftab720\n\\cf0 Alice Smith\\nestcell \n\\pard\\intbl\\itap2\\nestcell "
                    "\\nestrow\n\\pard\\intbl\\itap1\\pardeftab720\n\\cf0 Bob Jones\\cell \\lastrow\\row}",
            {"Cast", "Alice Smith", "Bob Jones"}}),
    [](const auto& info) { return info.param.name; });

TEST(DecodeRanges, UnicodeUnitCoversItsFallback) {
  const auto document = RtfDocument::parse("{\\rtf1 a\\u8212\\'97b}");
  const auto& units = document->units();
  ASSERT_EQ(units.size(), 3u);
  EXPECT_EQ(units[1].unit, 0x2014);
  EXPECT_EQ(units[1].start, 8);
  EXPECT_EQ(units[1].end, 18);  // just after \'97
  EXPECT_EQ(units[2].start, 18);
}

// The line break between the two escapes falls within the character's range: \'93 is 19 to 22, CR
// and LF are 23 and 24, \'fa is 25 to 28. A hex escape takes two digits at most, so the b after fa
// is text, at 29, although b is itself a hex digit.
TEST(DecodeRanges, DoubleByteCharacterCoversBothBytes) {
  const auto document = RtfDocument::parse("{\\rtf1\\ansicpg932 a\\'93\r\n\\'fab}");
  const auto& units = document->units();
  ASSERT_EQ(units.size(), 3u);
  EXPECT_EQ(units[1].unit, 0x65E5);
  EXPECT_EQ(units[1].start, 19);  // from the first escape
  EXPECT_EQ(units[1].end, 29);    // to the end of the second
  EXPECT_EQ(units[2].start, 29);
  EXPECT_EQ(units[2].end, 30);
}

// The literal is split after \xe9 because C++ would read the following c and d as more hex digits.
// The bytes run a 7, b 8, E9 9, c 10, d 11, then {\b and its space at 12 to 15, e 16, f 17, the
// closing brace 18, \'e9 at 19 to 22 and g 23.
TEST(DecodeRanges, EveryByteOfTextIsItsOwnUnit) {
  const auto document = RtfDocument::parse(
      "{\\rtf1 ab\xe9"
      "cd{\\b ef}\\'e9g}");
  const auto& units = document->units();
  ASSERT_EQ(units.size(), 9u);
  const std::int64_t starts[] = {7, 8, 9, 10, 11, 16, 17, 19, 23};
  for (std::size_t i = 0; i < units.size(); ++i) {
    EXPECT_EQ(units[i].start, starts[i]) << i;
    EXPECT_EQ(units[i].end, i == 7 ? 23 : starts[i] + 1) << i;
  }
  EXPECT_EQ(units[2].unit, 0xE9);
  // The bold group changes the style and its closing brace brings the earlier one back, so the
  // unit after it equals the one before.
  EXPECT_NE(units[5].style, units[4].style);
  EXPECT_EQ(units[7].style, units[4].style);
}

TEST(DecodeRanges, BodyStartsAfterTheByteOrderMark) {
  const auto document = RtfDocument::parse("\xEF\xBB\xBF {\\rtf1\\ansi\\nouicompat Hi}");
  EXPECT_FALSE(document->refusal().has_value());
  // The mark takes 0 to 2, the space 3, the brace 4, \rtf1 5 to 9, \ansi 10 to 14 and \nouicompat
  // with its space 15 to 26, which leaves H at 27; offsets count from the start of the input, not
  // from the brace.
  EXPECT_EQ(document->paragraphs().at(0).record().startByte, 27);
  EXPECT_EQ(document->units()[0].start, 27);
}

// Settings met before the text still format it.
TEST(DecodeStyles, FormattingBeforeTheFirstTextHolds) {
  const auto document = RtfDocument::parse("{\\rtf1\\ansi\\nouicompat\\b\\fs28 Bold}");
  const auto& inlines = document->paragraphs().at(0).inlines();
  // \b and \fs28 come before the first text, so they must make no run of their own; std::get would
  // throw if the one inline were not a text run.
  ASSERT_EQ(inlines.size(), 1u);
  const auto& run = std::get<RtfTextRun>(inlines[0]);
  EXPECT_EQ(run.text, u"Bold");
  EXPECT_TRUE(run.style.bold);
  // The number of \fs as written, in half-points, so 28 means 14 points.
  EXPECT_EQ(run.style.size, 28);
}

TEST(DecodeRanges, PictureUnitCoversTheWholeGroup) {
  const std::string rtf = "{\\rtf1 {\\pict 0011}}";
  const auto document = RtfDocument::parse(rtf);
  const RtfAtom& atom = document->atoms().at(0);
  EXPECT_EQ(atom.kind, AtomKind::image);
  EXPECT_EQ(atom.start, 7);
  // The group runs from its brace at 7 to its closing brace at 18, and the end is exclusive.
  EXPECT_EQ(atom.end, 19);
  EXPECT_EQ(atom.rawText, u"\ufffc");
}

// Font 4 names no \fcharset and must leave no entry, rather than one with charset 0, which would
// look like font 0's explicit choice.
TEST(DecodeFonts, FontTableRecordsCharsets) {
  const auto document =
      RtfDocument::parse("{\\rtf1{\\fonttbl{\\f0\\fcharset0 A;}{\\f3\\fcharset77 B;}{\\f4 C;}}\\f0 x}");
  EXPECT_EQ(document->codePages().fontCharsets, (std::map<std::int64_t, std::int64_t>{{0, 0}, {3, 77}}));
}

struct FieldCase {
  const char* name;
  std::string instruction;
  AtomKind kind;
  // For a link or comment, the address or what follows its custom scheme; for another field, the
  // instruction's own text.
  std::u16string target;
};

class DecodeFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(DecodeFields, InstructionDecidesKindAndTarget) {
  const auto document =
      RtfDocument::parse("{\\rtf1 A{\\field{\\*\\fldinst{" + GetParam().instruction + "}}{\\fldrslt noted}}B}");
  ASSERT_EQ(document->atoms().size(), 1u);
  const RtfAtom& atom = document->atoms()[0];
  EXPECT_EQ(atom.kind, GetParam().kind);
  EXPECT_EQ(atom.target, GetParam().target);
  EXPECT_EQ(atom.displayText, u"noted");
  const RtfParagraph& paragraph = document->paragraphs()[0];
  EXPECT_EQ(paragraph.text(), u"A" + atom.placeholder() + u"B");
  EXPECT_EQ(paragraph.plainText(), u"AnotedB");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeFields,
    ::testing::Values(FieldCase{"Comment", "HYPERLINK \"scrivcmt://ABC-123\"", AtomKind::comment, u"ABC-123"},
                      FieldCase{"ScrivenerLink", "HYPERLINK \"scrivlnk://42\"", AtomKind::documentLink, u"42"},
                      FieldCase{"ItemLink", " HYPERLINK \"x-scrivener-item:U-1\"", AtomKind::documentLink, u"U-1"},
                      FieldCase{"WebLinkWithSwitches", "HYPERLINK \\l \\o  \"https://x.org/?a=1\"", AtomKind::hyperlink,
                                u"https://x.org/?a=1"},
                      FieldCase{"OtherField", "  PAGE \\* MERGEFORMAT ", AtomKind::field, u"PAGE  MERGEFORMAT"},
                      FieldCase{"HyperlinkIsCaseSensitive", "hyperlink \"a\"", AtomKind::field, u"hyperlink \"a\""},
                      FieldCase{"EscapedHexInInstruction", "HYPERLINK \"caf\\'e9\"", AtomKind::hyperlink,
                                u"caf\u00e9"}),
    [](const auto& info) { return info.param.name; });

TEST(DecodeFieldResult, ParagraphBreakInResultAddsNewlineAndEndsParagraph) {
  const auto document =
      RtfDocument::parse("{\\rtf1 A{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt one\\par two}}B}");
  // The \par counts twice: it ends the paragraph that holds the field, and it stands as a newline
  // in the field's displayed text.
  ASSERT_EQ(document->paragraphs().size(), 2u);
  EXPECT_EQ(document->atoms().at(0).displayText, u"one\ntwo");
}

// A field inside a field's result is no second field: its own result is
// part of the outer one's, and its instruction none of it.
TEST(DecodeFieldResult, NestedFieldIsNotASecondField) {
  const auto document = RtfDocument::parse(
      "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"a\"}{\\fldrslt x{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}y}}}");
  // One atom stands for both fields: the 3 from the inner result joins x and y, and PAGE appears
  // in neither string.
  ASSERT_EQ(document->atoms().size(), 1u);
  EXPECT_EQ(document->atoms()[0].displayText, u"x3y");
  EXPECT_EQ(document->atoms()[0].target, u"a");
}

}  // namespace
}  // namespace tavro::rtf
