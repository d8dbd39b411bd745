#pragma once

#include <tavro/ai/app_workflow_tasks.hpp>

#include <deque>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavro::bloc::testing {

using ai::AiWorkflow;
using ai::NamedItem;
using platform::Task;

// Workflow tasks that answer from fields and record each piece of work.
class ScriptedTasks final : public ai::WorkflowTasks {
 public:
  std::optional<std::string> unavailable(AiWorkflow workflow) const override {
    return workflow == AiWorkflow::voices ? voicesReason : std::nullopt;
  }
  Task<std::vector<NamedItem>> unwrittenScenes(ai::ScenesWithText*) override {
    co_return std::vector<NamedItem>(scenes.begin(), scenes.end());
  }
  Task<std::vector<NamedItem>> untaggedDialogueScenes() override { co_return std::vector<NamedItem>{}; }
  Task<bool> hasCharacters() override { co_return true; }
  Task<std::vector<NamedItem>> charactersWithoutVoices() override { co_return voiceless; }
  Task<StepsState> steps() override {
    StepsState state;
    for (data::StoryStep step : data::kStorySteps) {
      state.statuses.push_back({step, done.count(step) ? data::StepProgress::done : data::StepProgress::todo, {}, {}});
    }
    co_return state;
  }
  Task<std::string> standardStyle() override {
    calls.push_back("standardStyle");
    done.insert(data::StoryStep::style);
    co_return "novel";
  }
  Task<void> writeSynopsis(std::string thoughts, ai::CancelToken) override {
    calls.push_back("writeSynopsis " + thoughts);
    co_return;
  }
  Task<void> writeScene(std::string id, ai::CancelToken) override {
    calls.push_back("writeScene " + id);
    if (id == failOn) throw std::runtime_error("disk full");
    scenes.pop_front();
    co_return;
  }
  Task<bool> tagSpeakers(std::string id, ai::CancelToken) override {
    calls.push_back("tagSpeakers " + id);
    co_return true;
  }
  Task<std::string> makeVoice(std::string id, ai::CancelToken cancel) override {
    calls.push_back("makeVoice " + id);
    if (stopDuringVoice) stopDuringVoice();
    (void)cancel;
    voiceless.erase(voiceless.begin());
    co_return "a low voice";
  }
  Task<void> voicesDone() override {
    calls.push_back("voicesDone");
    co_return;
  }
  Task<void> runStep(data::StoryStep step, ai::CancelToken) override {
    calls.push_back("runStep " + std::string(data::storyStepName(step)));
    co_return;
  }
  Task<std::string> runCheck(data::StoryCheck check, ai::CancelToken) override {
    calls.push_back("runCheck " + std::string(data::storyCheckName(check)));
    co_return "Fine.";
  }
  Task<std::string> saveChecks(ai::CheckAnswers answers) override {
    calls.push_back("saveChecks " + std::to_string(answers.size()));
    co_return "Checks, 2026-01-15";
  }

  std::set<data::StoryStep> done{data::kStorySteps.begin(), data::kStorySteps.end()};
  std::optional<std::string> voicesReason;
  std::vector<NamedItem> voiceless;
  std::deque<NamedItem> scenes;
  std::string failOn;
  std::function<void()> stopDuringVoice;
  std::vector<std::string> calls;
};

}  // namespace tavro::bloc::testing
