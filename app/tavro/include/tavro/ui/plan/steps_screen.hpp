#pragma once

#include <tavro/bloc/plan/ai_starters.hpp>
#include <tavro/bloc/plan/steps_cubit.hpp>
#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/box.h>
#include <gtkmm/stack.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tavro::platform::ui {
class Router;
}

// The "/steps" page: the seven story steps as numbered cards with their
// progress, each with the actions that run it. The style step opens the
// sheet of style questions; the synopsis step opens its note; the scenes
// step writes the next planned scene, shown disabled, with the reason, until
// the AI does whole jobs.
//
// Keys: "steps.screen", "steps.<step>", "steps.<step>.<progress>",
// "steps.<step>.detail", "steps.style.choose", "steps.synopsis.write",
// "steps.scenes.next", "steps.style.sheet", "steps.style.<question>.<option>",
// "steps.style.extra", "steps.style.save".
namespace tavro::ui::plan {

// The summary card's two lines.
struct StepsSummary {
  std::string title;
  std::string subtitle;
  bool operator==(const StepsSummary&) const = default;
};
StepsSummary stepsSummary(const bloc::StepsState& state);

// Why a step's card cannot run, or none.
std::optional<std::string> stepBlockNote(data::StoryStep step, services::AiMode aiMode);

struct StepsScreenLinks {
  bloc::StepsCubit& steps;
  bloc::SettingsCubit& settings;
  bloc::EditorBloc& editor;
  bloc::AiStarters& starters;
  std::function<void()> openWrite;
  // The router that pushed the page, for its back arrow; none shows none.
  platform::ui::Router* router = nullptr;
};

class StepsScreen : public Gtk::Box {
 public:
  explicit StepsScreen(StepsScreenLinks links);
  ~StepsScreen() override;

 private:
  void redraw();
  Gtk::Widget* card(std::size_t number, const bloc::StepStatus& status, const bloc::StepsState& state);
  void addActions(Gtk::Box& into, const bloc::StepStatus& status, const bloc::StepsState& state, bool enabled);
  // The AI mode the cards follow: off while no AI requests can be made.
  services::AiMode aiMode() const;
  platform::Task<void> openSynopsis();
  platform::Task<void> showStyleSheet();
  Gtk::Window* window();

  StepsScreenLinks links_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Gtk::Stack body_;
  Gtk::Box cards_;
  platform::Subscription stepStates_;
  platform::Subscription settingStates_;
};

}  // namespace tavro::ui::plan
