/*
 * Checks what an utterance turns into, from the spoken words to the formatted insertion or the
 * command to run. Each table row passes the text before the caret and the quotation state to
 * parseUtterance, and test::describe turns the result into a string for comparison. The quotation
 * state goes in and comes out with the result, which lets a quotation span several utterances. The
 * remaining tests cover settings the table leaves at their defaults and two helpers, scene
 * headings and edit distance.
 */
#include <tavro_voice_grammar/parser.hpp>

#include "describe.hpp"

#include <gtest/gtest.h>

namespace tavro::voice {
namespace {

using test::describe;
using test::u16;
using test::u8;

// One row, filled by position: the first three fields are the situation, then come the utterance
// and what it must give.
struct FormatterCase {
  // Decides spacing and the first capital: "world again" gets a leading space after "Hello", while
  // "the end" becomes " The end" after "It was late."
  std::string preceding;
  // Tells the formatter which way a bare "quote" goes. When true, "there quote" closes the
  // quotation and gives " there”"; when false, "quote hi" opens one.
  bool quoteOpen;
  // When false, recognised punctuation is dropped along with the capitals that came with it: "Then
  // we left." after "So" gives " then we left".
  bool automaticPunctuation;
  std::string utterance;
  // The number in Insert[n] is how many code units before the caret are replaced. A comma after
  // "Hello." takes back one, a question mark after "Wait..." three, and a comma after “Stop.” two,
  // because the closing quote is written again behind the comma. An empty string means no action,
  // as for "?!" alone. NearMiss holds the words heard, the phrase they resemble and its command.
  std::string actions;  // as test::describe writes them
  bool quoteOpenAfter;
};

// One table for the parser and the formatter behind it: what an utterance
// becomes, given the text before the caret and the grammar state.
const std::vector<FormatterCase> kFormatterCases{
    // Commands after the prefix, shortcuts, and their near misses.
    {"", false, true, "Edit new paragraph", "Run:NewParagraph", false},
    {"", false, true, "new paragraph", "Run:NewParagraph", false},
    {"Hello", false, true, "new para", "Insert[0]: new para", false},
    {"", false, true, "edit new para", "Run:NewParagraph", false},
    {"", false, true, "Edit replace the cat with a dog", "Run:Replace(the cat|a dog)", false},
    {"", false, true, "edit replace comma with full stop", "Run:Replace(comma|.)", false},
    {"", false, true, "Edit insert very before happy", "Run:InsertRelative(very|before|happy)", false},
    {"", false, true, "edit insert comma after was", "Run:InsertRelative(,|after|was)", false},
    {"", false, true, "Edit new paragrph", "NearMiss:Edit new paragrph|edit new paragraph|NewParagraph", false},
    {"", false, true, "Edit select lust sentence", "Run:Select(lust sentence)", false},
    {"", false, true, "edit new lime", "NearMiss:Edit new lime|edit new line|NewLine", false},
    {"", false, true, "Edit", "Unmatched:", false},
    {"", false, true, "edit, make it sadder.", "Unmatched:make it sadder", false},
    {"", false, true, "Scratch dat", "NearMiss:Scratch dat|scratch that|ScratchThat", false},
    {"", false, true, "verbatim scratch dat", "Insert[0]:Scratch dat", false},
    {"", false, true, "edit accept", "Unmatched:accept", false},
    {"", false, true, "edit delete word", "Run:DeleteUnit(word)", false},
    {"", false, true, "edit delete the old mill", "Run:DeletePhrase(the old mill)", false},
    {"", false, true, "edit capitalize the mill", "Run:CapitalisePhrase(the mill)", false},
    {"", false, true, "edit title The Long Road, part two", "Run:SetTitle(The Long Road, part two)", false},
    {"", false, true, "edit add Marguerite to names", "Run:AddToNames(Marguerite)", false},
    {"", false, true, "edit character old tom", "Run:Character(OLD TOM)", false},
    {"", false, true, "edit speaker Anna", "Run:SpeakerTag(Anna)", false},
    {"", false, true, "edit scene heading interior kitchen night", "Run:SceneHeading(INT. KITCHEN – NIGHT)", false},
    {"", false, true, "edit what can I say?", "Run:WhatCanISay", false},
    {"", false, true, "?!", "", false},
    // Dictation: spacing and capitals from the text before the caret.
    {"Hello", false, true, "world again", "Insert[0]: world again", false},
    {"", false, true, "hello there", "Insert[0]:Hello there", false},
    {"It was late.", false, true, "the end", "Insert[0]: The end", false},
    {"Hello,", false, true, "World.", "Insert[0]: world.", false},
    {"Hello.", false, true, "comma", "Insert[1]:,", false},
    {"Wait...", false, true, "question mark", "Insert[3]:?", false},
    {"He said", false, true, "I think so", "Insert[0]: I think so", false},
    // Quotations, also across utterances.
    {"He whispered", false, true, "open quote hello close quote", "Insert[0]: “Hello”", false},
    {"He said", false, true, "quote hi", "Insert[0]: “Hi", true},
    {"He said “Hi", true, true, "there quote", "Insert[0]: there”", false},
    {"“Stop!”", false, true, "comma", "", false},
    {"“Stop.”", false, true, "comma", "Insert[2]:,”", false},
    {"", false, true, "open quote, Hello", "Insert[0]:“Hello", true},
    {"She said", false, true, "quote yes quote comma and left", "Insert[0]: “Yes,” and left", false},
    {"She said", false, true, "quote yes full stop quote comma and left", "Insert[0]: “Yes.” and left", false},
    // Spoken and recognised punctuation reconciled.
    {"", false, true, "don apostrophe t", "Insert[0]:Don’t", false},
    {"It was", false, true, "rock apostrophe n roll", "Insert[0]: rock’ n roll", false},
    {"Yes", false, true, "comma,", "Insert[0]:,", false},
    {"Yes", false, true, ", comma", "Insert[0]:,", false},
    {"", false, false, "Hello, world.", "Insert[0]:Hello world", false},
    {"So", false, false, "Then we left.", "Insert[0]: then we left", false},
    {"It was", false, true, "the verbatim comma key", "Insert[0]: the comma key", false},
    {"A", false, true, "word dash word", "Insert[0]: word—word", false},
    {"A", false, true, "word – word", "Insert[0]: word–word", false},
    {"It is", false, true, "Late. Full stop. Then", "Insert[0]: Late. Then", false},
    {"Open", false, true, "open bracket, aside close bracket", "Insert[0]: (aside)", false},
};

// Some rows guard the border between commands and dictation. "new para" is plain text without the
// prefix but a command after "edit". "verbatim" turns "scratch dat" into dictation where it would
// otherwise be a near miss. "select lust sentence" runs as a phrase selection, since Select
// accepts free text.
TEST(ParserAndFormatter, CaseTable) {
  for (const auto& c : kFormatterCases) {
    // Built afresh for each row, so no setting carries over from one row to the next.
    GrammarConfigParams params;
    params.automaticPunctuation = c.automaticPunctuation;
    const GrammarConfig config(params);
    const auto result =
        parseUtterance(u16(c.utterance), config, TextContext{u16(c.preceding)}, GrammarState{c.quoteOpen});
    EXPECT_EQ(describe(result), c.actions) << "utterance: " << c.utterance << " after: " << c.preceding;
    // Checked apart from the actions, because the described string does not show whether a
    // quotation was left open.
    EXPECT_EQ(result.state.quoteOpen, c.quoteOpenAfter) << "utterance: " << c.utterance;
  }
}

// Counterpart of the table row where "edit accept" is unmatched under the default settings.
TEST(ParserAndFormatter, AiCommandsCountOnlyWhenEnabled) {
  GrammarConfigParams params;
  params.aiEnabled = true;
  const GrammarConfig config(params);
  // The two empty arguments stand for no text before the caret and a default grammar state.
  EXPECT_EQ(describe(parseUtterance(u"edit accept", config, {}, {})), "Run:Accept");
  EXPECT_EQ(describe(parseUtterance(u"edit try again", config, {}, {})), "Run:TryAgain");
}

TEST(ParserAndFormatter, ConfiguredPhrasesAndPrefix) {
  // The new phrase list replaces the built-in one for that command, so "undo" no longer matches
  // after the prefix. The prefix is compared without regard to case.
  const auto config = GrammarConfig().copyWith(u"Computer", {{CommandKind::undo, {u"take that back"}}});
  EXPECT_EQ(describe(parseUtterance(u"computer take that back", config, {}, {})), "Run:Undo");
  EXPECT_EQ(describe(parseUtterance(u"computer undo", config, {}, {})), "Unmatched:undo");
  // With "Computer" as the prefix, "edit" is an ordinary word, so the utterance is inserted with a
  // capital as the start of the text.
  EXPECT_EQ(describe(parseUtterance(u"edit undo", config, {}, {})), "Insert[0]:Edit undo");
}

// A time of day at the end is set off with an en dash, whether or not "dash" was spoken, and may
// be two words, as in "moments later". "int night" gets no dash because no place stands between
// the two. Without a leading interior or exterior the words are merely upper-cased.
TEST(ParserAndFormatter, SceneHeadings) {
  const auto heading = [](std::vector<std::u16string> words) { return u8(sceneHeadingText(words)); };
  EXPECT_EQ(heading({u"interior", u"kitchen", u"night"}), "INT. KITCHEN – NIGHT");
  EXPECT_EQ(heading({u"int", u"ext", u"car", u"dash", u"early", u"morning"}), "INT./EXT. CAR – EARLY MORNING");
  EXPECT_EQ(heading({u"exterior", u"garden", u"moments", u"later"}), "EXT. GARDEN – MOMENTS LATER");
  EXPECT_EQ(heading({u"int", u"night"}), "INT. NIGHT");
  EXPECT_EQ(heading({u"Ext", u"Int", u"Café"}), "EXT./INT. CAFÉ");
  EXPECT_EQ(heading({u"the", u"roof"}), "THE ROOF");
}

TEST(ParserAndFormatter, EditDistanceCountsCodeUnits) {
  EXPECT_EQ(editDistance(u"paragraph", u"paragrph"), 1);
  EXPECT_EQ(editDistance(u"", u"abc"), 3);
  // Two substitutions and one insertion: k to s, e to i, and the added g.
  EXPECT_EQ(editDistance(u"kitten", u"sitting"), 3);
}

}  // namespace
}  // namespace tavro::voice
