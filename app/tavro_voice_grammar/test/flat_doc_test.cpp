/*
 * Runs editing commands on flat documents and compares the whole outcome as one marked string.
 * docOf turns a string such as "ab|c" into a FlatDoc, applyCommand edits it, and marked writes the
 * result back in the same notation, so text, caret and selection are checked together. The case
 * table also fixes the status, the message and the destructive flag of each command. A second test
 * builds its document by hand, because the notation cannot express offsets that lie outside the
 * text.
 */
#include <tavro_voice_grammar/flat_doc.hpp>

#include "describe.hpp"

#include <gtest/gtest.h>

namespace tavro::voice {
namespace {

using test::u16;
using test::u8;

// A flat document written with its caret as "|" and its selection in
// "[" and "]".
FlatDoc docOf(std::string_view marked) {
  // Fields whose marker is absent keep the defaults of FlatDoc, so a row without brackets has no
  // selection. The three marker characters cannot occur in the text itself.
  FlatDoc doc;
  for (const char16_t c : u16(marked)) {
    // Markers are not stored, so the length so far is the offset of the next kept character, in
    // UTF-16 code units. "a [big] dog|" gives the text "a big dog" with a selection from 2 to 5
    // and the caret at 9.
    const auto here = static_cast<int>(doc.text.size());
    if (c == u'|') {
      doc.caret = here;
    } else if (c == u'[') {
      doc.selStart = here;
    } else if (c == u']') {
      doc.selEnd = here;
    } else {
      doc.text.push_back(c);
    }
  }
  return doc;
}

// Inverse of docOf for offsets within the text; an offset outside it matches no position and
// leaves its marker out. Brackets are written only when both ends of the selection are set.
std::string marked(const FlatDoc& doc) {
  std::u16string out;
  // Runs one position past the last character so that markers at the end of the text are written
  // too.
  for (std::size_t i = 0; i <= doc.text.size(); ++i) {
    const auto at = static_cast<int>(i);
    // At one offset the order is "]", then "|", then "[". The expected strings must follow it: a
    // caret at the end of a selection reads "[cat]|", and one at its start reads "|[cat]".
    if (doc.selEnd == at && doc.selStart) out += u']';
    if (doc.caret == at) out += u'|';
    if (doc.selStart == at && doc.selEnd) out += u'[';
    if (i < doc.text.size()) out += doc.text[i];
  }
  return u8(out);
}

// Gives failures a readable name instead of a number. The switch has no default, so compilers that
// check enum switches can report an enumerator added later.
const char* statusName(EditStatus status) {
  switch (status) {
    case EditStatus::applied: return "applied";
    case EditStatus::notFound: return "notFound";
    case EditStatus::notTextLocal: return "notTextLocal";
  }
  return "?";
}

// One row of the table, filled by position, so the order of the fields matters to the rows below.
struct Case {
  std::string doc;
  Command command;
  // The text that the last dictation put in, where {} means none. ScratchThat removes it only if
  // it stands before the caret: with "xyz" remembered, "abc|" stays as it is and reports notFound.
  std::optional<std::u16string> lastInserted;
  std::string after;  // the marked document afterwards
  EditStatus status;
  std::string message;
  // True in the rows that delete or replace text, false for insertions, selections, changes of
  // case, caret moves and commands that change nothing.
  bool destructive;
};

// "\n" separates paragraphs and U+2028 breaks a line inside one; deleting a word crosses neither.
// A selection wins over the remembered insertion, as "a [big] dog|" shows. Deletions take the
// neighbouring space along, so "the old mill stood" becomes "the stood" with one space. Phrases
// match whole words without regard to case, so "cat" skips "category". In "İİ the cat sat" the
// word starts at 7, but at 9 in a lower-cased copy, so offsets found in such a copy would hit the
// wrong characters.
const std::vector<Case> kCases{
    {"I said hello world|.", ScratchThat{}, u"hello world", "I said|.", EditStatus::applied, "Scratched", true},
    {"I said hello world|", DeleteThat{}, u" hello world", "I said|", EditStatus::applied, "Scratched", true},
    {"a [big] dog|", ScratchThat{}, u"dog", "a dog|", EditStatus::applied, "Deleted selection", true},
    {"abc|", ScratchThat{}, u"xyz", "abc|", EditStatus::notFound, "Nothing to scratch", false},
    {"abc|", ScratchThat{}, std::nullopt, "abc|", EditStatus::notFound, "Nothing to scratch", false},
    {"The quick fox |", DeleteUnit{TextUnit::word}, {}, "The quick|", EditStatus::applied, "Deleted word", true},
    {"One\n|Two", DeleteUnit{TextUnit::word}, {}, "One\n|Two", EditStatus::notFound, "Nothing to delete", false},
    {"one\u2028two |", DeleteUnit{TextUnit::word}, {}, "one\u2028|", EditStatus::applied, "Deleted word", true},
    {"One. Two three.|", DeleteUnit{TextUnit::sentence}, {}, "One.|", EditStatus::applied, "Deleted sentence", true},
    {"He left. “Go!” She ran|",
     DeleteUnit{TextUnit::sentence},
     {},
     "He left. “Go!”|",
     EditStatus::applied,
     "Deleted sentence",
     true},
    {"First para.\n|Second.",
     DeleteUnit{TextUnit::paragraph},
     {},
     "|Second.",
     EditStatus::applied,
     "Deleted paragraph",
     true},
    {"First.\nSecond one.|",
     DeleteUnit{TextUnit::paragraph},
     {},
     "First.|",
     EditStatus::applied,
     "Deleted paragraph",
     true},
    {"|First.", DeleteUnit{TextUnit::paragraph}, {}, "|First.", EditStatus::notFound, "Nothing to delete", false},
    {"the cat and the category|",
     Select{u"cat"},
     {},
     "the [cat]| and the category",
     EditStatus::applied,
     "Selected 'cat'",
     false},
    {"a cat|", Select{u"dog"}, {}, "a cat|", EditStatus::notFound, "Couldn't find 'dog'", false},
    {"John|", Replace{u"john", u"peter"}, {}, "Peter|", EditStatus::applied, "Replaced 'john' with 'peter'", true},
    {"Hello, world|", Replace{u",", u";"}, {}, "Hello; world|", EditStatus::applied, "Replaced ',' with ';'", true},
    {"She was happy.|",
     InsertRelative{u"very", RelativePosition::before, u"happy"},
     {},
     "She was very happy.|",
     EditStatus::applied,
     "Inserted 'very'",
     false},
    {"She was happy.|",
     InsertRelative{u",", RelativePosition::after, u"was"},
     {},
     "She was, happy.|",
     EditStatus::applied,
     "Inserted ','",
     false},
    {"It rained. she left|",
     InsertRelative{u"then", RelativePosition::before, u"she"},
     {},
     "It rained. Then she left|",
     EditStatus::applied,
     "Inserted 'then'",
     false},
    {"the old mill stood|",
     DeletePhrase{u"old mill"},
     {},
     "the stood|",
     EditStatus::applied,
     "Deleted 'old mill'",
     true},
    {"[the old mill]|", CapThat{}, {}, "[The Old Mill]|", EditStatus::applied, "✓ cap that", false},
    {"it was grand |", AllCapsThat{}, {}, "it was GRAND |", EditStatus::applied, "✓ all caps that", false},
    {"one\u2028two|", AllCapsThat{}, {}, "one\u2028TWO|", EditStatus::applied, "✓ all caps that", false},
    {"a straße|", AllCapsThat{}, {}, "a STRASSE|", EditStatus::applied, "✓ all caps that", false},
    {"\n|", CapThat{}, {}, "\n|", EditStatus::notFound, "Nothing to change", false},
    {"by the old mill|",
     CapitalisePhrase{u"old mill"},
     {},
     "by the Old Mill|",
     EditStatus::applied,
     "Capitalised 'old mill'",
     false},
    {"One. Two three. |",
     SelectLastSentence{},
     {},
     "One. [Two three.]| ",
     EditStatus::applied,
     "Selected sentence",
     false},
    {"One\n  |", SelectLastSentence{}, {}, "One\n  |", EditStatus::notFound, "Nothing to select", false},
    {"|Hello", SceneBreak{}, {}, "#\n|Hello", EditStatus::applied, "✓ scene break", false},
    {"Hello  |world", SceneBreak{}, {}, "Hello\n#\n|world", EditStatus::applied, "✓ scene break", false},
    {"Hello  |world", NewLine{}, {}, "Hello\u2028|world", EditStatus::applied, "✓ new line", false},
    {"Hello |", NewParagraph{}, {}, "Hello\n|", EditStatus::applied, "✓ new paragraph", false},
    {"ab|c", GoToEnd{}, {}, "abc|", EditStatus::applied, "✓ go to end", false},
    {"a[b]c|", GoToStart{}, {}, "|abc", EditStatus::applied, "✓ go to start", false},
    {"ab|c", Undo{}, {}, "ab|c", EditStatus::notTextLocal, "✓ undo", false},
    {"ab|c", SpeakerTag{u"Anna"}, {}, "ab|c", EditStatus::notTextLocal, "✓ speaker Anna", false},
    // U+0130 lower-cases to two code units: positions must still fall on
    // the characters that were found.
    {"İstanbul is big. The cat|",
     Select{u"cat"},
     {},
     "İstanbul is big. The [cat]|",
     EditStatus::applied,
     "Selected 'cat'",
     false},
    {"visit İstanbul now|",
     Select{u"istanbul"},
     {},
     "visit [İstanbul]| now",
     EditStatus::applied,
     "Selected 'istanbul'",
     false},
    {"İİ the cat sat|",
     Replace{u"cat", u"dog"},
     {},
     "İİ the dog sat|",
     EditStatus::applied,
     "Replaced 'cat' with 'dog'",
     true},
    {"İİ the cat sat|", DeletePhrase{u"cat"}, {}, "İİ the sat|", EditStatus::applied, "Deleted 'cat'", true},
    {"İİ the old mill|",
     CapitalisePhrase{u"old mill"},
     {},
     "İİ the Old Mill|",
     EditStatus::applied,
     "Capitalised 'old mill'",
     false},
    {"İİ she was happy|",
     InsertRelative{u"very", RelativePosition::before, u"happy"},
     {},
     "İİ she was very happy|",
     EditStatus::applied,
     "Inserted 'very'",
     false},
};

// Uses EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
TEST(FlatDocEdits, CaseTable) {
  for (const auto& c : kCases) {
    // The last argument is the scene break text, which is why the SceneBreak rows expect "#" on a
    // line of its own.
    const auto result = applyCommand(docOf(c.doc), c.command, c.lastInserted, u"#");
    const auto label = c.doc + " / " + test::describe(c.command);
    EXPECT_EQ(marked(result.doc), c.after) << label;
    // Compares the characters; EXPECT_EQ on two const char pointers would compare addresses.
    EXPECT_STREQ(statusName(result.status), statusName(c.status)) << label;
    EXPECT_EQ(u8(result.message), c.message) << label;
    EXPECT_EQ(result.destructive, c.destructive) << label;
  }
}

TEST(FlatDocEdits, OffsetsOutsideTheTextAreClamped) {
  // The caret is 99 and the selection runs from -4 to 99 in a text of five code units. Clamped,
  // the selection covers 0 to 5, so both words get their capital.
  FlatDoc doc{u"a cat", 99, -4, 99};
  const auto selected = applyCommand(doc, CapThat{}, std::nullopt, u"#");
  EXPECT_EQ(selected.doc.text, u"A Cat");
  // With no start there is no selection, although the end is still 99, so the next command works
  // from the caret alone.
  doc.selStart.reset();
  const auto deleted = applyCommand(doc, DeleteUnit{TextUnit::word}, std::nullopt, u"#");
  // The caret counts as 5, and deleting "cat" with the space before it leaves it at 1. A returned
  // caret still beyond the text would print no "|" and fail here.
  EXPECT_EQ(marked(deleted.doc), "a|");
}

}  // namespace
}  // namespace tavro::voice
