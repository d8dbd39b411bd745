#pragma once

#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/shared/dictation_holder.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro/ui/write/voice_controls.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/stack.h>

#include <functional>
#include <memory>

// Writing by voice on the write screen, where dictation is provided: the
// voice controls in place of the keyboard row and script bar while the
// author dictates, the command chip over the text, the microphone and the
// help button at the keyboard row's end while they type, the switch to
// typing when a character key is pressed in voice mode, the engine that
// listens on the status line while the author dictates, and the input mode
// the author last used, kept with the project's resume point.
namespace tavro::ui::write {

struct WriteVoiceLinks {
  bloc::EditorBloc& editor;
  bloc::SettingsCubit& settings;
  bloc::DictationHolder& dictation;
  bloc::VoiceTarget& voiceTarget;
  std::function<void(const std::string& location)> openAbove;
  data::ProjectSession& session;
};

// The places of the screen the voice pieces go into.
struct WriteVoicePlaces {
  Gtk::Widget& screen;  // holds the focus in voice mode and sees its keys
  Gtk::Box& tools;      // the bands under the text
  Gtk::Box& status;     // the status line, whose free width the dictation label takes
  Gtk::Box& keyboardEnd;
  Gtk::Overlay& editorArea;
  Gtk::Label& emptyHint;  // shown by the screen while the document is empty
  // The typing bands (keyboard row, script bar) that voice mode hides.
  std::function<void(bool shown)> showTypingBands;
  std::function<void()> focusEditor;
  std::function<bool()> editorHasFocus;
};

class WriteVoice {
 public:
  WriteVoice(WriteVoiceLinks links, WriteVoicePlaces places);
  ~WriteVoice();

  // Voice mode: voice on in the settings and the dictation state in it.
  bool voiceMode() const;
  // After the screen's own changes, puts the voice pieces right again.
  void refresh();

 private:
  void onDictation(const bloc::DictationState& state);
  platform::Task<void> saveInputMode();
  // Saves the input mode when the open project keeps another.
  void saveAModeTheProjectLacks();
  bool onKey(const GdkEventKey& event);
  void toTyping();
  void openCheatSheet();
  void holdFocus();

  WriteVoiceLinks links_;
  WriteVoicePlaces places_;
  VoiceLinks voiceLinks_;
  std::unique_ptr<VoiceControls> controls_;
  std::unique_ptr<Gtk::Widget> chip_;
  Gtk::Box engine_{Gtk::ORIENTATION_HORIZONTAL, 6};  // the status line's dot and label, in voice mode
  Gtk::Box engineDot_;
  Gtk::Label engineLabel_;
  Gtk::Stack micSlot_;
  std::unique_ptr<Gtk::Widget> help_;
  sigc::connection keys_;
  sigc::connection mapped_;
  bool lastVoiceMode_ = false;
  bloc::DictationStatus lastStatus_{};
  bool awaitingFirstDocument_ = false;
  platform::Subscription editorStates_;
  platform::Subscription dictationStates_;
  platform::Subscription settingsStates_;
};

}  // namespace tavro::ui::write
