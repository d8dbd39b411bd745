/*
 * Checks the style choices and step names behind the story steps: lenient reading from JSON, picks
 * kept in order, and the note text built from them, with literal values and no fixture.
 */
#include "tavro/data/story_steps.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace tavro::data {
namespace {

TEST(StyleChoicesTest, ReadsPicksLeniently) {
  const auto choices = StyleChoices::fromJson(
      nlohmann::json::parse(R"({"picks": {"pov": 3.9, "tense": "past", "voice": 7}, "extra": 5})"));
  // 3.9 is cut to 3, not rounded; "past" is no number, so tense is dropped.
  EXPECT_EQ(choices.picks, (std::vector<std::pair<std::string, int>>{{"pov", 3}, {"voice", 7}}));
  EXPECT_EQ(choices.extra, "");
  // The pick voice 7 stays in picks but adds nothing to the note.
  EXPECT_EQ(choices.noteText(), "Point of view: omniscient third person; the narrator may know any mind.");
  EXPECT_EQ(StyleChoices::fromJson(nlohmann::json::array()), StyleChoices{});
  EXPECT_EQ(StyleChoices{}.toJson(), nlohmann::json::parse(R"({"picks": {}, "extra": ""})"));
}

TEST(StyleChoicesTest, PickMovesTheChangedKeyLastAndExtraIsTrimmedInTheNote) {
  StyleChoices choices = StyleChoices{}.pick("tense", 1).pick("pov", 0).pick("tense", 0).withExtra("  Short lines. ");
  // The second tense pick replaces the first, 1 giving way to 0, so no key stands twice.
  EXPECT_EQ(choices.picks, (std::vector<std::pair<std::string, int>>{{"pov", 0}, {"tense", 0}}));
  EXPECT_EQ(choices.extra, "  Short lines. ");
  EXPECT_EQ(
      choices.noteText(),
      "Point of view: first person, the narrator is a character in the story.\n\nTense: past tense.\n\nShort lines.");
  // Picking nullopt removes the key, leaving one of two.
  EXPECT_EQ(choices.pick("pov", std::nullopt).picks.size(), 1u);
}

TEST(StoryStepsTest, NamesAndTitles) {
  EXPECT_EQ(storyStepTitle(StoryStep::outline), "Plot outline");
  EXPECT_EQ(storyStepName(StoryStep::chapters), "chapters");
  EXPECT_EQ(stepNoteTitle(StepNote::outline), "Plot outline");
  EXPECT_EQ(styleQuestions().size(), 6u);
  EXPECT_EQ(styleQuestions()[1].options.size(), 5u);
}

}  // namespace
}  // namespace tavro::data
