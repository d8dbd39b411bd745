#pragma once

#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/shared/dictation_holder.hpp>
#include <tavro/bloc/speech/speech_here.hpp>
#include <tavro/ui/speech/engine_picker.hpp>
#include <tavro/ui/speech/prerender_tile.hpp>
#include <tavro/ui/speech/speech_section.hpp>
#include <tavro_dictation/mic_capture.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/ui/router.hpp>

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include <optional>
#include <vector>

namespace Gtk {
class Label;
class Scale;
class Switch;
}  // namespace Gtk

// The speech settings ("/settings/speech", "at" naming the section to show
// first) on one scrolling page: dictation with the microphone, the command
// words and dictation's switches; reading aloud with its speed, background
// pre-rendering and the app's own voice; and the ways to the author's
// voices and the voice engines.
namespace tavro::ui::speech {

struct SpeechScreenLinks {
  bloc::SettingsCubit& settings;
  platform::ui::Router& router;
  // Null: no microphone to choose or test here.
  dictation::AudioInput* input = nullptr;
  bloc::DictationHolder* dictation = nullptr;
  // None: no background renderer here, so no pre-rendering row.
  std::optional<PrerenderTileLinks> prerender = std::nullopt;
  // None: no speech engines here, so no engine pickers.
  std::optional<bloc::SpeechSources> speech = std::nullopt;
  platform::Clock& clock = platform::systemClock();
};

class SpeechScreen final : public Gtk::Box {
 public:
  static constexpr std::chrono::milliseconds kScrollTime{250};

  SpeechScreen(SpeechScreenLinks links, std::optional<SpeechSection> at);
  ~SpeechScreen() override;

  // The section's heading, which the page scrolls to.
  Gtk::Widget& heading(SpeechSection section);
  Gtk::ScrolledWindow& scroller() { return scroller_; }

 private:
  Gtk::Widget* buildReadAloud();
  Gtk::Widget* buildLinks();
  void buildDictation();
  void refresh();
  void refreshSpeech();
  EnginePickerOptions dictationEngines(const bloc::SpeechHere& here);
  EnginePickerOptions readEngines(const bloc::SpeechHere& here);
  platform::Task<void> chooseReadEngine(std::optional<std::string> id);
  void open(const std::string& location, std::any extra = {});
  bool scrollTick(const Glib::RefPtr<Gdk::FrameClock>& clock);

  SpeechScreenLinks links_;
  std::optional<SpeechSection> at_;
  sigc::connection scrollOnMap_;
  std::optional<gint64> scrollStart_;
  int settledHeight_ = -1;
  double scrollFrom_ = 0;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box* column_ = nullptr;
  Gtk::Label* dictationHeading_ = nullptr;
  Gtk::Label* readAloudHeading_ = nullptr;
  Gtk::Box dictationBody_{Gtk::ORIENTATION_VERTICAL, 8};
  std::optional<bool> builtVoiceOn_;
  Gtk::Label* commandWords_ = nullptr;
  Gtk::Switch* automaticPunctuation_ = nullptr;
  Gtk::Switch* earcons_ = nullptr;
  Gtk::Switch* spokenConfirmation_ = nullptr;
  EnginePicker* dictationPicker_ = nullptr;
  Gtk::Label* dictationNone_ = nullptr;
  EnginePicker* readPicker_ = nullptr;
  Gtk::Label* enginesSummary_ = nullptr;
  std::shared_ptr<bool> shown_ = std::make_shared<bool>(true);
  Gtk::Label* speedTitle_ = nullptr;
  Gtk::Scale* speed_ = nullptr;
  bool refreshing_ = false;
  std::vector<platform::Subscription> subscriptions_;
};

}  // namespace tavro::ui::speech
