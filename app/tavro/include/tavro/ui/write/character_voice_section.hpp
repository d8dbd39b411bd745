#pragma once

#include <tavro/audio/voices/voice_subject.hpp>
#include <tavro/bloc/plan/plan_notes_cubit.hpp>
#include <tavro/bloc/shared/audio_prerenderer_holder.hpp>
#include <tavro/bloc/shared/voices_holder.hpp>
#include <tavro/bloc/voices/voice_screen_cubit.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro_format/codex_entry.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// At the top of the write screen, while a character's codex entry is open:
// the voice that reads their lines, a button to hear it, and the way to the
// voice screen where it is chosen.
//
// Keys: "character.voice.<entry id>" (the section), "character.voice" (the
// row), "character.voice.hear", "character.voice.name",
// "character.voice.error", "character.voice.narrator" and
// "character.voice.open" (the part of the row that opens the voice screen).
namespace tavro::ui::write {

// What the write screen is given of the voice screen.
struct CharacterVoicePorts {
  // Makes the voice screen's state holder for a subject.
  std::function<std::unique_ptr<bloc::VoiceScreenCubit>(audio::VoiceSubject)> voiceScreen;
  // Opens the voice screen for a subject.
  std::function<void(audio::VoiceSubject)> openVoice;
};

struct CharacterVoiceLinks {
  data::ProjectSession& session;
  bloc::PlanNotesCubit& planNotes;
  bloc::VoicesHolder& voices;
  // Tells whether the built-in voices are on this computer; none: they are not.
  bloc::AudioPrerendererHolder* prerenderer;
  CharacterVoicePorts ports;
};

class CharacterVoiceRow;

class CharacterVoiceSection : public Gtk::Box {
 public:
  explicit CharacterVoiceSection(CharacterVoiceLinks links);
  ~CharacterVoiceSection() override;

  // Follows the open document: a character's entry shows its row, any
  // other document nothing.
  void showFor(const std::optional<std::string>& docId);

 private:
  void follow();

  CharacterVoiceLinks links_;
  std::optional<std::string> entryId_;
  std::unique_ptr<CharacterVoiceRow> row_;
  platform::Subscription notes_;
};

class CharacterVoiceRow : public Gtk::Box {
 public:
  CharacterVoiceRow(CharacterVoiceLinks& links, format::CodexEntry entry);
  ~CharacterVoiceRow() override;

  // The entry as the plan notes now hold it; a changed voice is read again.
  void setEntry(format::CodexEntry entry);

 private:
  void redraw();
  void redrawHear(const bloc::VoiceScreenState& state);
  // Hear pressed: the voice is read once its state is loaded.
  void hear();
  platform::Task<void> load();

  CharacterVoiceLinks& links_;
  format::CodexEntry entry_;
  std::shared_ptr<bloc::VoiceScreenCubit> cubit_;
  Gtk::Button hear_;
  Gtk::Button open_;
  Gtk::Label name_;
  Gtk::Label error_;
  Gtk::Label narrator_;
  std::vector<platform::Subscription> watching_;
  int loading_ = 0;
  bool hearWhenLoaded_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavro::ui::write
