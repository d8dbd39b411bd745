#pragma once

#include <tavro/bloc/ai/workflow_cubit.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/box.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Gtk {
class Button;
}
namespace tavro::platform::ui {
class Router;
}

// The "/workflows" page: the four AI workflows as cards that say why one
// cannot start, a confirmation before each run, and the progress of the
// running or last workflow with Stop or Clear. The plan screen's summary
// card leads here.
//
// Keys: "workflows.screen", "workflows.<workflow>", "workflows.<workflow>.why",
// "workflows.<workflow>.run", "workflows.confirm", "workflows.confirm.run",
// "workflows.thoughts", "workflows.voicing", "workflows.progress",
// "workflows.stop", "workflows.dismiss", "workflows.doing", "workflows.error",
// "plan.workflows".
namespace tavro::ui::plan {

// The wire name of a workflow, as its keys carry it.
std::string workflowName(ai::AiWorkflow workflow);
// The summary card's subtitle.
std::string workflowsSubtitle(const bloc::WorkflowState& state);
// The log lines the progress card shows: the newest six, newest first, then
// "… and n more" for the rest.
std::vector<std::string> shownLogLines(const std::vector<std::string>& log);

// The plan screen's card that leads to the workflows.
Gtk::Button* workflowsSummaryCard(const bloc::WorkflowState& state, std::function<void()> open);

class WorkflowsScreen : public Gtk::Box {
 public:
  // router: the router that pushed the page, for its back arrow (none
  // shows none).
  explicit WorkflowsScreen(bloc::WorkflowCubit& workflows, platform::ui::Router* router = nullptr);
  ~WorkflowsScreen() override;

 private:
  void redraw();
  Gtk::Widget* progressCard(const bloc::WorkflowState& state);
  Gtk::Widget* workflowCard(ai::AiWorkflow workflow, const bloc::WorkflowState& state);
  platform::Task<void> fetchReasons();
  platform::Task<void> run(ai::AiWorkflow workflow);

  bloc::WorkflowCubit& workflows_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::optional<std::array<std::optional<std::string>, ai::kAiWorkflows.size()>> reasons_;
  Gtk::Box content_;
  platform::Subscription states_;
};

}  // namespace tavro::ui::plan
