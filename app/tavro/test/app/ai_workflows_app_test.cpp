#include "app_start_fixture.hpp"

namespace tavro::app {
namespace {

class AiWorkflowsApp : public AppStart {};

TEST_F(AiWorkflowsApp, TheWorkflowsHolderIsProvidedFromTheStartAndAsksForTheAiFirst) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  enterShell(state);
  bloc::WorkflowCubit& workflows = state.provider().read<bloc::WorkflowCubit>();
  EXPECT_EQ(&workflows, &state.workflows());
  EXPECT_EQ(services::testing::await(workflows.whyNot(ai::AiWorkflow::draftScenes)),
            "Turn AI on in Settings \u25b8 AI.");
  EXPECT_EQ(services::testing::await(workflows.whyNot(ai::AiWorkflow::voices)), "Turn AI on in Settings \u25b8 AI.");
  services::AppSettings settings = state.settings().state();
  settings.aiMode = services::AiMode::editing;
  services::testing::await(state.settings().update(settings));
  // Until the voice studio is there, no voice can be designed.
  EXPECT_EQ(services::testing::await(workflows.whyNot(ai::AiWorkflow::voices)),
            "Needs the voice designer: download it in Settings \u25b8 Speech \u25b8 Voice engines.");

  // In Full AI the plan's card leads to the workflows screen.
  settings.aiMode = services::AiMode::full;
  services::testing::await(state.settings().update(settings));
  state.router().go("/plan");
  click("plan.workflows");
  waitFor("workflows.screen");
  waitFor("workflows.voices.why");
}

}  // namespace
}  // namespace tavro::app
