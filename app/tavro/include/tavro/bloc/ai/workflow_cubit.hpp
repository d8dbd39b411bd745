#pragma once

#include <tavro/ai/ai_workflow.hpp>
#include <tavro/ai/app_workflow_tasks.hpp>
#include <tavro_ai/llm/cancel_token.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <optional>
#include <string>
#include <vector>

// Runs one AI workflow at a time: orders its work, reports what it does and
// has done, checks between every two pieces of work whether the author
// stopped it, and turns every way it can end into a closing line.
namespace tavro::bloc {

struct WorkflowState {
  std::optional<ai::AiWorkflow> running;
  std::optional<std::string> doing;
  std::vector<std::string> log;
  std::optional<std::string> error;
  std::optional<std::string> finished;  // "<title>: done", ": stopped" or ": not started"
  bool stopping = false;
  bool operator==(const WorkflowState&) const = default;
};

class WorkflowCubit final : public platform::Cubit<WorkflowState> {
 public:
  explicit WorkflowCubit(ai::WorkflowTasks& tasks) : platform::Cubit<WorkflowState>(WorkflowState{}), tasks_(tasks) {}

  platform::Task<void> run(ai::AiWorkflow workflow);
  platform::Task<std::optional<std::string>> whyNot(ai::AiWorkflow workflow);
  void stop();
  // Stops the workflow, returns once it has ended and lets its outcome go:
  // the project it works on closes, and nothing of it shows in the next.
  platform::Task<void> stopForClosing();
  void dismiss();
  platform::Task<> close() override;

  ai::WorkflowTasks& tasks() { return tasks_; }

 private:
  platform::Task<void> body(ai::AiWorkflow workflow, ai::CancelToken cancel);
  void end(std::string finished, std::optional<std::string> error = std::nullopt);
  void check(const ai::CancelToken& cancel) const;
  void did(const std::string& line);
  void doing(const std::string& line, const ai::CancelToken& cancel);
  platform::Task<void> voices(ai::CancelToken cancel);
  platform::Task<void> scenes(ai::CancelToken cancel);

  ai::WorkflowTasks& tasks_;
  std::optional<ai::CancelToken> cancel_;
  std::optional<platform::Completer<void>> ended_;
  // Set from the first call of run, so a second call while the first waits
  // on whyNot does nothing.
  bool starting_ = false;
};

}  // namespace tavro::bloc
