/*
 * Checks how text kept in a recovery journal is brought back: merged with the text saved since,
 * shared out when the document was split, and counted in words the file lacks. The table-driven
 * tests write each text as pairs of paragraph id and text, build documents from them with textOf,
 * call the function under test and compare the result. mergeRecovery and recoveryOfPart also take
 * the text both sides started from, which lets a change be told from words that were there before.
 * The pairs carry no formatting, so one separate test compares the runs themselves.
 */
#include "tavro/editor/recovery_merge.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tavro::editor {
namespace {

using format::DocumentText;
using format::Paragraph;
using format::Run;

using Lines = std::vector<std::pair<std::string, std::string>>;  // id, text

// Builds a document with one unformatted run per pair, in the order given. An empty text still
// gives a paragraph that holds one empty run, so "no words" and "no paragraph" stay different
// inputs.
DocumentText textOf(const Lines& lines) {
  std::vector<Paragraph> paragraphs;
  for (const auto& [id, text] : lines) paragraphs.emplace_back(id, std::vector<Run>{Run{platform::toUtf16(text)}});
  return DocumentText(std::move(paragraphs));
}

// The way back from textOf for comparisons. It reads the plain text of each paragraph, so how the
// text is cut into runs does not matter here, while ids, their order and the exact words do.
Lines linesOf(const DocumentText& text) {
  Lines lines;
  for (const Paragraph& paragraph : text.paragraphs()) {
    lines.emplace_back(paragraph.id(), platform::toUtf8(paragraph.plainText()));
  }
  return lines;
}

// One three-way merge: base is the common starting text, journal and saved are the two sides that
// moved on from it, and merged is the exact result expected, in paragraph order.
struct MergeCase {
  std::string name;
  Lines base, journal, saved, merged;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case by its name in
// messages, instead of dumping the bytes of the struct.
void PrintTo(const MergeCase& c, std::ostream* out) { *out << c.name; }

class RecoveryMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(RecoveryMergeTest, keepsWhatEitherSideAdded) {
  const MergeCase& c = GetParam();
  // The argument order matters: the starting text comes first, then the journal, then the saved
  // text. The two sides are not interchangeable, since where both add at one place the journal's
  // words come first.
  EXPECT_EQ(linesOf(mergeRecovery(textOf(c.base), textOf(c.journal), textOf(c.saved))), c.merged);
}

// The starting text shared by most of the cases. Paragraphs are matched by id, so a case changes a
// paragraph by repeating its id with other text, deletes it by leaving the id out and adds one
// with an id not used here.
const Lines base{{"a", "One."}, {"b", "The night train left."}, {"c", "Three."}};

// When both sides touch a paragraph, nothing either one added is dropped. From "The night train
// left." the journal makes "day" and the saved text "last" out of "night"; the removed word goes
// and both new ones stay, giving "The day last train left." Words that both sides added alike
// appear once. A deletion gives way to a change: the journal drops "a" and "c", but "c" became
// "Three, typed." on the saved side, so just "a" disappears. The same holds the other way round
// for "b", deleted in the saved text but changed in the journal.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecoveryMergeTest,
    ::testing::Values(
        MergeCase{"NothingSavedSinceGivesTheJournalExactly",
                  base,
                  {{"a", "One."}, {"c", "Three, changed."}, {"n", "New."}},
                  base,
                  {{"a", "One."}, {"c", "Three, changed."}, {"n", "New."}}},
        MergeCase{"AJournalLikeTheSavedTextChangesNothing",
                  base,
                  base,
                  {{"a", "One."}, {"b", "The night train left."}, {"c", "Three!"}},
                  {{"a", "One."}, {"b", "The night train left."}, {"c", "Three!"}}},
        MergeCase{"EachSideChangedAnotherParagraph",
                  base,
                  {{"a", "One, journalled."}, {"b", "The night train left."}, {"c", "Three."}},
                  {{"a", "One."}, {"b", "The night train left."}, {"c", "Three, typed."}},
                  {{"a", "One, journalled."}, {"b", "The night train left."}, {"c", "Three, typed."}}},
        MergeCase{"BothAddedToOneParagraphJournalFirst",
                  base,
                  {{"a", "One."}, {"b", "The night train left. Rain fell."}, {"c", "Three."}},
                  {{"a", "One."}, {"b", "The night train left. She waved."}, {"c", "Three."}},
                  {{"a", "One."}, {"b", "The night train left. Rain fell. She waved."}, {"c", "Three."}}},
        MergeCase{"BothAddedInDifferentPlacesOfOneParagraph",
                  base,
                  {{"a", "One."}, {"b", "The late night train left."}, {"c", "Three."}},
                  {{"a", "One."}, {"b", "The night train left at dawn."}, {"c", "Three."}},
                  {{"a", "One."}, {"b", "The late night train left at dawn."}, {"c", "Three."}}},
        MergeCase{"TheSameWordsTypedAgainAreKeptOnce",
                  base,
                  {{"a", "One."}, {"b", "The night train left early."}, {"c", "Three."}},
                  {{"a", "One."}, {"b", "The night train left early."}, {"c", "Three. More."}},
                  {{"a", "One."}, {"b", "The night train left early."}, {"c", "Three. More."}}},
        MergeCase{"BothReplacedOneWordBothAreKept",
                  base,
                  {{"a", "One."}, {"b", "The day train left."}, {"c", "Three."}},
                  {{"a", "One."}, {"b", "The last train left."}, {"c", "Three."}},
                  {{"a", "One."}, {"b", "The day last train left."}, {"c", "Three."}}},
        MergeCase{"NewParagraphsOfBothSidesStayWhereTheyWere",
                  base,
                  {{"a", "One."},
                   {"j1", "Journal one."},
                   {"j2", "Journal two."},
                   {"b", "The night train left."},
                   {"c", "Three."}},
                  {{"a", "One."}, {"b", "The night train left."}, {"c", "Three."}, {"t1", "Typed after."}},
                  {{"a", "One."},
                   {"j1", "Journal one."},
                   {"j2", "Journal two."},
                   {"b", "The night train left."},
                   {"c", "Three."},
                   {"t1", "Typed after."}}},
        MergeCase{"ANewFirstParagraphOfTheJournalStaysFirst",
                  base,
                  {{"j0", "Opening."}, {"a", "One."}, {"b", "The night train left."}, {"c", "Three."}},
                  {{"a", "One."}, {"b", "The night train left."}, {"c", "Three. Typed."}},
                  {{"j0", "Opening."}, {"a", "One."}, {"b", "The night train left."}, {"c", "Three. Typed."}}},
        MergeCase{"AParagraphTheJournalDeletedGoesUnlessChangedSince",
                  base,
                  {{"b", "The night train left."}},
                  {{"a", "One."}, {"b", "The night train left."}, {"c", "Three, typed."}},
                  {{"b", "The night train left."}, {"c", "Three, typed."}}},
        MergeCase{"AParagraphDeletedSinceComesBackWhenTheJournalChangedIt",
                  base,
                  {{"a", "One."}, {"b", "The night train left at last."}, {"c", "Three."}},
                  {{"a", "One."}, {"c", "Three, typed."}},
                  {{"a", "One."}, {"b", "The night train left at last."}, {"c", "Three, typed."}}},
        // A crash after the merged text was journalled and before the file
        // held it: recovering it again loses nothing typed the first time.
        MergeCase{"RecoveringAMergedJournalAgainKeepsEverything",
                  {{"a", "One."}, {"t", "Typed."}},
                  {{"a", "One. Journalled."}, {"t", "Typed."}},
                  {{"a", "One."}, {"t", "Typed."}},
                  {{"a", "One. Journalled."}, {"t", "Typed."}}}),
    [](const auto& info) { return info.param.name; });

// Text neither side changed keeps the saved formatting; the journal's words
// keep theirs.
TEST(RecoveryMergeFormattingTest, keepsEachSidesRuns) {
  // The starting text has no formatting, so a flag seen in the result must have come from one of
  // the two sides.
  const DocumentText original({Paragraph("p", {format::Run{u"Rain fell."}})});
  // The space before "Hard." belongs to the unflagged run. That decides where the runs of the
  // merged text are cut.
  const DocumentText journal({Paragraph("p", {format::Run{u"Rain fell. "}, format::Run{u"Hard.", true}})});
  // This side formats "Rain" without changing its letters and adds " Soft." at the same place
  // where the journal added " Hard.", so formatting and word order are both put to the test.
  const DocumentText saved({Paragraph("p", {format::Run{u"Rain", false, true}, format::Run{u" fell. Soft."}})});
  const DocumentText merged = mergeRecovery(original, journal, saved);
  ASSERT_EQ(merged.paragraphs().size(), 1u);
  EXPECT_EQ(merged.paragraphs()[0].plainText(), u"Rain fell. Hard. Soft.");
  // Four runs remain. "Rain" keeps the flag of the saved side. " fell." from the saved text and
  // the journal's unflagged space have equal formatting and form one run, " fell. ". "Hard." keeps
  // the journal's flag, and " Soft." follows without one.
  EXPECT_EQ(merged.paragraphs()[0].runs(),
            (std::vector<format::Run>{format::Run{u"Rain", false, true}, format::Run{u" fell. "},
                                      format::Run{u"Hard.", true}, format::Run{u" Soft."}}));
}

// A text split in two while journal text to recover was offered: each
// paragraph's edits go to the part that holds it, and a paragraph the
// journal added goes with the one it followed.
struct PartsCase {
  std::string name;
  // whole is the text before the split and journal the edits made to it. first and second are the
  // two documents the split left, before anything is recovered into them.
  Lines whole, journal, first, second;
  // The text expected for each part after recovery, in the same order as first and second.
  std::pair<Lines, Lines> recovered;
};

void PrintTo(const PartsCase& c, std::ostream* out) { *out << c.name; }

class RecoveryOfPartTest : public ::testing::TestWithParam<PartsCase> {};

TEST_P(RecoveryOfPartTest, givesEachPartItsOwnParagraphsOnly) {
  const PartsCase& c = GetParam();
  const DocumentText whole = textOf(c.whole), journal = textOf(c.journal);
  const DocumentText first = textOf(c.first), second = textOf(c.second);
  // The part to recover is the third argument and the other part the fourth. Swapping them on the
  // next call asks the same question for the other half, so an edit that landed in both parts or
  // in neither would fail one of the two checks.
  EXPECT_EQ(linesOf(recoveryOfPart(whole, journal, first, second)), c.recovered.first);
  EXPECT_EQ(linesOf(recoveryOfPart(whole, journal, second, first)), c.recovered.second);
}

// Paragraphs the journal added have an id that neither part knows, so their place comes from their
// neighbours. "n1" follows "a" into the first part and "n2" follows "c" into the second; "n0"
// follows nothing and goes to the first part, ahead of "a". In the last case the split cut "b"
// itself: the part that kept the id gets the inserted word and becomes "The late night", while the
// remainder under the new id "t" stays "train left."
INSTANTIATE_TEST_SUITE_P(
    Cases, RecoveryOfPartTest,
    ::testing::Values(PartsCase{"AMovedParagraphsEditGoesWithIt",
                                base,
                                {{"a", "One."}, {"b", "The night train left."}, {"c", "Three, kept."}},
                                {{"a", "One."}},
                                {{"b", "The night train left."}, {"c", "Three."}},
                                {{{"a", "One."}}, {{"b", "The night train left."}, {"c", "Three, kept."}}}},
                      PartsCase{"AddedParagraphsFollowTheOneTheyFollowed",
                                base,
                                {{"n0", "Before."},
                                 {"a", "One."},
                                 {"n1", "After one."},
                                 {"b", "The night train left."},
                                 {"c", "Three."},
                                 {"n2", "Last."}},
                                {{"a", "One."}},
                                {{"b", "The night train left."}, {"c", "Three."}},
                                {{{"n0", "Before."}, {"a", "One."}, {"n1", "After one."}},
                                 {{"b", "The night train left."}, {"c", "Three."}, {"n2", "Last."}}}},
                      PartsCase{"TheJournalsDeletionHoldsInThePartOfTheParagraph",
                                base,
                                {{"a", "One."}, {"c", "Three."}},
                                {{"a", "One."}, {"b", "The night train left."}},
                                {{"c", "Three."}},
                                {{{"a", "One."}}, {{"c", "Three."}}}},
                      PartsCase{"TheCutParagraphsEditStaysInItsFirstHalf",
                                base,
                                {{"a", "One."}, {"b", "The late night train left."}, {"c", "Three."}},
                                {{"a", "One."}, {"b", "The night"}},
                                {{"t", "train left."}, {"c", "Three."}},
                                {{{"a", "One."}, {"b", "The late night"}}, {{"t", "train left."}, {"c", "Three."}}}}),
    [](const auto& info) { return info.param.name; });

struct CountCase {
  std::string name;
  // Each string becomes the text of a single paragraph with the same id on both sides, so the
  // count rests on the words alone.
  std::string file, journal;
  std::size_t words;
};

void PrintTo(const CountCase& c, std::ostream* out) { *out << c.name; }

class UnsavedWordsTest : public ::testing::TestWithParam<CountCase> {};

// Without a third argument the journal is compared with the file directly. The order matters here
// too: words the file has and the journal lacks add nothing to the count.
TEST_P(UnsavedWordsTest, countsTheJournalsAdditionsOnly) {
  const CountCase& c = GetParam();
  EXPECT_EQ(unsavedWords(textOf({{"p", c.file}}), textOf({{"p", c.journal}})), c.words);
}

// An entry typed on a text the file has moved on from: the words the file
// as it now is lacks, of those typed since that text.
struct TypedOnCase {
  std::string name;
  // typedOn is the text the journal entry began from, file the text as it was saved later, and
  // journal the entry itself.
  std::string typedOn, file, journal;
  std::size_t words;
};

void PrintTo(const TypedOnCase& c, std::ostream* out) { *out << c.name; }

class UnsavedWordsTypedOnAnOlderTextTest : public ::testing::TestWithParam<TypedOnCase> {};

TEST_P(UnsavedWordsTypedOnAnOlderTextTest, countsWhatTheFileAsItIsLacks) {
  const TypedOnCase& c = GetParam();
  // The second paragraph is the same in all three texts and must add nothing to the count.
  const format::DocumentText typedOn = textOf({{"p", c.typedOn}, {"q", "Second words here."}});
  // The older text is passed by address as the optional third argument. A word counts when it was
  // typed since that text and the file still lacks it.
  EXPECT_EQ(unsavedWords(textOf({{"p", c.file}, {"q", "Second words here."}}),
                         textOf({{"p", c.journal}, {"q", "Second words here."}}), &typedOn),
            c.words);
}

// On an empty older text, "Call me words. j1 j2" is five typed words, of which the file already
// has three, so 2 remain. In the second case the file lacks "words." because it now reads
// "WORDS."; that word was in the older text and so was not typed since, which leaves only "Kept."
// to count.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnsavedWordsTypedOnAnOlderTextTest,
    ::testing::Values(TypedOnCase{"WordsSavedSinceAreNotCounted", "", "Call me words.", "Call me words. j1 j2", 2},
                      TypedOnCase{"WordsAWriterReplacedAreNotCounted", "Call me words.", "Call me WORDS.",
                                  "Call me words. Kept.", 1},
                      TypedOnCase{"AllTypedWhenTheFileIsStillAsTypedOn", "Call", "Call", "Call me words.", 2}),
    [](const auto& info) { return info.param.name; });

// A replaced word counts once, for the new word: "night" to "day" gives 1. Deleting "night" gives
// 0. With an empty file each of the five words in the journal counts.
INSTANTIATE_TEST_SUITE_P(Cases, UnsavedWordsTest,
                         ::testing::Values(CountCase{"ThreeWordsAddedToSixteen",
                                                     "One two three four five six seven eight nine ten eleven "
                                                     "twelve thirteen.",
                                                     "One two three four five six seven eight nine ten eleven "
                                                     "twelve thirteen. And three more.",
                                                     3},
                                           CountCase{"AReplacedWordCounts", "The night train.", "The day train.", 1},
                                           CountCase{"OnlyDeletedWords", "The night train left.", "The train left.", 0},
                                           CountCase{"AnEmptyFile", "", "Every word is new here.", 5}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tavro::editor
