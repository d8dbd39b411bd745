/*
 * Lets the writer change how selected words are read aloud, either at that place or, for a single
 * word, everywhere in the book. Each dialog takes its target from the editor's state before
 * opening, collects the answer as a response id, and has the bloc functions turn it into a change.
 * Changes at the place are written as marks through the editor's ops, while book-wide ones go to
 * the pronunciation repository. Both paths then flush the text and, where audio is made ahead,
 * show a notice while new audio is made and another when it can be played. Typed text and chosen
 * style are held in shared values, because the dialog deletes itself once answered.
 */
#include "tavro/ui/write/pronunciation_dialogs.hpp"

#include "tavro/ui/prompt_text.hpp"
#include "tavro/ui/safe_text_field.hpp"
#include "tavro/ui/shared/hear_it_button.hpp"
#include "tavro/ui/speech/engine_picker.hpp"
#include "tavro/ui/shared/flow_of_controls.hpp"

#include <tavro/bloc/speech/speech_here.hpp>
#include <tavro/bloc/write/pronunciation_edits.hpp>
#include <tavro/data/pronunciation_repository.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <chrono>

// Every Task is bound to a named local before co_await (g++ 12).
namespace tavro::ui::write {

using platform::ui::keyed;

namespace {

constexpr int kMargin = 16;
// Id of the combo box entry for a stretch with no emotion of its own; it is the one selected when
// the target's style has none.
constexpr const char* kKeepEmotion = "";

// One sound the writer can add: the name ends the chip's widget key, the label is what the chip
// shows, and the tag is the text put into the field. The tag is UTF-16 because the insertion works
// in UTF-16 units.
struct Sound {
  const char* name;
  const char* label;
  const char16_t* tag;
};
constexpr Sound kSounds[] = {{"laugh", "Laugh", u"[laugh]"},
                             {"sigh", "Sigh", u"[sigh]"},
                             {"breath", "Breath", u"[breath]"},
                             {"cough", "Cough", u"[cough]"}};

// The order here is the order in the combo box. The entries' ids come from speechEmotionName(),
// not from these labels, so a label can be reworded without changing which emotion is picked.
constexpr std::pair<editor::SpeechEmotion, const char*> kEmotions[] = {
    {editor::SpeechEmotion::happy, "Happy"},           {editor::SpeechEmotion::excited, "Excited"},
    {editor::SpeechEmotion::tender, "Tender"},         {editor::SpeechEmotion::sad, "Sad"},
    {editor::SpeechEmotion::afraid, "Afraid"},         {editor::SpeechEmotion::angry, "Angry"},
    {editor::SpeechEmotion::disgusted, "Disgusted"},   {editor::SpeechEmotion::surprised, "Surprised"},
    {editor::SpeechEmotion::whispering, "Whispering"}, {editor::SpeechEmotion::shouting, "Shouting"}};

// Empty when the editor has no ops or the ops find no target. The dialogs and the can… checks
// share this lookup, so they agree on what can be changed.
std::optional<editor::SpokenTarget> spokenTargetOf(const bloc::EditorState& state) {
  if (!state.ops) return std::nullopt;
  return editor::SpokenOps(*state.ops).spokenTarget();
}

std::string quoted(const std::u16string& text) { return "“" + platform::toUtf8(text) + "”"; }

SafeTextFieldOptions focused() {
  SafeTextFieldOptions options;
  options.autofocus = true;
  return options;
}

// Null when the widget is not inside a window.
Gtk::Window* windowOf(Gtk::Widget& widget) { return dynamic_cast<Gtk::Window*>(widget.get_toplevel()); }

// A modal dialog whose buttons answer with their response ids.
class AnswerDialog : public Gtk::Dialog {
 public:
  // The dialog deletes itself after its first response, so it must be made with new and not be
  // touched once answer() has completed. Closing the window counts as a response too, with one of
  // GTK's own negative ids.
  AnswerDialog(Gtk::Window& parent, const std::string& title, const std::string& key)
      : Gtk::Dialog(title, parent, true) {
    keyed(this, key);
    set_default_size(440, -1);
    get_content_area()->set_spacing(8);
    get_content_area()->set_margin_start(kMargin);
    get_content_area()->set_margin_end(kMargin);
    get_content_area()->set_margin_top(8);
    signal_response().connect([this](int response) {
      if (closed_.isSettled()) return;
      closed_.complete(response);
      hide();
      // Freed once the signal that closed it has finished.
      platform::postToLoop([this] { delete this; });
    });
  }

