#pragma once

#include <tavro/ai/ai_service.hpp>
#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/shared/dictation_holder.hpp>
#include <tavro/bloc/voices/voice_screen_cubit.hpp>
#include <tavro/bloc/voices/voice_takes_cubit.hpp>
#include <tavro/bloc/voices/voices_cubit.hpp>
#include <tavro/ui/shared/redraw_soon.hpp>
#include <tavro_dictation/mic_capture.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/async/task.hpp>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <functional>
#include <memory>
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

namespace tavro::services {
class FileService;
}
namespace tavro::data {
class PlanRepository;
}
namespace tavro::ui::speech {
class VoiceRecorder;
}

// "/voice": which voice speaks for one subject. A stage card at the top
// hears the staged candidate read a line and gives it to the subject; three
// tabs below offer candidates: the shelf and built-in voices, takes made
// from a description, and a voice copied from a recording.
namespace tavro::ui::speech {

enum class VoiceTab { shelf, describe, recording };

struct VoiceScreenViewLinks {
  // The state holder's links; without speaker voices the screen says voices
  // are not part of this version.
  bloc::VoiceScreenLinks screen;
  bloc::VoiceTakesCubit& takes;
  bloc::VoicesCubit* voices = nullptr;  // the ElevenLabs flag follows it
  platform::ui::Router* router = nullptr;
  platform::ui::Messenger* messenger = nullptr;
  // The Describe tab asks the AI for a character's description from their
  // codex entry; none where there is no AI.
  std::function<bool()> aiOn = nullptr;
  std::function<platform::Task<ai::VoiceDescription>(std::string name, std::string notes)> voiceForCharacter = nullptr;
  std::function<void(long long)> creditsSpent = nullptr;
  data::PlanRepository* plan = nullptr;  // the characters' codex entries
  // The Recording tab: the microphone and a picked WAV file.
  dictation::AudioInput* audioInput = nullptr;
  bloc::SettingsCubit* settings = nullptr;
  bloc::DictationHolder* dictation = nullptr;
  services::FileService* files = nullptr;
};

class VoiceScreen : public Gtk::Box {
 public:
  VoiceScreen(VoiceScreenViewLinks links, audio::VoiceSubject subject);
  ~VoiceScreen() override;

  VoiceTab tab() const { return tab_; }
  bloc::VoiceScreenCubit* cubit() { return cubit_.get(); }

 private:
  void redraw();
  void openTab(VoiceTab tab);
  void layOut();
  void stageCard(const bloc::VoiceScreenState& state);
  void shelfTab(const bloc::VoiceScreenState& state);
  void describeTab(const bloc::VoiceScreenState& state);
  void recordingTab(const bloc::VoiceScreenState& state);
  Gtk::Widget* candidateRow(const bloc::VoiceCandidate& candidate, const std::string& key,
                            std::optional<std::string> title = std::nullopt);
  Gtk::Widget* readByPicker(const bloc::VoiceScreenState& state);
  platform::Task<std::optional<std::string>> askVoiceName(std::string title);
  platform::Task<void> use();
  platform::Task<void> saveToShelf();
  platform::Task<void> fromNotes();
  platform::Task<void> pickFile();
  void stageRecording(bool andUse);
  void onRecorded(voices::VoiceAudio audio);
  Gtk::Window* window();

  VoiceScreenViewLinks links_;
  std::unique_ptr<bloc::VoiceScreenCubit> cubit_;
  std::string takesKey_;
  VoiceTab tab_ = VoiceTab::shelf;
  bool asking_ = false;
  bool leaving_ = false;

  Gtk::Label* title_ = nullptr;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL};
  Gtk::ScrolledWindow stageScroll_;
  Gtk::Box stage_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Box stageTop_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Box stageBottom_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Box tabs_;
  Gtk::ScrolledWindow tabScroll_;
  Gtk::Box tabBody_{Gtk::ORIENTATION_VERTICAL, 8};
  // The open tab is laid out once from rebuilt parts around the fields,
  // which stay put so that typing keeps its place.
  std::optional<VoiceTab> laidOut_;
  Gtk::Box partA_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box partB_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box partC_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box describeField_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Box wordsField_{Gtk::ORIENTATION_VERTICAL, 2};
  // Kept across rebuilds so typing is never lost.
  Gtk::Entry line_;
  Gtk::TextView description_;
  Gtk::TextView words_;
  std::unique_ptr<VoiceRecorder> recorder_;
  bool filling_ = false;
  std::vector<platform::Subscription> watching_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  RedrawSoon redrawSoon_{[this] { redraw(); }};
};

// A page titled "Voice" saying voices are not part of this version.
Gtk::Widget* voicesUnavailableScreen(platform::ui::Router* router);

// The wording of a waiting time with its first letter upper-cased.
std::string capitalisedAbout(int seconds);

// A clip's length: «19.9 s», «20.0 s (the first 20 s)» from 20 s on.
std::string clipLength(std::size_t samples, int sampleRate);

}  // namespace tavro::ui::speech
