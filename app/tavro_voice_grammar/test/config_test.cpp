/*
 * Checks how a grammar configuration is written to JSON, read back and copied with changes. The
 * reading tests show that a bad value falls back to its default without spoiling the other keys,
 * while text that is no JSON object gives no configuration. Most comparisons rely on the
 * configuration's own equality.
 */
#include <tavro_voice_grammar/config.hpp>

#include "describe.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace tavro::voice {
namespace {

using test::u8;

// nlohmann::json::parse throws on malformed text, so the cases with unreadable text call
// fromJsonText instead.
GrammarConfig read(std::string_view json) { return GrammarConfig::fromJson(nlohmann::json::parse(json)); }

std::vector<std::string> utf8(const Phrases& phrases) {
  std::vector<std::string> out;
  for (const auto& p : phrases) out.push_back(u8(p));
  return out;
}

TEST(GrammarConfigJson, DefaultsWriteEveryKindInOrderAndReadBackEqual) {
  const GrammarConfig defaults;
  const auto json = defaults.toJson();
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  // Comparing vectors checks the order of the keys as well as their names.
  EXPECT_EQ(keys, (std::vector<std::string>{"prefix", "commandWords", "shortcutWords", "verbatimWord",
                                            "automaticPunctuation", "aiEnabled"}));
  // An assertion, since the fixed indexes below need that many entries.
  ASSERT_EQ(json["commandWords"].size(), 43u);
  std::vector<std::string> kinds;
  for (const auto& [key, value] : json["commandWords"].items()) kinds.push_back(key);
  EXPECT_EQ(kinds.front(), "newParagraph");
  EXPECT_EQ(kinds[10], "replace");
  EXPECT_EQ(kinds[30], "whatCanISay");
  EXPECT_EQ(kinds.back(), "cancel");
  EXPECT_EQ(json["commandWords"]["newParagraph"], nlohmann::ordered_json({"new paragraph", "new para"}));
  EXPECT_EQ(json["commandWords"]["capitalise"], nlohmann::ordered_json({"capitalise {phrase}", "capitalize {phrase}"}));
  // Compares the dumped text, which pins the order of the keys too.
  EXPECT_EQ(json["shortcutWords"].dump(),
            R"({"scratchThat":["scratch that"],"deleteThat":["delete that"],"newParagraph":["new paragraph"],)"
            R"("newLine":["new line"]})");
  EXPECT_EQ(json["prefix"], "edit");
  EXPECT_EQ(json["verbatimWord"], "verbatim");
  EXPECT_EQ(json["automaticPunctuation"], true);
  EXPECT_EQ(json["aiEnabled"], false);

  // Writing and reading must lose nothing, and equal configurations must hash alike.
  const auto back = read(json.dump());
  EXPECT_EQ(back, defaults);
  EXPECT_EQ(back.hash(), defaults.hash());
}

TEST(GrammarConfigJson, ReadsLenientlyKeyByKey) {
  // Each value has the wrong type, and none is converted: "no" and 1 don't count as booleans, so
  // all the defaults remain.
  const auto wrongTypes = read(R"({"prefix": 5, "verbatimWord": [], "commandWords": "undo",
                                   "automaticPunctuation": "no", "aiEnabled": 1})");
  EXPECT_EQ(wrongTypes, GrammarConfig());

  // Mixes good and bad entries. The list for "undo" replaces the defaults, while "redo" has a
  // string where a list belongs and keeps its own.
  const auto partial = read(R"({"prefix": "Computer", "commandWords": {"undo": ["take that back"], "redo": "again"},
                               "shortcutWords": {"newLine": ["next line", 5, true]}, "aiEnabled": true})");
  EXPECT_EQ(u8(partial.prefix()), "Computer");
  EXPECT_EQ(utf8(partial.commandWords(CommandKind::undo)), (std::vector<std::string>{"take that back"}));
  // Goes through every other kind, so the rejected "redo" is covered as well.
  for (std::size_t i = 0; i < kCommandKindCount; ++i) {
    const auto kind = static_cast<CommandKind>(i);
    if (kind != CommandKind::undo) {
      EXPECT_EQ(partial.commandWords(kind), defaultPhrases(kind)) << i;
    }
  }
  // Inside a phrase list, numbers and booleans are kept as their text instead of being dropped.
  EXPECT_EQ(utf8(partial.shortcutWords(ShortcutKind::newLine)), (std::vector<std::string>{"next line", "5", "true"}));
  EXPECT_EQ(partial.shortcutWords(ShortcutKind::scratchThat), defaultPhrases(ShortcutKind::scratchThat));
  EXPECT_TRUE(partial.aiEnabled());
  EXPECT_TRUE(partial.automaticPunctuation());
}

TEST(GrammarConfigJson, StoredTextThatIsNoObjectGivesNothing) {
  EXPECT_EQ(GrammarConfig::fromJsonText("not json"), std::nullopt);
  EXPECT_EQ(GrammarConfig::fromJsonText("[\"edit\"]"), std::nullopt);
  EXPECT_EQ(GrammarConfig::fromJsonText(""), std::nullopt);
  // Nested far deeper than any stored setting: unreadable, not a crash.
  EXPECT_EQ(GrammarConfig::fromJsonText(R"({"prefix":)" + std::string(200'000, '[') + std::string(200'000, ']') + "}"),
            std::nullopt);
  // An empty object is still an object, so it gives the defaults and not nullopt.
  EXPECT_EQ(GrammarConfig::fromJsonText("{}"), GrammarConfig());
  EXPECT_EQ(GrammarConfig::fromJsonText(R"({"prefix":"hey"})")->prefix(), u"hey");
}

TEST(GrammarConfig, CopyWithChangesOnlyWhatIsGiven) {
  // Starts from values that differ from the defaults, so a copy that fell back to defaults would
  // be noticed.
  GrammarConfigParams params;
  params.automaticPunctuation = false;
  params.aiEnabled = true;
  params.verbatimWord = u"literally";
  const GrammarConfig base(params);
  // nullopt leaves the prefix alone, and the map replaces phrases just for the kinds it names.
  const auto changed = base.copyWith(std::nullopt, {{CommandKind::redo, {u"do it again"}}});
  EXPECT_EQ(changed.prefix(), u"edit");
  EXPECT_EQ(utf8(changed.commandWords(CommandKind::redo)), (std::vector<std::string>{"do it again"}));
  EXPECT_EQ(changed.commandWords(CommandKind::undo), defaultPhrases(CommandKind::undo));
  EXPECT_FALSE(changed.automaticPunctuation());
  EXPECT_TRUE(changed.aiEnabled());
  EXPECT_EQ(changed.verbatimWord(), u"literally");
  EXPECT_NE(changed, base);
  // Putting the default phrase back makes the copy equal to base again, so equality depends on the
  // phrases in force and not on how they were set.
  EXPECT_EQ(changed.copyWith(std::nullopt, {{CommandKind::redo, {u"redo"}}}), base);
  EXPECT_EQ(base.copyWith(u"computer").prefix(), u"computer");
}

}  // namespace
}  // namespace tavro::voice
