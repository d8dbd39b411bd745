#include "tavro/ui/write/write_voice.hpp"

#include "tavro/ui/write/cheat_sheet.hpp"
#include "tavro/ui/write/command_chip_view.hpp"
#include "tavro/ui/write/voice_texts.hpp"

#include <tavro_platform/text/utf16.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/window.h>

namespace tavro::ui::write {

using platform::ui::keyed;

WriteVoice::WriteVoice(WriteVoiceLinks links, WriteVoicePlaces places)
    : links_(std::move(links)),
      places_(std::move(places)),
      voiceLinks_{links_.dictation, links_.settings, links_.openAbove, [this] { openCheatSheet(); }} {
  controls_ = std::make_unique<VoiceControls>(
      voiceLinks_,
      [this] {
        const auto& ops = links_.editor.state().ops;
        links_.voiceTarget.readAloud(ops ? platform::toUtf8(ops->lastParagraphText()) : std::string());
      },
      [this] { toTyping(); });
  controls_->set_no_show_all(true);
  places_.tools.pack_start(*controls_, Gtk::PACK_SHRINK);

  auto chip = std::make_unique<CommandChipView>(links_.dictation, [this] { openCheatSheet(); });
  places_.editorArea.add_overlay(*chip);
  chip_ = std::move(chip);

  engineDot_.get_style_context()->add_class("engine-dot");
  engineDot_.set_valign(Gtk::ALIGN_CENTER);
  keyed(&engineLabel_, "write.engine");
  engineLabel_.get_style_context()->add_class("muted");
  engineLabel_.set_ellipsize(Pango::ELLIPSIZE_END);
  engineLabel_.set_xalign(0);
  engine_.pack_start(engineDot_, Gtk::PACK_SHRINK);
  engine_.pack_start(engineLabel_, Gtk::PACK_EXPAND_WIDGET);
  engine_.show_all();
  engine_.set_no_show_all(true);
  engine_.hide();
  places_.status.pack_start(engine_, Gtk::PACK_EXPAND_WIDGET);

  // The keyboard row's microphone, or the way to allow it once blocked.
  auto* allow = keyed(Gtk::make_managed<Gtk::Button>("Microphone off · Allow"), "kb.micAllow");
  allow->get_style_context()->add_class("flat");
  allow->set_focus_on_click(false);
  allow->signal_clicked().connect([this] { links_.dictation.start(); });
  allow->show();
  micSlot_.add(*Gtk::make_managed<MicButton>(voiceLinks_, 40, false), "mic");
  micSlot_.add(*allow, "allow");
  micSlot_.set_no_show_all(true);
  auto help = std::make_unique<Gtk::Button>();
  keyed(help.get(), "kb.help");
  help->set_image(*Gtk::make_managed<Gtk::Image>("help-about-symbolic", Gtk::ICON_SIZE_BUTTON));
  help->set_tooltip_text("What can I say?");
  help->get_accessible()->set_name("What can I say?");
  help->get_style_context()->add_class("flat");
  help->set_no_show_all(true);
  static_cast<Gtk::Button*>(help.get())->signal_clicked().connect([this] { openCheatSheet(); });
  places_.keyboardEnd.pack_start(micSlot_, Gtk::PACK_SHRINK);
  places_.keyboardEnd.pack_start(*help, Gtk::PACK_SHRINK);
  help_ = std::move(help);

  mapped_ = places_.screen.signal_map().connect([this] {
    if (voiceMode()) holdFocus();
  });
  keys_ = places_.screen.signal_key_press_event().connect([this](GdkEventKey* event) { return onKey(*event); }, false);
  lastVoiceMode_ = links_.dictation.dictationState().voiceMode;
  lastStatus_ = links_.dictation.dictationState().status;
  // A mode set before the screen was made (the first start's "Talk") goes
  // with the project too, so that it comes back so; so does one set before
  // the first document opened, once it has (the mode is kept with the
  // document, and a first project's document opens after the screen).
  saveAModeTheProjectLacks();
  awaitingFirstDocument_ = !links_.editor.state().docId;
  editorStates_ = links_.editor.stream().listen([this](const bloc::EditorState& state) {
    if (!awaitingFirstDocument_ || !state.docId) return;
    awaitingFirstDocument_ = false;
    saveAModeTheProjectLacks();
  });
  dictationStates_ =
      links_.dictation.dictationStates().listen([this](const bloc::DictationState& state) { onDictation(state); });
  settingsStates_ = links_.settings.stream().listen([this](const services::AppSettings&) { refresh(); });
  refresh();
}

WriteVoice::~WriteVoice() {
  keys_.disconnect();
  mapped_.disconnect();
}

void WriteVoice::onDictation(const bloc::DictationState& state) {
  const bool changed = state.voiceMode != lastVoiceMode_ || state.status != lastStatus_;
  lastVoiceMode_ = state.voiceMode;
  lastStatus_ = state.status;
  refresh();
  if (changed) platform::detach(saveInputMode());
}

void WriteVoice::saveAModeTheProjectLacks() {
  const auto& project = links_.session.current();
  if (project && (project->summary.inputMode == data::InputMode::dictated) != voiceMode()) {
    platform::detach(saveInputMode());
  }
}

// The resume point's document and input mode; its caret and scroll stay as
// stored.
platform::Task<void> WriteVoice::saveInputMode() {
  const auto& project = links_.session.current();
  const std::optional<std::string> docId = links_.editor.state().docId;
  if (!project || !docId) co_return;
  data::ProjectRepository::Resume resume;
  resume.inputMode = voiceMode() ? data::InputMode::dictated : data::InputMode::typed;
  platform::Task<void> saving = links_.session.repository().saveResume(project->summary.id, docId, resume);
  co_await saving;
}

bool WriteVoice::voiceMode() const {
  return links_.settings.state().voiceOn && links_.dictation.dictationState().voiceMode;
}

void WriteVoice::refresh() {
  const bool ready = links_.editor.state().status == bloc::EditorStatus::ready;
  const bool voice = voiceMode();
  const bool voiceOn = links_.settings.state().voiceOn;
  controls_->set_visible(ready && voice);
  places_.showTypingBands(!voice);
  micSlot_.set_visible(voiceOn);
  if (voiceOn) {
    micSlot_.set_visible_child(
        links_.dictation.dictationState().status == bloc::DictationStatus::permissionDenied ? "allow" : "mic");
  }
  help_->set_visible(voiceOn);
  engine_.set_visible(ready && voice);
  if (voice) {
    const bloc::DictationState& dictation = links_.dictation.dictationState();
    const Glib::ustring line = engineLine(dictation);
    if (engineLabel_.get_text() != line) engineLabel_.set_text(line);
    auto dot = engineDot_.get_style_context();
    if (dictationActive(dictation.status)) {
      dot->add_class("live");
    } else {
      dot->remove_class("live");
    }
  }
  // Dictated words not yet final stand where the hint would.
  // Set only when it changes: setting a label's text lays the window out again.
  const Glib::ustring hint = voiceOn ? "Start typing, or tap the mic and talk." : "Start typing.";
  if (places_.emptyHint.get_text() != hint) places_.emptyHint.set_text(hint);
  places_.emptyHint.set_visible(ready && links_.editor.state().wordCount == 0 &&
                                links_.dictation.dictationState().partial.empty());
  if (voice) holdFocus();
}

// In voice mode the screen holds the focus, so that the text's keyboard
// closes and a typed character reaches the screen; the voice controls may
// have it too.
void WriteVoice::holdFocus() {
  auto* window = dynamic_cast<Gtk::Window*>(places_.screen.get_toplevel());
  if (!window || !places_.screen.get_mapped()) return;
  Gtk::Widget* focus = window->get_focus();
  const bool inside = focus && (focus == &places_.screen || focus->is_ancestor(places_.screen));
  if (!inside || places_.editorHasFocus()) places_.screen.grab_focus();
}

// A character typed while dictating goes to the text, and typing takes over.
bool WriteVoice::onKey(const GdkEventKey& event) {
  if (!voiceMode()) return false;
  const gunichar character = gdk_keyval_to_unicode(event.keyval);
  if (character < 32 || character == 127 || (event.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0) return false;
  toTyping();
  if (const auto& ops = links_.editor.state().ops) {
    char utf8[8] = {};
    g_unichar_to_utf8(character, utf8);
    ops->insertText(platform::toUtf16(utf8));
  }
  return true;
}

void WriteVoice::toTyping() {
  if (dictationActive(links_.dictation.dictationState().status)) links_.dictation.stop();
  links_.dictation.setMode(false);
  refresh();
  places_.focusEditor();
}

void WriteVoice::openCheatSheet() {
  platform::detach(showCheatSheet(places_.screen, links_.settings, links_.editor.state().isScript));
}

}  // namespace tavro::ui::write
