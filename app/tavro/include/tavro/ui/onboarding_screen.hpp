#pragma once

#include "tavro/bloc/onboarding_cubit.hpp"
#include "tavro/ui/quiet_switcher.hpp"

#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/ui/messenger.hpp>
#include <tavro_platform/ui/router.hpp>

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Gtk {
class RadioButton;
}

namespace tavro::bloc {
class VoiceModelsCubit;
}  // namespace tavro::bloc

// What a new author sees instead of the Write tab: the promise, how they
// like to write, and the voice step; then the router goes to "/write".
namespace tavro::ui {

struct NewProjectRequest {
  std::string title;
  format::ProjectType type = format::ProjectType::novel;
};

struct OnboardingActions {
  // Restores projects from a backup and opens the first; true when one opened.
  std::function<platform::Task<bool>()> onRestore;
  // The Scrivener import, not going to Write afterwards.
  std::function<void()> onImportScrivener;
  // The new-project sheet, starting from the title last asked for: a title
  // and a type, or nothing when dismissed.
  std::function<platform::Task<std::optional<NewProjectRequest>>(const std::string& title)> newProjectSheet;
};

class OnboardingScreen : public Gtk::Box {
 public:
  // models: the dictation models the voice step offers; none where the
  // application has no catalogue of its own.
  OnboardingScreen(bloc::OnboardingSettings& settings, bloc::AppShellCubit& shell, platform::ui::Router& router,
                   platform::ui::Messenger& messenger, OnboardingActions actions,
                   bloc::VoiceModelsCubit* models = nullptr);
  ~OnboardingScreen() override;

  bloc::OnboardingCubit& cubit() { return *cubit_; }

 private:
  void showStep();
  void onState(const bloc::OnboardingState& state);
  platform::Task<void> startNewProject();
  platform::Task<void> restore();
  Gtk::Widget* promisePage();
  Gtk::Widget* howYouWritePage();
  Gtk::Widget* voicePage();
  // Which form of the voice page the models call for: none, loading, the
  // offer of the recommended model, or the installed model.
  std::string voiceForm() const;
  // Marks the chosen style and the busy state on the page that shows,
  // without making it again, so the focused control stays.
  void markPage();

  std::shared_ptr<bloc::OnboardingCubit> cubit_;
  bloc::AppShellCubit& shell_;
  platform::ui::Router& router_;
  platform::ui::Messenger& messenger_;
  OnboardingActions actions_;
  bloc::VoiceModelsCubit* models_;
  QuietSwitcher pages_;
  // The controls of the page that shows that follow the state.
  Gtk::Widget* newProjectButton_ = nullptr;
  Gtk::Widget* firstControl_ = nullptr;  // where the keyboard starts on the page
  bool refocusNewProject_ = false;
  struct StyleCard {
    bloc::WritingStyle style;
    Gtk::RadioButton* card;
    Gtk::Widget* checkMark;
  };
  std::vector<StyleCard> styleCards_;
  // Set while the cards follow the state, so that checking one is not
  // taken for the author's choice.
  bool markingStyle_ = false;
  bool hadProject_;
  bloc::OnboardingState shown_;
  platform::Subscription shellStates_;
  platform::Subscription modelStates_;
  platform::Subscription states_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavro::ui