  Gtk::Button* button(const std::string& label, int response, const std::string& key, const char* look) {
    auto* made = keyed(add_button(label, response), key);
    made->get_style_context()->add_class(look);
    return made;
  }
  void line(const std::string& text, const char* look = nullptr) {
    auto* label = Gtk::make_managed<Gtk::Label>(text);
    label->set_xalign(0);
    label->set_line_wrap(true);
    if (look) label->get_style_context()->add_class(look);
    get_content_area()->pack_start(*label, Gtk::PACK_SHRINK);
  }
  // Call this after all content and buttons are added, since show_all() shows only what is there
  // by then.
  platform::Task<int> answer() {
    show_all();
    return closed_.task();
  }

 private:
  platform::Completer<int> closed_;
};

// None of these ids is negative, so GTK's own ones, such as -4 for a closed window, match no
// answer and change nothing.
enum Answer { kCancel = 0, kHere = 1, kEverywhere = 2, kSave = 3, kRemove = 4 };

// Shared by the notice that hearNewAudio() shows and the dismissal in tellWhenMade(), so that only
// this notice is taken down.
constexpr const char* kMakingKey = "sayAs.making";
// Limits how long the making notice stays up if nothing dismisses it sooner.
constexpr auto kMakingAtMost = std::chrono::seconds(180);

// Once the segment at the target has audio (or the wait gave up), the
// notice of its making goes and, with audio, one that offers to play it.
platform::Task<void> tellWhenMade(std::shared_ptr<editor::EditorOps> ops, editor::SpokenTarget target,
                                  std::string docId, PronunciationLinks links) {
  platform::Task<std::optional<bloc::SegmentAt>> waiting =
      links.prerenderer->whenMade(std::move(ops), target.nodeId, target.start, std::move(docId));
  const std::optional<bloc::SegmentAt> made = co_await waiting;
  // Another notice shown meanwhile stays.
  links.messenger.dismiss(kMakingKey);
  // When the wait ends without audio, the making notice simply goes and no other takes its place.
  if (!made) co_return;
  // The action holds its own copies, because this coroutine has ended by the time the writer
  // presses Play.
  platform::ui::SnackBar ready("The new audio is ready.", "Play",
                               [prerenderer = links.prerenderer, segment = *made] { prerenderer->play(segment); });
  ready.key = "sayAs.ready";
  ready.actionKey = "sayAs.play";
  links.messenger.show(std::move(ready));
}

// Flushes the text with its new marks and, where audio is made ahead, has
// the document made again from the changed paragraph and says when it is.
// A notice the change itself gave stays until its time is up, the making
// one after it.
platform::Task<void> hearNewAudio(const editor::SpokenTarget& target, PronunciationLinks links,
                                  bool afterItsNotice = false) {
  // Copied before the flush is awaited, so the render below is asked for the document that was
  // open at the change, even if the editor's state moves on meanwhile.
  const auto docId = links.editor.state().docId;
  platform::Task<void> flushing = links.editor.flushNow();
  co_await flushing;
  if (!docId || !links.prerenderer) co_return;
  links.prerenderer->renderNow({*docId}, target.nodeId);
  const std::shared_ptr<editor::EditorOps> ops = links.editor.state().ops;
  // With audio not made ahead nothing is being made: nothing to wait for.
  const bool madeAhead = !links.settings || links.settings->state().prerenderAudio;
  // Having no settings counts as audio being made ahead. With the setting off, the render asked
  // for above still stands; only the notices are skipped.
  if (!ops || !madeAhead) co_return;
  if (!afterItsNotice) links.messenger.clear();
  platform::ui::SnackBar making("Making the new audio…", kMakingAtMost);
  making.key = kMakingKey;
  making.busy = true;
  links.messenger.show(std::move(making));
  // Detached, so the caller finishes as soon as the notice is up and does not wait for the audio.
  platform::detach(tellWhenMade(ops, target, *docId, links));
}

// The field with its "Hear it" button; without a voice to hear it by, the
// field alone.
Gtk::Widget* fieldWithHearIt(SafeTextField* field, const std::string& key, const PronunciationLinks& links) {
  // The button is given a function, not a string, so it can ask for the text as it stands when
  // pressed.
  if (!links.readAloud) return field;
  return ui::fieldWithHearIt(
      *field, [field] { return field->text(); }, key, *links.readAloud);
}

// Writes one change onto the target and starts the new audio; a change of kind none leaves without
// even a flush. The target is taken by reference, so the caller must keep it alive until the task
// is done, as the dialogs here do by awaiting it.
platform::Task<void> applyChange(const editor::SpokenTarget& target, const bloc::SpokenChange& change,
                                 PronunciationLinks links) {
  const auto& ops = links.editor.state().ops;
  if (change.kind == bloc::SpokenChange::Kind::none || !ops) co_return;
  editor::SpokenOps spoken(*ops);
  if (change.kind == bloc::SpokenChange::Kind::remove) {
    spoken.setSpoken(target, std::nullopt);
  } else {
    spoken.setSpoken(target, change.say, change.style);
  }
  platform::Task<void> hearing = hearNewAudio(target, links);
  co_await hearing;
}

// Puts a sound's tag into the entry and sets the cursor where insertSound() says. With nothing
// selected, the selection is passed as empty and the place is left to that function.
void insertSoundInto(Gtk::Entry& entry, const std::u16string& tag) {
  const std::u16string text = platform::toUtf16(entry.get_text().raw());
  int start = 0;
  int end = 0;
  std::optional<std::pair<std::size_t, std::size_t>> selection;
  // GTK counts characters; the field's text counts UTF-16 units.
  if (entry.get_selection_bounds(start, end)) {
    // Each bound is converted by measuring the text before it in UTF-16. In "Hi 😀 you" with "you"
    // selected, GTK gives 5 and 8; the emoji takes two units, so the selection becomes 6 and 9.
    const Glib::ustring whole = entry.get_text();
    selection = std::pair<std::size_t, std::size_t>{platform::toUtf16(whole.substr(0, start).raw()).size(),
                                                    platform::toUtf16(whole.substr(0, end).raw()).size()};
  }
  const bloc::SoundInsertion done = bloc::insertSound(text, selection, tag);
  // The way back: the text before the caret is turned into UTF-8 and its characters are counted,
  // so a caret at unit 6 after "Hi 😀 " becomes position 5. The position is set last because
  // set_text() replaces the content it refers to.
  const std::string before = platform::toUtf8(done.text.substr(0, done.caret));
  entry.set_text(platform::toUtf8(done.text));
  entry.set_position(static_cast<int>(Glib::ustring(before).size()));
}

}  // namespace

bool canSayItAs(const bloc::EditorState& state) { return spokenTargetOf(state).has_value(); }

bool canPronounceAs(const bloc::EditorState& state) { return bloc::pronounceTarget(spokenTargetOf(state)).has_value(); }

platform::Task<void> showSayItAs(Gtk::Widget& from, PronunciationLinks links) {
  const std::optional<editor::SpokenTarget> target = spokenTargetOf(links.editor.state());
  Gtk::Window* window = windowOf(from);
  if (!target || !window) {
    links.messenger.show(platform::ui::SnackBar("Select the words read aloud wrongly, then Say it as…."));
    co_return;
  }
  auto* dialog = new AnswerDialog(*window, "Say it as", "sayAs.dialog");
  dialog->line("Written: " + quoted(target->text));
  auto* field = safeTextField({"Read aloud as", "e.g. Friday the third"}, "sayAs.field", focused());
  // Starts from the reading the words already have, or from the words as written if they have
  // none.
  field->setText(platform::toUtf8(target->say.value_or(target->text)));
  dialog->get_content_area()->pack_start(*fieldWithHearIt(field, "sayAs.hear", links), Gtk::PACK_SHRINK);
  auto* sounds = Gtk::make_managed<Gtk::FlowBox>();
  sounds->set_selection_mode(Gtk::SELECTION_NONE);
  for (const Sound& sound : kSounds) {
    auto* chip = keyed(Gtk::make_managed<Gtk::Button>(std::string("+ ") + sound.label),
                       std::string("sayAs.sound.") + sound.name);
    chip->get_style_context()->add_class("chip");
    chip->signal_clicked().connect([field, tag = sound.tag] {
      // Does nothing if the field's input is not a single-line entry.
      if (auto* entry = dynamic_cast<Gtk::Entry*>(&field->input())) insertSoundInto(*entry, tag);
    });
    addToFlow(*sounds, *chip);
  }
  dialog->get_content_area()->pack_start(*sounds, Gtk::PACK_SHRINK);
  auto* emotion = keyed(Gtk::make_managed<Gtk::ComboBoxText>(), "sayAs.emotion");
  emotion->append(kKeepEmotion, "As the words around it");
  for (const auto& [value, label] : kEmotions) emotion->append(std::string(editor::speechEmotionName(value)), label);
  emotion->set_active_id(target->style.emotion ? std::string(editor::speechEmotionName(*target->style.emotion))
                                               : kKeepEmotion);
  dialog->get_content_area()->pack_start(*emotion, Gtk::PACK_SHRINK);
  // Begins as a copy of the target's style, so whatever the writer leaves alone is kept. It is
  // shared by the emotion and engine handlers and read after the dialog is answered.
  auto chosen = std::make_shared<editor::SpeechStyle>(target->style);
  // Which engine reads the stretch, where there is a choice.
  const std::vector<audio::EngineInfo> engines =
      links.speech ? bloc::sayAsEngines(bloc::speechHere(*links.speech).engines) : std::vector<audio::EngineInfo>{};
  // With fewer than two engines there is nothing to pick: the picker is left out and an engine
  // already in the style stays as it is.
  if (engines.size() >= 2) {
    speech::EnginePickerOptions options;
    options.label = "Read by";
    options.choices = engines;
    options.unsetLabel = "As the words around it";
    for (const audio::EngineInfo& engine : engines) {
      // The picker knows engines by engine.id, the style by sayAsEngineId(), so each choice is
      // translated between the two. A stored engine that matches none in the list is not selected,
      // but stays in the style until the picker is used.
      if (chosen->engine == bloc::sayAsEngineId(engine)) options.chosen = engine.id;
    }
    options.onChanged = [chosen, engines](std::optional<std::string> id) {
      // Cleared first, so picking the unset entry, or an id not in the list, leaves the style
      // without an engine.
      chosen->engine.reset();
      for (const audio::EngineInfo& engine : engines) {
        if (id == engine.id) chosen->engine = bloc::sayAsEngineId(engine);
      }
    };
    // Made with the plain handler first, because the one that replaces it needs the picker's
    // pointer. That second handler keeps the first as "given", and the update() below installs it.
    auto* picker = keyed(Gtk::make_managed<speech::EnginePicker>(options), "sayAs.engine");
    // The picker shows the choice it gave.
    options.onChanged = [picker, chosen, engines, given = options.onChanged](std::optional<std::string> id) {
      given(id);
      speech::EnginePickerOptions shown = picker->options();
      shown.chosen = chosen->engine ? id : std::nullopt;
      picker->update(shown);
    };
    picker->update(options);
    dialog->get_content_area()->pack_start(*picker, Gtk::PACK_SHRINK);
  }
  // Offered only where the words already have a reading to take away.
  if (target->say) dialog->button("Remove", kRemove, "sayAs.remove", "flat");
  dialog->button("Cancel", kCancel, "sayAs.cancel", "flat");
  dialog->button("Save", kSave, "sayAs.save", "filled");

  // Kept as they change: the dialog frees its widgets once answered.
  auto typed = std::make_shared<std::u16string>(platform::toUtf16(field->text()));
  field->signalChanged().connect([typed](const std::string& text) { *typed = platform::toUtf16(text); });
  emotion->signal_changed().connect(
      [emotion, chosen] { chosen->emotion = editor::speechEmotionByName(emotion->get_active_id().raw()); });
  platform::Task<int> answering = dialog->answer();
  const int answer = co_await answering;
  // Stays empty for Cancel and for a closed window, which is how sayItAsChange() can tell them
  // from a save.
  std::optional<std::u16string> result;
  if (answer == kRemove) result = platform::toUtf16(bloc::kRemoveResult);
  if (answer == kSave) result = *typed;
  platform::Task<void> applying = applyChange(*target, bloc::sayItAsChange(*target, result, *chosen), links);
  co_await applying;
}

platform::Task<void> showPronounceAs(Gtk::Widget& from, PronunciationLinks links) {
  const std::optional<editor::SpokenTarget> target = bloc::pronounceTarget(spokenTargetOf(links.editor.state()));
  Gtk::Window* window = windowOf(from);
  if (!target || !window) {
    links.messenger.show(platform::ui::SnackBar("Select one word read aloud wrongly, then Pronounce as…."));
    co_return;
  }
  // The trimmed word is used for the lookup, the wording and the book's entry; a mark at the place
  // still goes on the whole target.
  const std::string word = trimText(platform::toUtf8(target->text));
  data::PronunciationRepository pronunciations(links.session);
  platform::Task<std::vector<data::Pronunciation>> loading = pronunciations.load();
  const std::vector<data::Pronunciation> entries = co_await loading;
  std::optional<std::string> known;
  const std::u16string key = platform::toUtf16(Glib::ustring(word).lowercase().raw());
  for (const auto& entry : entries) {
    // Compared without regard to case or outer spaces, so an entry " JULIO" matches "Julio". If
    // several entries match, the last one loaded wins.
    if (platform::toUtf16(Glib::ustring(trimText(entry.word)).lowercase().raw()) == key) known = entry.say;
  }
  if (!windowOf(from)) co_return;

  auto* dialog = new AnswerDialog(*window, "Pronounce as", "pronounceAs.dialog");
  dialog->line("Written: “" + word + "”");
  auto* field = safeTextField({"Sounds like", "e.g. Hoolio"}, "pronounceAs.field", focused());
  // A reading marked at this place comes first, then the book's entry for the word, then the word
  // itself. With no mark and an entry that reads "Julio" as "Hoolio", the field starts with
  // "Hoolio".
  field->setText(target->say ? platform::toUtf8(*target->say) : known.value_or(word));
  dialog->get_content_area()->pack_start(*fieldWithHearIt(field, "pronounceAs.hear", links), Gtk::PACK_SHRINK);
  dialog->line("Spell it the way it is said.", "muted");
  dialog->button("Cancel", kCancel, "pronounceAs.cancel", "flat");
  dialog->button("Just here", kHere, "pronounceAs.here", "flat");
  dialog->button("Everywhere in this book", kEverywhere, "pronounceAs.everywhere", "filled");
  auto typed = std::make_shared<std::string>(field->text());
  field->signalChanged().connect([typed](const std::string& text) { *typed = text; });
  platform::Task<int> answering = dialog->answer();
  const int answer = co_await answering;
  const std::string form = trimText(*typed);
  // A field left blank or holding only spaces ends here like Cancel, so this dialog never stores
  // an empty reading.
  if (form.empty() || (answer != kHere && answer != kEverywhere)) co_return;
  if (answer == kHere) {
    platform::Task<void> applying =
        applyChange(*target, bloc::pronounceHereChange(*target, platform::toUtf16(form)), links);
    co_await applying;
    co_return;
  }
  platform::Task<void> setting = pronunciations.set(word, form);
  co_await setting;
  // Only a remove is acted on here: it takes away the target's own mark. The ops are looked up
  // again because the dialog and the saving were awaited since the target was read.
  const bloc::SpokenChange change = bloc::pronounceEverywhereChange(*target);
  if (change.kind == bloc::SpokenChange::Kind::remove && links.editor.state().ops) {
    editor::SpokenOps(*links.editor.state().ops).setSpoken(*target, std::nullopt);
  }
  platform::ui::SnackBar added("Every “" + word + "” in this book is read as “" + form + "”.");
  added.key = "pronounceAs.added";
  links.messenger.show(std::move(added));
  // Called directly and not through applyChange(), which would stop at a change of kind none,
  // though the book's new entry calls for new audio either way. Passing true keeps the notice just
  // shown from being cleared.
  platform::Task<void> hearing = hearNewAudio(*target, links, true);
  co_await hearing;
}

}  // namespace tavro::ui::write
