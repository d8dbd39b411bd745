/*
 * Runs one table of cases through grammarConfigFrom: each fills fresh application settings, and
 * the resulting prefix, command phrases and two flags are compared with the expected ones.
 */
#include "tavro/app/grammar_config.hpp"

#include <gtest/gtest.h>

namespace tavro::app {
namespace {

// The stored vocabulary is taken, but its own flags never: automatic
// punctuation and the AI commands follow the application settings; stored
// text that is no JSON object gives the defaults.
TEST(GrammarConfigFrom, StoredWordsWithTheApplicationsFlags) {
  struct Case {
    std::optional<std::string> stored;
    bool automaticPunctuation;
    services::AiMode aiMode;
    std::u16string prefix;
    std::u16string undo;
  };
  // Both stored flags are true, so the first case using this text, with punctuation false and AI
  // off, shows that the settings win while the prefix and undo words are kept.
  const std::string custom = R"({"prefix":"computer","commandWords":{"undo":["take that back"]},)"
                             R"("automaticPunctuation":true,"aiEnabled":true})";
  const std::vector<Case> cases{
      {std::nullopt, true, services::AiMode::off, u"edit", u"undo"},
      {custom, false, services::AiMode::off, u"computer", u"take that back"},
      {custom, true, services::AiMode::full, u"computer", u"take that back"},
      {"not json", false, services::AiMode::editing, u"edit", u"undo"},
      {"[1, 2]", true, services::AiMode::off, u"edit", u"undo"},
  };
  for (const auto& c : cases) {
    services::AppSettings settings;
    settings.grammarConfigJson = c.stored;
    settings.automaticPunctuation = c.automaticPunctuation;
    settings.aiMode = c.aiMode;
    const auto config = grammarConfigFrom(settings);
    const auto label = c.stored.value_or("(none)");
    EXPECT_EQ(config.prefix(), c.prefix) << label;
    EXPECT_EQ(config.commandWords(voice::CommandKind::undo), voice::Phrases{c.undo}) << label;
    // The custom text names words for undo alone, so redo must keep its default phrases in every
    // case.
    EXPECT_EQ(config.commandWords(voice::CommandKind::redo), voice::defaultPhrases(voice::CommandKind::redo));
    EXPECT_EQ(config.automaticPunctuation(), c.automaticPunctuation) << label;
    // Any mode but off counts as enabled, so editing gives true just as full does.
    EXPECT_EQ(config.aiEnabled(), c.aiMode != services::AiMode::off) << label;
  }
}

}  // namespace
}  // namespace tavro::app
