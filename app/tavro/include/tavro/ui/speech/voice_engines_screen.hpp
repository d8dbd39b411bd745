#pragma once

#include <tavro/bloc/speech/engine_row.hpp>
#include <tavro/bloc/speech/speech_here.hpp>
#include <tavro/ui/shared/redraw_soon.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/async/task.hpp>

#include <gtkmm/box.h>

#include <optional>
#include <string>
#include <vector>

namespace Gtk {
class Label;
class Window;
}  // namespace Gtk

namespace tavro::platform::ui {
class Messenger;
class Router;
}  // namespace tavro::platform::ui

// "/settings/speech/engines": every speech engine of the catalogue, the
// reading and voice-making ones first, then dictation, each with the one
// action that fits its state; and how much room the downloads take.
namespace tavro::ui::speech {

struct VoiceEnginesLinks {
  bloc::SpeechSources sources;
  platform::ui::Router* router = nullptr;
  platform::ui::Messenger* messenger = nullptr;  // says why a key could not be stored
};

class VoiceEnginesScreen : public Gtk::Box {
 public:
  explicit VoiceEnginesScreen(VoiceEnginesLinks links);
  ~VoiceEnginesScreen() override;

 private:
  void redraw();
  void refocus(const std::string& key);
  Gtk::Widget* engineRow(const audio::EngineInfo& engine, bool inUse, const bloc::EngineRowInputs& inputs);
  void act(bloc::EngineAction action, const audio::EngineInfo& engine);
  void start(const audio::EngineInfo& engine);
  void cancel(const audio::EngineInfo& engine);
  platform::Task<void> remove(audio::EngineInfo engine);
  platform::Task<void> addKey();
  Gtk::Window* window();

  VoiceEnginesLinks links_;
  Gtk::Box rows_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Label* space_ = nullptr;
  Gtk::Label* error_ = nullptr;
  std::vector<platform::Subscription> watching_;
  RedrawSoon redrawSoon_{[this] { redraw(); }};
};

// The dialog in which the author pastes an ElevenLabs key: the text given,
// or none when cancelled.
platform::Task<std::optional<std::string>> askElevenLabsKey(Gtk::Window& parent);

}  // namespace tavro::ui::speech
