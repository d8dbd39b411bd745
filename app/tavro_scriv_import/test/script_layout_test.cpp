/*
 * Checks how a script paragraph gets its kind from its words and its place on the page.
 * ParagraphLayout::apply reads RTF control words into a layout, and scriptKind weighs that layout
 * with the text, the script style and the kind of the paragraph before. nameAndLine and
 * withoutNameColon deal with stage play speeches that carry the speaker's name. Many table rows
 * differ from a neighbour in one input, which shows what decides the kind.
 */
#include "tavro_scriv_import/script_layout.hpp"

#include <gtest/gtest.h>

namespace tavro::scriv {
namespace {

using K = format::ParagraphKind;
using std::nullopt;

ParagraphLayout layout(int left, int right = 0, int before = 0, int first = 0, char align = 'l') {
  return ParagraphLayout{left, right, before, first, align};
}

TEST(ScriptLayout, ControlWordsSetAndResetTheLayout) {
  // No field has its default value, so a field that was reset can be told from one left alone.
  const ParagraphLayout start = layout(100, 200, 300, 400, 'c');
  // \pard clears everything first: spacing 300, first-line indent 400 and centring all go back to
  // defaults before the two indents are set.
  EXPECT_EQ(start.apply(u"\\pard\\li3600\\ri-720 text"), layout(3600, -720));
  // Control words must match whole. \rin is not \ri, so right stays 200, and \pardirnatural is not
  // \pard, so 300 and 400 survive. \li without a number sets 0.
  EXPECT_EQ(start.apply(u"\\rin\\pardirnatural\\li\\qr"), layout(0, 200, 300, 400, 'r'));
  // \qlx is not \ql, so the 'j' set by \qj stands.
  EXPECT_EQ(start.apply(u"\\sb480\\fi-360\\qj\\qlx"), layout(100, 200, 480, -360, 'j'));
  EXPECT_EQ(start.apply(u"plain text"), start);
}

// "INT." and "ext." make a heading in either case, but "CUT TO:" needs its capitals unless the
// line is set right. Brackets count as a parenthetical only after a character or dialogue.
// Capitals with 480 before them are a heading, with 240 they are action, and "1234" shows that
// digits do not pass for capitals.
TEST(ScriptLayout, ScreenplayKinds) {
  const struct {
    const char16_t* text;
    ParagraphLayout layout;
    std::optional<K> previous;
    K kind;
  } cases[] = {
      {u"INT. KITCHEN - NIGHT", layout(0), nullopt, K::sceneHeading},
      {u"ext. garden", layout(0), nullopt, K::sceneHeading},
      {u"CUT TO:", layout(0), nullopt, K::transition},
      {u"Cut to:", layout(0), nullopt, K::action},
      {u"Later", layout(0, 0, 0, 0, 'r'), nullopt, K::transition},
      {u"MARY", layout(3600), K::action, K::character},
      {u"I never knew.", layout(2160), K::character, K::dialogue},
      {u"Mary whispers", layout(3600), K::character, K::dialogue},
      {u"(quietly)", layout(0), K::character, K::parenthetical},
      {u"(quietly)", layout(0), K::dialogue, K::parenthetical},
      {u"(quietly)", layout(0), K::action, K::action},
      {u"THE HOUSE STANDS EMPTY AND SILENT TODAY!", layout(0, 0, 480), nullopt, K::sceneHeading},
      {u"THE HOUSE STANDS EMPTY AND SILENT TODAY!", layout(0, 0, 240), nullopt, K::action},
      {u"1234", layout(0, 0, 480), nullopt, K::action},
  };
  for (const auto& c : cases) {
    // The label narrows each char16_t to a char, so it prints properly only while the rows keep to
    // ASCII.
    EXPECT_EQ(scriptKind(c.text, c.layout, ScriptStyle::screenplay, c.previous), c.kind)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
}

// At a left indent of 3600, a right indent of -720 separates headings and action from a speaker's
// name. At 2000, "Go on." is dialogue, but a first-line indent of -200 makes it action. Unlike in
// a screenplay, an unindented "(aside)" after dialogue is action.
TEST(ScriptLayout, StagePlayKinds) {
  const struct {
    const char16_t* text;
    ParagraphLayout layout;
    std::optional<K> previous;
    K kind;
  } cases[] = {
      {u"ACT ONE", layout(0), nullopt, K::sceneHeading},
      {u"JOHN", layout(0), nullopt, K::character},
      {u"HAMLET.", layout(0), K::character, K::dialogue},
      {u"HAMLET.", layout(0), K::action, K::action},
      {u"(aside)", layout(0), K::character, K::parenthetical},
      {u"(aside)", layout(0), K::dialogue, K::action},
      {u"THE STREET AT NIGHT", layout(3600, -720), nullopt, K::sceneHeading},
      {u"He enters.", layout(3600, -720), nullopt, K::action},
      {u"MARY", layout(3600), nullopt, K::character},
      {u"(rising)", layout(2880), K::character, K::parenthetical},
      {u"She rises.", layout(2880, 0, 240), nullopt, K::action},
      {u"Go on.", layout(720), nullopt, K::dialogue},
      {u"(softly)", layout(720), K::character, K::parenthetical},
      {u"Go on.", layout(2000), nullopt, K::dialogue},
      {u"Go on.", layout(2000, 0, 0, -200), nullopt, K::action},
      {u"HELLO", layout(1400), nullopt, K::character},
      {u"EXIT", layout(0, 0, 0, 0, 'r'), nullopt, K::transition},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scriptKind(c.text, c.layout, ScriptStyle::stagePlay, c.previous), c.kind)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
}

TEST(ScriptLayout, NameAndLineOfAStagePlaySpeech) {
  using Pair = std::pair<std::u16string, std::u16string>;
  EXPECT_EQ(nameAndLine(u"JOHN:\tI never knew. "), (Pair{u"JOHN", u"I never knew."}));
  EXPECT_EQ(nameAndLine(u"LADY ANNE :\tGo."), (Pair{u"LADY ANNE", u"Go."}));
  // Each is refused for its own reason: no name, a name not in capitals, only spaces after the
  // tab, an act heading, no tab, and a name of 44 characters.
  for (const char16_t* refused : {u"\tI never knew.", u"John:\tI never knew.", u"JOHN:\t  ", u"ACT ONE\tA room.",
                                  u"JOHN: no tab", u"A NAME FAR TOO LONG TO BE ANY SPEAKER AT ALL\tHi."}) {
    EXPECT_EQ(nameAndLine(refused), std::nullopt);
  }
  EXPECT_EQ(withoutNameColon(u"  MARY: "), u"MARY");
  EXPECT_EQ(withoutNameColon(u"MARY"), u"MARY");
}

}  // namespace
}  // namespace tavro::scriv
