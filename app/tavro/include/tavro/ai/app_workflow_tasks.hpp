#pragma once

#include "tavro/ai/ai_service.hpp"
#include "tavro/ai/ai_workflow.hpp"

#include <tavro/bloc/ai/credits_cubit.hpp>
#include <tavro/bloc/plan/steps_cubit.hpp>
#include <tavro/bloc/shared/editor_document_port.hpp>
#include <tavro/bloc/shared/voice_studio.hpp>
#include <tavro/data/app_database.hpp>
#include <tavro/data/plan_repository.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro/data/story_steps.hpp>
#include <tavro/editor/ai_marks_repository.hpp>
#include <tavro/services/ai_run_log.hpp>

#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The project side of the AI workflows: what work is waiting, whether a
// workflow may run, and each piece of work, whose result is applied at once
// as a change of its own in History.
namespace tavro::ai {

// A scene or a character: id and title or name.
using NamedItem = std::pair<std::string, std::string>;
// The ids of scenes found with text.
using ScenesWithText = std::set<std::string>;

class WorkflowTasks {
 public:
  virtual ~WorkflowTasks() = default;
  virtual std::optional<std::string> unavailable(AiWorkflow workflow) const = 0;
  // The waiting scenes in reading order. known, when given, is what earlier
  // listings of the same run found: the scenes with text, which are not read
  // again (the document open in the editor excepted) and to which this
  // listing adds. Drafting only adds text, so a scene with text stays written
  // for the rest of a run; one the author empties meanwhile waits for the
  // next run.
  virtual platform::Task<std::vector<NamedItem>> unwrittenScenes(ScenesWithText* known = nullptr) = 0;
  virtual platform::Task<std::vector<NamedItem>> charactersWithoutVoices() = 0;
  virtual platform::Task<void> writeScene(std::string id, CancelToken cancel) = 0;
  // Gives the voice's description.
  virtual platform::Task<std::string> makeVoice(std::string id, CancelToken cancel) = 0;
  virtual platform::Task<void> voicesDone() = 0;
};

class AppWorkflowTasks final : public WorkflowTasks {
 public:
  struct Links {
    services::AiRunLog& log;
    AiService& ai;
    data::ProjectSession& session;
    data::AppDatabase& db;
    data::PlanRepository& plan;
    bloc::StepsCubit& steps;
    bloc::CreditsCubit& credits;
    std::function<services::AppSettings()> settings;
    bloc::EditorDocumentPort& editor;
    editor::AiMarksRepository& aiMarks;
    bloc::VoiceStudio& studio;
    bloc::VoiceLibraries& voiceLibraries;
    // After an accepted change; after voice work.
    std::function<void()> onProjectChanged;
    std::function<void()> onVoicesChanged;
  };

  explicit AppWorkflowTasks(Links links);

  std::optional<std::string> unavailable(AiWorkflow workflow) const override;
  platform::Task<std::vector<NamedItem>> unwrittenScenes(ScenesWithText* known = nullptr) override;
  platform::Task<std::vector<NamedItem>> charactersWithoutVoices() override;
  platform::Task<void> writeScene(std::string id, CancelToken cancel) override;
  platform::Task<std::string> makeVoice(std::string id, CancelToken cancel) override;
  platform::Task<void> voicesDone() override;

  // One line per tool call of the run: name, input and "(no result)".
  static std::vector<std::string> trace(const ProjectOutcome& outcome);

 private:
  // The draft's text documents that may go to the AI, in reading order.
  std::vector<const format::BinderNode*> sceneCandidates() const;
  // The scenes whose plain text (as the AI would read it) passes test, in
  // the order given.
  platform::Task<std::vector<NamedItem>> whereText(std::vector<NamedItem> scenes,
                                                   std::function<bool(const std::string&)> test);
  void ensureAffordable() const;
  platform::Task<void> acceptOutcome(ProjectOutcome outcome, CancelToken cancel, std::string what);

  Links links_;
  std::mt19937 random_;
};

}  // namespace tavro::ai
