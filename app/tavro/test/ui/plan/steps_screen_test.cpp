// The steps page in the running application with the AI off: a fresh
// project's cards and summary, the synopsis note that still opens, and the
// style sheet writing the Style note; over the AI request holder's double,
// the AI steps' requests and the confirmed rewrite; and the plan's cards
// that lead to the steps and to the workflows.
#include "../../app/app_start_fixture.hpp"
#include "../../bloc/recording_ai_requests.hpp"
#include "../keyboard_walk.hpp"

#include "../both_looks.hpp"

#include <tavro/data/story_steps.hpp>
#include <tavro/ui/plan/steps_screen.hpp>

#include <gtkmm/togglebutton.h>

#include <fstream>
#include <sstream>

namespace tavro::app {
namespace {

class StepsPage : public AppStart {
 protected:
  TavroAppState& openSteps() {
    TavroApp& app = start(900, 900);
    TavroAppState& state = app.state();
    services::testing::await(state.shell().createProject("Ferry Tales", format::ProjectType::novel));
    EXPECT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().status == bloc::EditorStatus::ready; },
                                             kLimit));
    platform::detach(state.router().push("/steps"));
    waitFor("steps.style");
    ui::testing::settleAt(*window_, 900, 900);
    return state;
  }
  std::string noteText(TavroAppState& state, const std::string& title) {
    for (const auto& note : state.planNotes().state().notes) {
      if (note.title != title) continue;
      std::ifstream in(state.services().session->current()->summary.path + "/" + note.file);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      return bytes.str();
    }
    return "(no note " + title + ")";
  }
};

TEST_F(StepsPage, AFreshProjectStartsWithStyleAndItsSynopsisOpensInWrite) {
  TavroAppState& state = openSteps();
  EXPECT_EQ(ui::plan::stepsSummary(state.steps().state()),
            (ui::plan::StepsSummary{"Steps · 0 of 6 done", "Next: Style"}));
  EXPECT_TRUE(shows("steps.style.todo"));
  EXPECT_TRUE(findInAnyWindow("steps.style.choose")->get_sensitive());
  ui::testing::savePngsInBothLooks(*window_, "steps-fresh");

  click("steps.synopsis.write");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.router().location() == "/write"; }, kLimit));
  EXPECT_TRUE(platform::testing::waitUntil(
      [&] { return state.editor().state().docId.value_or("").starts_with("note:"); }, kLimit));
}

TEST_F(StepsPage, TabAndTheArrowsReachEveryControlOfThePage) {
  openSteps();
  const std::set<std::string> focusable = ui::testing::focusableKeys(*findInAnyWindow("steps.screen"));
  // With the AI off, choosing the style and writing the synopsis.
  EXPECT_EQ(focusable, (std::set<std::string>{"steps.style.choose", "steps.synopsis.write"}));
  const std::set<std::string> reached =
      ui::testing::keysReachedByKeyboard(*window_, *findInAnyWindow("steps.style.choose"));
  for (const std::string& key : focusable) EXPECT_TRUE(reached.count(key)) << key << " is out of the keyboard's reach";
  // From card to card, Tab stops on the cards' buttons alone.
  EXPECT_EQ(ui::testing::tabStopsFrom(*window_, *findInAnyWindow("steps.style.choose"), 1),
            std::vector<std::string>{"steps.synopsis.write"});
}

// The style sheet is walked by the keyboard alone, its options, its save
// and its other buttons, and Escape closes it with no Style note written.
TEST_F(StepsPage, TheKeyboardAloneWalksTheStyleSheetAndEscapeClosesIt) {
  TavroAppState& state = openSteps();
  const std::string before = noteText(state, "Style");
  click("steps.style.choose");
  const std::string first(data::styleQuestions()[0].key);
  expectKeyboardWalkThenEscapeCloses("steps.style." + first + ".0");
  platform::testing::runUntilIdle();
  EXPECT_EQ(noteText(state, "Style"), before);
  EXPECT_EQ(state.steps().state().statusOf(data::StoryStep::style).progress, data::StepProgress::todo);
}

TEST_F(StepsPage, SavingTheStyleSheetWritesTheStyleNote) {
  TavroAppState& state = openSteps();
  click("steps.style.choose");
  const auto& questions = data::styleQuestions();
  const std::string first(questions[0].key);
  const std::string second(questions[1].key);
  waitFor("steps.style." + first + ".0");
  platform::testing::runUntilIdle();
  ui::testing::savePngsInBothLooks(*findInAnyWindow("steps.style.sheet")->get_toplevel(), "steps-style-sheet");
  for (const auto& [key, option] : {std::pair{first, 0}, {second, 1}, {second, 0}}) {
    dynamic_cast<Gtk::ToggleButton*>(findInAnyWindow("steps.style." + key + "." + std::to_string(option)))
        ->set_active(true);
  }
  click("steps.style.save");
  const data::StyleChoices expected = data::StyleChoices().pick(first, 0).pick(second, 0);
  // Each chosen option's note is a paragraph of the Style note, in question order.
  const std::string notes = expected.noteText();
  const std::string firstNote = notes.substr(0, notes.find("\n\n"));
  const std::string secondNote = notes.substr(notes.find("\n\n") + 2);
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return noteText(state, "Style").find(secondNote) != std::string::npos; }, kLimit))
      << noteText(state, "Style");
  const std::string written = noteText(state, "Style");
  ASSERT_NE(written.find(firstNote), std::string::npos);
  EXPECT_LT(written.find(firstNote), written.find(secondNote));
  EXPECT_TRUE(platform::testing::waitUntil(
      [&] { return state.steps().state().statusOf(data::StoryStep::style).progress != data::StepProgress::todo; },
      kLimit));
}

}  // namespace
}  // namespace tavro::app

