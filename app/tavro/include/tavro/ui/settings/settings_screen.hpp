#pragma once

#include <tavro/bloc/ai/credits_cubit.hpp>
#include <tavro/bloc/settings/api_keys_cubit.hpp>
#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/ui/messenger.hpp>
#include <tavro_platform/ui/router.hpp>

#include <gtkmm/box.h>

#include <string>
#include <vector>

namespace Gtk {
class Adjustment;
class Label;
class Scale;
class Switch;
class ToggleButton;
}  // namespace Gtk

// The settings that apply to every project on this computer ("/settings"):
// dictation, the AI mode and its section, speech, writing, plan and about.
// Every control shows the current settings and changes them through the
// settings state holder; the screen redraws on each change.
namespace tavro::ui::settings {

struct SettingsScreenLinks {
  bloc::SettingsCubit& settings;
  bloc::ApiKeysCubit& apiKeys;
  data::ProjectSession& session;
  platform::ui::Router& router;
  bloc::CreditsCubit& credits;
  platform::ui::Messenger& messenger;
};

class SettingsScreen : public Gtk::Box {
 public:
  explicit SettingsScreen(SettingsScreenLinks links);

 private:
  struct AiControls {
    Gtk::Label* creditsTitle = nullptr;
    Gtk::Button* credits = nullptr;
    Gtk::Label* warnTitle = nullptr;
    Gtk::Scale* warn = nullptr;
    Gtk::Label* capTitle = nullptr;
    Gtk::Scale* cap = nullptr;
  };

  Gtk::Widget* buildVoiceCard();
  Gtk::Widget* buildAiCard();
  Gtk::Widget* buildWriting();
  Gtk::Widget* buildPlan();
  Gtk::Widget* buildAbout();
  void rebuildAiSection();
  // What changes which rows the AI section has.
  std::string aiSectionShape() const;
  void refresh();
  platform::Task<void> chooseAiMode(services::AiMode mode);
  platform::Task<void> chooseModel(bool fuzzer);
  void open(const std::string& location);
  void openCredits();

  SettingsScreenLinks links_;
  bool refreshing_ = false;
  Gtk::Box aiSection_{Gtk::ORIENTATION_VERTICAL, 4};
  std::string aiShape_;
  AiControls ai_;
  Gtk::Label* scope_ = nullptr;
  Gtk::Label* voiceTitle_ = nullptr;
  Gtk::Switch* voice_ = nullptr;
  Gtk::Label* aiTitle_ = nullptr;
  Gtk::Label* aiDescription_ = nullptr;
  std::vector<std::pair<services::AiMode, Gtk::ToggleButton*>> modes_;
  std::vector<std::pair<TavroThemeKind, Gtk::ToggleButton*>> themes_;
  std::vector<std::pair<std::optional<services::MindMapView>, Gtk::ToggleButton*>> mindMapViews_;
  Gtk::Label* fontScaleTitle_ = nullptr;
  Gtk::Scale* fontScale_ = nullptr;
  Gtk::Switch* speakerColours_ = nullptr;
  Gtk::Switch* smartPunctuation_ = nullptr;
  Gtk::Switch* planTab_ = nullptr;
  std::vector<platform::Subscription> subscriptions_;
};

}  // namespace tavro::ui::settings
