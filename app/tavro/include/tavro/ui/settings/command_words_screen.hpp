#pragma once

#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro_platform/ui/router.hpp>
#include <tavro_voice_grammar/config.hpp>

#include <gtkmm/box.h>

#include <memory>

// "/settings/commands": the spoken words of the voice commands, the prefix
// before them and the shortcuts that need none, stored as the vocabulary's
// JSON in the settings.
namespace tavro::ui::settings {

class CommandWordsScreen : public Gtk::Box {
 public:
  CommandWordsScreen(bloc::SettingsCubit& settings, platform::ui::Router& router);
  ~CommandWordsScreen() override { *alive_ = false; }

 private:
  void redraw();
  platform::Task<void> editPrefix();
  platform::Task<void> editCommand(voice::CommandKind kind);
  platform::Task<void> editShortcut(voice::ShortcutKind kind);
  platform::Task<void> store(voice::GrammarConfig config);
  platform::Task<void> reset();

  bloc::SettingsCubit& settings_;
  voice::GrammarConfig config_;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 2};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavro::ui::settings
