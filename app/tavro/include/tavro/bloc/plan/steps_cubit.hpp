#pragma once

#include "tavro/bloc/shared/latest_load.hpp"

#include <tavro/data/plan_repository.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro/data/steps_repository.hpp>
#include <tavro/data/story_steps.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

// How far each story step has come in the open project, worked out from
// the step notes, the codex, the draft's scenes and the run record; the
// request texts that run the steps, each recorded as a run. Of loads that
// overlap only the last started one publishes.
namespace tavro::bloc {

struct StepStatus {
  data::StoryStep step = data::StoryStep::style;
  data::StepProgress progress = data::StepProgress::todo;
  std::optional<std::string> detail;
  std::optional<format::UtcTime> lastRun;
  bool operator==(const StepStatus&) const = default;
};

struct NextScene {
  std::string docId;
  std::string title;
  bool operator==(const NextScene&) const = default;
};

struct StepsState {
  bool loaded = false;
  std::vector<StepStatus> statuses;  // in step order; empty without a project
  std::optional<NextScene> nextScene;
  data::StyleChoices style;

  StepStatus statusOf(data::StoryStep step) const;
  int doneCount() const;
  // The first step, checks aside, that is not done.
  std::optional<data::StoryStep> nextStep() const;
  bool operator==(const StepsState&) const = default;
};

class StepsCubit : public platform::Cubit<StepsState> {
 public:
  static constexpr const char* kCheckNone = "";

  StepsCubit(data::StepsRepository& steps, data::PlanRepository& plan, data::ProjectSession& session);

  platform::Task<void> load();
  platform::Task<std::string> saveStyle(data::StyleChoices choices);
  platform::Task<std::string> synopsisNote();
  platform::Task<std::string> sceneRequest();

  platform::Task<> close() override;

  // fnv1a32Hex of the texts joined by U+0000.
  static std::string fingerprint(const std::vector<std::string>& texts);

 private:
  struct NoteTexts {
    std::string style, synopsis, outline;
  };
  platform::Task<NoteTexts> noteTexts();
  platform::Task<StepsState> compute();
  static std::vector<std::string> runInput(data::StoryStep step, const NoteTexts& notes);
  platform::Task<void> landed();

  data::StepsRepository& steps_;
  data::PlanRepository& plan_;
  data::ProjectSession& session_;
  LatestLoad loads_;
  platform::Subscription projects_;
  platform::Subscription planChanges_;
  platform::Subscription changesets_;
};

}  // namespace tavro::bloc
