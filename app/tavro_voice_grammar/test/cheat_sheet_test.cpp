/*
 * Checks which cards and lines the cheat sheet shows for a given configuration, and how the
 * phrases are written on them. Both tests reduce a sheet to plain strings through sayFor and
 * titles, so a failure prints readable text.
 */
#include <tavro_voice_grammar/cheat_sheet.hpp>

#include "describe.hpp"

#include <gtest/gtest.h>

namespace tavro::voice {
namespace {

using test::u8;

// What the author is told to say for a description, or "" when absent.
std::string sayFor(const std::vector<CheatSheetEntry>& sheet, std::u16string_view description) {
  for (const auto& card : sheet) {
    for (const auto& line : card.lines) {
      if (line.description == description) return u8(line.say);
    }
  }
  return "";
}

// Gives each card as its title and line count, such as "Write:7", so one comparison covers the
// cards, their order and their sizes.
std::vector<std::string> titles(const std::vector<CheatSheetEntry>& sheet) {
  std::vector<std::string> out;
  for (const auto& card : sheet) out.push_back(u8(card.title) + ":" + std::to_string(card.lines.size()));
  return out;
}

TEST(CheatSheet, CardsFollowScriptAndAiSettings) {
  EXPECT_EQ(titles(cheatSheet(GrammarConfig(), false)),
            (std::vector<std::string>{"Write:7", "Fix:8", "Change:11", "Control:8"}));
  // The flag changes the Write card alone, which grows from 7 lines to 13.
  EXPECT_EQ(titles(cheatSheet(GrammarConfig(), true)),
            (std::vector<std::string>{"Write:13", "Fix:8", "Change:11", "Control:8"}));
  GrammarConfigParams params;
  params.aiEnabled = true;
  const auto withAi = cheatSheet(GrammarConfig(params), false);
  // Stops the test on a wrong count, before back() is used on the sheet.
  ASSERT_EQ(withAi.size(), 5u);
  EXPECT_EQ(withAi.back().kind, CheatCard::ai);
  EXPECT_EQ(titles(withAi).back(), "AI:5");
  EXPECT_EQ(sayFor(withAi, u"Asks the AI again"), "edit try again");
}

TEST(CheatSheet, LinesShowThePhrasesInForce) {
  const auto sheet = cheatSheet(GrammarConfig(), true);
  // The shortcut comes first, without the prefix, followed by each command phrase with it.
  EXPECT_EQ(sayFor(sheet, u"Paragraph break"), "new paragraph · edit new paragraph · edit new para");
  EXPECT_EQ(sayFor(sheet, u"Replaces the nearest match"), "edit replace ‹x› with ‹y›");
  EXPECT_EQ(sayFor(sheet, u"Types the next word as a word"), "verbatim ‹word›");
  EXPECT_EQ(sayFor(sheet, u"Capitalises the nearest match"), "edit capitalise ‹phrase› · edit capitalize ‹phrase›");
  EXPECT_EQ(sayFor(sheet, u"Inserts words next to others"), "edit insert ‹x› before ‹y› · edit insert ‹x› after ‹y›");
  EXPECT_EQ(sayFor(sheet, u"Scene heading (INT. … – NIGHT)"), "edit scene heading ‹text›");

  // Untidy input on purpose: the sheet should show it in lower case, with single blanks and the
  // slot in angle marks.
  const auto custom = GrammarConfig().copyWith(u"  Computer ", {{CommandKind::redo, {u"  Do   It {Again} "}}});
  const auto customSheet = cheatSheet(custom, false);
  EXPECT_EQ(sayFor(customSheet, u"Undo"), "computer undo");
  EXPECT_EQ(sayFor(customSheet, u"Redo"), "computer do it ‹again›");
  // A new prefix shows on the command but not on the shortcut, which is said without one.
  EXPECT_EQ(sayFor(customSheet, u"Removes what you just said"), "scratch that · computer scratch that");
}

}  // namespace
}  // namespace tavro::voice
