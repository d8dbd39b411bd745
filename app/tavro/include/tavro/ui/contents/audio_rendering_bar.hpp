#pragma once

#include <tavro/bloc/audio/background_rendering.hpp>
#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <memory>
#include <string>
#include <vector>

// The contents screen's line about the background renderer: what it voices
// now, how many scenes are ready, its problem, and the buttons that hurry,
// pause, resume or restart it. It keeps no state: it redraws from the
// renderer's state and the "prerender audio" setting, and takes no room
// while that is off or the renderer cannot run.
//
// Keys: "contents.audio", "contents.audio.status", "contents.audio.problem",
// "contents.audio.startNow", "contents.audio.menu", "contents.audio.again",
// "contents.audio.again.confirm", "contents.audio.again.yes",
// "contents.audio.toggle".
namespace tavro::ui::contents {

// The status line for the renderer's state.
std::string renderingStatus(const bloc::PrerenderState& state);

class AudioRenderingBar : public Gtk::Box {
 public:
  AudioRenderingBar(bloc::BackgroundRendering& rendering, bloc::SettingsCubit& settings);
  ~AudioRenderingBar() override;

 private:
  void redraw();
  platform::Task<void> openMenu();
  platform::Task<void> renderAgain();

  bloc::BackgroundRendering& rendering_;
  bloc::SettingsCubit& settings_;
  Gtk::Box texts_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label status_;
  Gtk::Label problem_;
  Gtk::Button startNow_;
  Gtk::Button menu_;
  Gtk::Button toggle_;
  std::vector<platform::Subscription> subscriptions_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavro::ui::contents
