#include "tavro/bloc/settings/settings_edits.hpp"

#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

TEST(SettingsEditsTest, WordsAndRulesAreTrimmedAndBlanksDropped) {
  EXPECT_EQ(commaSeparatedWords("Foo , BAR"), (std::vector<std::string>{"foo", "bar"}));
  EXPECT_EQ(commaSeparatedWords(" , ,, "), std::vector<std::string>{});
  EXPECT_EQ(commaSeparatedWords("Scratch THAT,Delete"), (std::vector<std::string>{"scratch that", "delete"}));
  EXPECT_EQ(ruleLines("  Short sentences. \n\n   \nNo clichés\r\n"),
            (std::vector<std::string>{"Short sentences.", "No clichés"}));
  EXPECT_EQ(ruleLines(""), std::vector<std::string>{});
}

TEST(SettingsEditsTest, LabelsAndMissingSlotMessages) {
  EXPECT_EQ(kindLabel("newParagraph"), "New paragraph");
  EXPECT_EQ(kindLabel("goToEnd"), "Go to end");
  EXPECT_EQ(kindLabel("whatCanISay"), "What can I say");
  EXPECT_EQ(missingSlotsMessage({"{title}"}), "Keep {title}: it says what the command is about.");
  EXPECT_EQ(missingSlotsMessage({"{title}", "{report}"}),
            "Keep {title} and {report}: it says what the command is about.");
  EXPECT_EQ(missingSlotsMessage({}), "");
}

}  // namespace
}  // namespace tavro::bloc
