#pragma once

#include <tavro_format/project_meta.hpp>
#include <tavro_format/utc_time.hpp>

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The story steps that lead from a style and a synopsis to written scenes:
// the steps, their progress, the plan notes they work through, the
// read-only checks and the style questions with the author's choices.
namespace tavro::data {

enum class StoryStep { style, synopsis, outline, cast, chapters, scenes, checks };
inline constexpr std::array<StoryStep, 7> kStorySteps{StoryStep::style, StoryStep::synopsis, StoryStep::outline,
                                                      StoryStep::cast,  StoryStep::chapters, StoryStep::scenes,
                                                      StoryStep::checks};
std::string_view storyStepName(StoryStep step);
std::string_view storyStepTitle(StoryStep step);
std::string_view storyStepDescription(StoryStep step);

// done and outOfDate both count as done; partial is the scenes step's.
enum class StepProgress { todo, done, partial, outOfDate };

enum class StepNote { synopsis, outline, style };
std::string_view stepNoteName(StepNote note);
std::string_view stepNoteTitle(StepNote note);

enum class StoryCheck { continuity, style, plan, threads };
inline constexpr std::array<StoryCheck, 4> kStoryChecks{StoryCheck::continuity, StoryCheck::style, StoryCheck::plan,
                                                        StoryCheck::threads};

struct StepRun {
  format::UtcTime at{};
  std::string input;  // the fingerprint of the step's inputs then
  bool operator==(const StepRun&) const = default;
};

struct StyleOption {
  std::string_view label;
  std::string_view note;
};
struct StyleQuestion {
  std::string_view key;
  std::string_view label;
  std::vector<StyleOption> options;
};
// The six questions, in order.
const std::vector<StyleQuestion>& styleQuestions();

struct StyleChoices {
  std::vector<std::pair<std::string, int>> picks;  // question key, option index; in the order set
  std::string extra;

  // Empty choices for anything that is not an object; picks that are not
  // numbers are skipped, fractions truncated.
  static StyleChoices fromJson(const nlohmann::json& value);
  nlohmann::json toJson() const;
  // The Style note: the chosen options' notes in question order, then the
  // trimmed extra text, separated by blank lines.
  std::string noteText() const;
  // index none removes the pick; a changed key goes last.
  StyleChoices pick(const std::string& key, std::optional<int> index) const;
  StyleChoices withExtra(std::string text) const;
  static StyleChoices standardFor(format::ProjectType type);

  bool operator==(const StyleChoices&) const = default;
};

}  // namespace tavro::data
