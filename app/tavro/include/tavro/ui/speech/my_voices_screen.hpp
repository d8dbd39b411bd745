#pragma once

#include <tavro/audio/voices/saved_voice.hpp>
#include <tavro/bloc/voices/voices_cubit.hpp>
#include <tavro/ui/shared/redraw_soon.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/async/task.hpp>

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Gtk {
class Window;
}
namespace tavro::platform::ui {
class Router;
}

// "/settings/speech/voices": the voices kept on the shelf, which any
// speaker of any book can be given a copy of. Each can be played, opened in
// the voice screen, renamed and deleted; "New voice" makes another.
namespace tavro::ui::speech {

struct MyVoicesLinks {
  bloc::VoicesCubit& voices;
  platform::ui::Router* router = nullptr;
};

class MyVoicesScreen : public Gtk::Box {
 public:
  explicit MyVoicesScreen(MyVoicesLinks links);
  ~MyVoicesScreen() override;

 private:
  void redraw();
  Gtk::Widget* voiceRow(const audio::SavedVoice& voice, bool playing);
  platform::Task<void> openVoice(std::optional<std::string> id);
  platform::Task<void> showMenu(Gtk::Widget& anchor, audio::SavedVoice voice);
  platform::Task<void> rename(audio::SavedVoice voice);
  platform::Task<void> remove(audio::SavedVoice voice);
  Gtk::Window* window();

  MyVoicesLinks links_;
  Gtk::Box rows_{Gtk::ORIENTATION_VERTICAL, 2};
  std::vector<platform::Subscription> watching_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  RedrawSoon redrawSoon_{[this] { redraw(); }};
};

}  // namespace tavro::ui::speech
