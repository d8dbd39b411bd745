// The script bar's element labels and its character cue completions.
#include "tavro/bloc/write/script_bar_model.hpp"

#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

TEST(ScriptBarModelTest, ActHeadingsAreTheEditorsHeader1AndUnknownElementsReadAction) {
  // Two element names, header1 and heading1, share the label Act heading. Any other name outside
  // the known ones falls back to Action, the empty string included.
  const std::pair<const char*, const char*> cases[] = {
      {"sceneHeading", "Scene heading"}, {"character", "Character"}, {"shot", "Shot"}, {"header1", "Act heading"},
      {"heading1", "Act heading"},       {"paragraph", "Action"},    {"", "Action"},
  };
  for (const auto& [element, label] : cases) EXPECT_EQ(scriptElementLabel(element), label) << element;
  // Each choice on offer must read the same through scriptElementLabel, so the picker and the
  // label lookup cannot drift apart.
  for (const auto& choice : pickableScriptElements()) {
    EXPECT_NE(choice.label, "Act heading") << "the picker never offers act headings";
    EXPECT_EQ(scriptElementLabel(choice.element), choice.label);
  }
}

TEST(ScriptBarModelTest, CuesCompleteFromTheCodexInOrderAtMostTwo) {
  const std::vector<std::string> names = {"Mara", "Malik", "Mathilde", "Ivo"};
  // Mara, Malik and Mathilde all begin with "ma"; the third is cut. The order is that of the names
  // given, not the alphabet's.
  EXPECT_EQ(cueSuggestions(names, "ma"), (std::vector<std::string>{"MARA", "MALIK"}));
  EXPECT_EQ(cueSuggestions(names, " MAT "), (std::vector<std::string>{"MATHILDE"}));
  EXPECT_TRUE(cueSuggestions(names, "MARA").empty()) << "a complete cue is offered nothing";
  // Matching and upper-casing reach beyond ASCII here.
  EXPECT_EQ(cueSuggestions({"Élodie"}, "él"), (std::vector<std::string>{"ÉLODIE"}));
  EXPECT_TRUE(cueSuggestions(names, "Zed").empty());
}

}  // namespace
}  // namespace tavro::bloc
