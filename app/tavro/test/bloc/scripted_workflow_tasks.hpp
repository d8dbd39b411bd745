#pragma once

#include <tavro/ai/app_workflow_tasks.hpp>

#include <deque>
#include <functional>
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
  Task<std::vector<NamedItem>> charactersWithoutVoices() override { co_return voiceless; }
  Task<void> writeScene(std::string id, ai::CancelToken) override {
    calls.push_back("writeScene " + id);
    if (id == failOn) throw std::runtime_error("disk full");
    scenes.pop_front();
    co_return;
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

  std::optional<std::string> voicesReason;
  std::vector<NamedItem> voiceless;
  std::deque<NamedItem> scenes;
  std::string failOn;
  std::function<void()> stopDuringVoice;
  std::vector<std::string> calls;
};

}  // namespace tavro::bloc::testing