namespace tavro::app {
namespace {

class StepsCard : public AppStart {};

TEST_F(StepsCard, WithTheAiDoingWholeJobsThePlanLeadsToTheSteps) {
  TavroApp& app = start(900, 900);
  TavroAppState& state = app.state();
  services::testing::await(state.shell().createProject("Ferry Tales", format::ProjectType::novel));
  state.router().go("/plan");
  waitFor("plan.screen");
  EXPECT_FALSE(shows("plan.steps")) << "the AI is off";

  services::testing::await(state.settings().setAiMode(services::AiMode::full));
  waitFor("plan.steps");
  EXPECT_TRUE(platform::testing::waitUntil([&] { return state.steps().state().loaded; }, kLimit));
  EXPECT_TRUE(platform::testing::waitUntil(
      [&] {
        auto* card = findInAnyWindow("plan.steps");
        std::vector<Gtk::Label*> labels;
        if (card) ui::testing::collect(*card, labels);
        for (auto* label : labels) {
          if (label->get_text() == "Steps · 0 of 6 done") return true;
        }
        return false;
      },
      kLimit));
  click("plan.steps");
  waitFor("steps.screen");
  EXPECT_EQ(state.router().location(), "/steps");
}

TEST_F(StepsCard, TheWorkflowsCardLeadsToTheWorkflowsOfTheApplication) {
  TavroApp& app = start(900, 900);
  TavroAppState& state = app.state();
  services::testing::await(state.shell().createProject("Ferry Tales", format::ProjectType::novel));
  state.router().go("/plan");
  waitFor("plan.screen");
  EXPECT_FALSE(shows("plan.workflows")) << "the AI is off";
  services::testing::await(state.settings().setAiMode(services::AiMode::full));
  waitFor("plan.workflows");
  ui::testing::settleAt(*window_, 900, 900);
  ui::testing::savePngsInBothLooks(*window_, "plan-cards-full-ai");
  click("plan.workflows");
  waitFor("workflows.screen");
  EXPECT_EQ(state.router().location(), "/workflows");
  // The application's own workflows answer: nothing is waiting to be drafted.
  ASSERT_TRUE(platform::testing::waitUntil([] { return shows("workflows.draftScenes.why"); }, kLimit));
  EXPECT_FALSE(findInAnyWindow("workflows.draftScenes.run")->get_sensitive());
}

// The steps page over the AI request holder's double, with the AI doing
// whole jobs and a scene planned.
class StepsWithTheAi : public AppStart {};

TEST_F(StepsWithTheAi, TheNextPlannedSceneIsWrittenAndTheBookWideStepsOfferNothing) {
  writePreferencesWithRelay(nlohmann::json::object());  // the AI never reaches the network
  TavroApp& app = start(900, 900);
  TavroAppState& state = app.state();
  services::testing::await(state.shell().createProject("Ferry Tales", format::ProjectType::novel));
  ASSERT_TRUE(
      platform::testing::waitUntil([&] { return state.editor().state().status == bloc::EditorStatus::ready; }, kLimit));
  const format::Structure& structure = state.services().session->current()->structure;
  const std::string scene = structure.draft().children.front().children.front().id;
  giveSynopsis(state, scene, "The ferry leaves without her.");
  services::testing::await(state.settings().setAiMode(services::AiMode::full));
  bloc::testing::RecordingAiRequests ai;
  bloc::AiStarters starters{state.steps(), state.settings(), *state.services().session, &ai};
  Gtk::Window own;
  ui::plan::StepsScreen screen(
      ui::plan::StepsScreenLinks{state.steps(), state.settings(), state.editor(), starters, [] {}});
  own.add(screen);
  ui::testing::settleAt(own, 900, 900);
  auto button = [&](const std::string& key) { return dynamic_cast<Gtk::Button*>(platform::ui::findKeyed(own, key)); };
  ASSERT_TRUE(platform::testing::waitUntil([&] { return button("steps.scenes.next") != nullptr; }, kLimit))
      << "the planned scene is the next to write";
  ui::testing::settleAt(own, 900, 900);
  ui::testing::savePngsInBothLooks(own, "steps-full-ai");

  // The outline, cast, chapters and checks are requests about the whole
  // book: with the AI doing whole jobs their cards still offer no button.
  const std::set<std::string> focusable = ui::testing::focusableKeys(screen);
  EXPECT_EQ(focusable, (std::set<std::string>{"steps.style.choose", "steps.synopsis.write", "steps.scenes.next"}));
  // Each of them says why it offers nothing.
  for (const char* step : {"outline", "cast", "chapters", "checks"}) {
    const auto* why = dynamic_cast<Gtk::Label*>(platform::ui::findKeyed(own, std::string("steps.") + step + ".why"));
    ASSERT_NE(why, nullptr) << step;
    EXPECT_TRUE(why->is_visible()) << step;
    EXPECT_NE(why->get_text().raw().find("requests about the whole book don\u2019t run"), std::string::npos) << step;
  }

  button("steps.scenes.next")->clicked();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return ai.started.size() == 1; }, kLimit));
  EXPECT_EQ(ai.started[0].command->id, "writeScene");
  EXPECT_EQ(ai.started[0].docId, scene);
}

}  // namespace
}  // namespace tavro::app
